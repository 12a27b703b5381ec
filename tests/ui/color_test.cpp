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
#include <limits>

namespace pivra {

namespace {

// The identifiers form files use, with the values they must stand for.
struct TColorCase {
    const char* Ident;
    // Held as a plain integer, so the numbers form files depend on are checked apart from the
    // enumeration's own names.
    int32_t Value;
};

// RGB values keep blue in the high byte and red in the low one, so clRed is 0x0000FF and clBlue
// 0xFF0000. System colours have 0xFF in the top byte and an index in the low one. Their literals
// do not fit a signed 32-bit integer, and braces refuse a narrowing conversion, hence the casts.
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
        // A fatal check, because the next line dereferences the optional.
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(int32_t(*color), c.Value);
        EXPECT_EQ(ColorToIdent(TColor(c.Value)), QString::fromLatin1(c.Ident));
    }
}

// Two names can share one value, but only one can be written. A form that says clLtGray is
// therefore saved with clSilver, which changes the text but not the colour.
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
    // The shade runs on across the groups instead of starting again: the first active role gets
    // (1, 254, 7), the second (2, 253, 7). Three groups of some twenty roles stay well below 255,
    // so no colour repeats or leaves the valid range.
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
    // Some rows share a role on purpose: clActiveCaption and clHighlight both take Highlight.
    // clInactiveCaption differs from them only in its group, Disabled, so a lookup that ignored
    // the group would fail here.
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
    // Walks the names known to the meta-object instead of a list kept here, so a system colour
    // added to TColor without a palette role fails this test.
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
    // Red 0x12 stays in the low byte, green 0x34 moves up 8 bits and blue 0x56 moves up 16, which
    // gives 0x563412. Distinct bytes make a swapped channel show.
    EXPECT_EQ(RGBToColor(0x12, 0x34, 0x56), TColor(0x563412));
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), TColor(0x563412));
    EXPECT_EQ(ColorToRGB(TColor(0x563412)), 0x563412);
    EXPECT_FALSE(IsSystemColor(clWhite));
    // clNone is 0x1FFFFFFF: its top byte is 0x1F and not 0xFF, so it must not be looked up in the
    // palette.
    EXPECT_FALSE(IsSystemColor(clNone));
}

TEST(Color, NoneAndDefaultHaveNoColor) {
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
    EXPECT_FALSE(ColorToQColor(clDefault).isValid());
    // With no colour to convert, the value comes back unchanged instead of turning into black.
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
    // MEMBER lets Qt's property system read and write the fields directly, without accessors. The
    // two defaults matter to the tests below: HolderText expects LineColor to be written as
    // clWindowText, and a refused Color must leave clBtnFace in place.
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

    // A new holder starts with clBtnFace and clWindowText, neither of which is in the text, so
    // both values must have come from reading.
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

// The holder's form text with Color given as Value.
QString HolderText(const char* Value) {
    // Serves both as the text expected from the writer and as input for the reader. The value goes
    // in as it is, so a case can also pass quotes, brackets or a broken number.
    return QStringLiteral(
               "object Holder1: TColorHolder\n  Color = %1\n  LineColor = clWindowText\nend\n")
        .arg(QString::fromLatin1(Value));
}

TEST(ColorForm, EveryColorIsWrittenByNameOrAsItsIntegerAndReadsBackEqual) {
    struct TWriteCase {
        const char* What;
        int32_t Color;
        const char* Text; // how the form holds it
    };
    // A value without a name is written as a signed decimal. 0x00C08040 is 192 * 65536 + 128 * 256
    // + 64 = 12615744, and 0xFF000019 is 25 - 16777216 = -16777191. The neighbours of black, white
    // and clNone show that a name needs an exact match.
    const TWriteCase cases[] = {
        {"a named system colour", int32_t(clBtnFace), "clBtnFace"},
        {"a named RGB colour", int32_t(clMaroon), "clMaroon"},
        {"black, named and 0", int32_t(clBlack), "clBlack"},
        {"a shared value, by its first name", int32_t(clLtGray), "clSilver"},
        {"clNone", int32_t(clNone), "clNone"},
        {"clDefault", int32_t(clDefault), "clDefault"},
        {"an unnamed RGB colour", 0x00C08040, "12615744"},
        {"an unnamed RGB colour next to black", 0x000001, "1"},
        {"an unnamed RGB colour next to white", 0xFFFFFE, "16777214"},
        {"an unnamed system colour index", int32_t(0xFF000019), "-16777191"},
        {"a system colour beyond the table", int32_t(0xFF0000FF), "-16776961"},
        {"a value next to clNone", 0x1FFFFFFE, "536870910"},
        {"the lowest 32-bit value", std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.What);
        TColorHolder holder;
        holder.setObjectName(QStringLiteral("Holder1"));
        holder.FColor = TColor(c.Color);
        const QString text = WriteComponentToText(&holder);
        EXPECT_EQ(text, HolderText(c.Text));

        TColorHolder read;
        // Set to a colour that is not among the cases. With the default clBtnFace, the first case
        // would pass even if nothing were read.
        read.FColor = clAqua;
        ReadComponentFromText(text, &read);
        EXPECT_EQ(int32_t(read.FColor), int32_t(c.Color));
        EXPECT_EQ(WriteComponentToText(&read), text) << "written again the same";
    }
}

TEST(ColorForm, AColorIsReadFromAnIdentifierADecimalOrAHexadecimalInteger) {
    struct TReadCase {
        const char* Text;
        int32_t Color;
    };
    // A hexadecimal number gives the 32-bit pattern, so $FF00000F is clBtnFace and $FFFFFFFF is
    // -1. A decimal number is signed: the same clBtnFace is 15 - 16777216 = -16777201, and
    // 2147483647 is the largest one accepted.
    const TReadCase cases[] = {
        {"clbtnface", int32_t(clBtnFace)},
        {"12615744", 0x00C08040},
        {"$00C08040", 0x00C08040},
        {"$c08040", 0x00C08040},
        {"-16777201", int32_t(clBtnFace)},
        {"$FF00000F", int32_t(clBtnFace)},
        {"$FFFFFFFF", -1},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"0", int32_t(clBlack)},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TColorHolder read;
        ReadComponentFromText(HolderText(c.Text), &read);
        EXPECT_EQ(int32_t(read.FColor), c.Color);
    }
}

TEST(ColorForm, AColorTextThatIsNoColorIsAReadErrorNamingTheLine) {
    struct TErrorCase {
        const char* Text;
        const char* Message;
    };
    // Numbers can be too large in two ways. 2147483648 is a valid number that does not fit the
    // property, so the message names Color. Twenty nines exceed even 64 bits, so the number itself
    // is refused and no property is named.
    const TErrorCase cases[] = {
        {"12abc", "Line 2: invalid number '12abc'"},
        {"'clRed'", "Line 2: expected an identifier or an integer but found a string"},
        {"1.5", "Line 2: expected an identifier or an integer but found '1.5'"},
        {"[clRed]", "Line 2: expected an identifier or an integer but found '['"},
        {"2147483648", "Line 2: 2147483648 is out of range for property 'Color'"},
        {"-2147483649", "Line 2: -2147483649 is out of range for property 'Color'"},
        {"$100000000", "Line 2: $100000000 is out of range for property 'Color'"},
        {"99999999999999999999", "Line 2: number '99999999999999999999' is out of range"},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TColorHolder holder;
        holder.FColor = clAqua;
        try {
            ReadComponentFromText(HolderText(c.Text), &holder);
            // Records the failure and goes on, so the remaining cases still run, whereas FAIL
            // would leave the test here.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
        }
        EXPECT_EQ(holder.FColor, clAqua) << "the property keeps its value";
    }

    TColorHolder holder;
    try {
        ReadComponentFromText(QStringLiteral("object Holder1: TColorHolder\n  Color =\nend\n"),
                              &holder);
        ADD_FAILURE() << "no error for a missing value";
    } catch (const EReadError& e) {
        // "end" is a word like any identifier, so it is taken for a colour name, as for any
        // enumeration.
        EXPECT_EQ(e.Message(), QStringLiteral("Line 3: 'end' is not a value of TColor"));
    }
}

} // namespace

} // namespace pivra

#include "color_test.moc"
