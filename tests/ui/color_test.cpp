// TColor: the identifiers and their values, the mapping of system colours onto palette roles, RGB
// conversions, and colours in a form file.

#include "platform/component.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "ui/color.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// The identifiers form files use, with the values they must stand for.
struct TColorCase {
    const char* Ident;
    int32_t Value;
};

const TColorCase ColorCases[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clRed", 0x0000FF},
    {"clBlue", 0xFF0000},
    {"clWhite", 0xFFFFFF},
    {"clSilver", 0xC0C0C0},
    {"clBtnFace", int32_t(0xFF00000F)},
    {"clInfoBk", int32_t(0xFF000018)},
    {"clActiveCaption", int32_t(0xFF000002)},
    {"clCaptionText", int32_t(0xFF000009)},
    {"clInactiveCaption", int32_t(0xFF000003)},
    {"clWindowText", int32_t(0xFF000008)},
    {"clHighlight", int32_t(0xFF00000D)},
    {"clHighlightText", int32_t(0xFF00000E)},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

TEST(Color, IdentifiersStandForTheirValuesBothWays) {
    for (const TColorCase& c : ColorCases) {
        SCOPED_TRACE(c.Ident);
        const std::optional<TColor> color = IdentToColor(QString::fromLatin1(c.Ident));
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(int32_t(*color), c.Value);
        EXPECT_EQ(ColorToIdent(TColor(c.Value)), QString::fromLatin1(c.Ident));
    }
}

TEST(Color, SharedValuesWriteTheirFirstNameAndUnknownNamesAreRejected) {
    EXPECT_EQ(ColorToIdent(clLtGray), QStringLiteral("clSilver"));
    EXPECT_EQ(ColorToIdent(clDkGray), QStringLiteral("clGray"));
    EXPECT_EQ(IdentToColor(QStringLiteral("CLBTNFACE")), clBtnFace) << "case is ignored";
    EXPECT_FALSE(IdentToColor(QStringLiteral("clBtnFaces")).has_value());
    EXPECT_FALSE(ColorToIdent(RGBToColor(1, 2, 3)).has_value());
}

// A palette with a distinct colour in every role and group, so that a mapping onto the wrong
// role or group shows.
QPalette DistinctPalette() {
    QPalette palette;
    int shade = 1;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role, ++shade)
            palette.setColor(group, QPalette::ColorRole(role), QColor(shade, 255 - shade, 7));
    return palette;
}

TEST(Color, SystemColorsFollowThePaletteRoleOfTheTable) {
    struct TRoleCase {
        TColor Color;
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    const TRoleCase cases[] = {
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clInfoText, QPalette::Active, QPalette::ToolTipText},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clHighlightText, QPalette::Active, QPalette::HighlightedText},
        {clActiveCaption, QPalette::Active, QPalette::Highlight},
        {clCaptionText, QPalette::Active, QPalette::HighlightedText},
        {clInactiveCaption, QPalette::Disabled, QPalette::Highlight},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {clBtnHighlight, QPalette::Active, QPalette::Light},
        {clGrayText, QPalette::Disabled, QPalette::Text},
    };
    const QPalette palette = DistinctPalette();
    for (const TRoleCase& c : cases) {
        SCOPED_TRACE(ColorToIdent(c.Color).value_or(QStringLiteral("?")).toStdString());
        EXPECT_TRUE(IsSystemColor(c.Color));
        EXPECT_EQ(ColorToQColor(c.Color, palette), palette.color(c.Group, c.Role));
    }
}

TEST(Color, EveryNamedSystemColorHasARole) {
    const QMetaEnum colors = QMetaEnum::fromType<TColor>();
    for (int i = 0; i < colors.keyCount(); ++i) {
        const TColor color = TColor(colors.value(i));
        if (IsSystemColor(color)) {
            EXPECT_TRUE(SystemColorRole(color).has_value()) << colors.key(i);
        }
    }
}

TEST(Color, RgbValuesConvertWithRedInTheLowByte) {
    EXPECT_EQ(ColorToQColor(clMaroon), QColor(128, 0, 0));
    EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(RGBToColor(0x12, 0x34, 0x56), TColor(0x563412));
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), TColor(0x563412));
    EXPECT_EQ(ColorToRGB(TColor(0x563412)), 0x563412);
    EXPECT_FALSE(IsSystemColor(clWhite));
    EXPECT_FALSE(IsSystemColor(clNone));
}

TEST(Color, NoneAndDefaultHaveNoColor) {
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
    EXPECT_FALSE(ColorToQColor(clDefault).isValid());
    EXPECT_EQ(ColorToRGB(clNone), int32_t(clNone));
}

TEST(Color, SystemColorToRgbTakesTheApplicationPalette) {
    const QColor button = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(ColorToRGB(clBtnFace), int32_t(QColorToColor(button)));
}

// ---- In a form file

class TColorHolder : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(TColor LineColor MEMBER FLineColor)

public:
    TColor FColor = clBtnFace;
    TColor FLineColor = clWindowText;
};

TEST(ColorForm, ColorsAreWrittenAndReadByIdentifier) {
    TColorHolder holder;
    holder.setObjectName(QStringLiteral("Holder1"));
    holder.FColor = clInfoBk;
    holder.FLineColor = clMaroon;
    const QString text = WriteComponentToText(&holder);
    EXPECT_EQ(text, QStringLiteral("object Holder1: TColorHolder\n"
                                   "  Color = clInfoBk\n"
                                   "  LineColor = clMaroon\n"
                                   "end\n"));

    TColorHolder read;
    ReadComponentFromText(text, &read);
    EXPECT_EQ(read.FColor, clInfoBk);
    EXPECT_EQ(read.FLineColor, clMaroon);
}

TEST(ColorForm, AnUnknownIdentifierIsAReadErrorNamingIt) {
    TColorHolder holder;
    const QString text = QStringLiteral("object Holder1: TColorHolder\n"
                                        "  Color = clBtnFaces\n"
                                        "end\n");
    try {
        ReadComponentFromText(text, &holder);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Line 2: 'clBtnFaces' is not a value of TColor"));
    }
    EXPECT_EQ(holder.FColor, clBtnFace) << "the property keeps its value";
}

} // namespace

#include "color_test.moc"
