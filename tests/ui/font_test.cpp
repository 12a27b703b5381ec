// TFont: defaults, Height and Size, the change notification, Assign, the Qt font it draws with,
// and fonts in a form file.

#include "platform/component.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "ui/font.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

namespace pivra {

namespace {

TEST(Font, StartsAsThePlatformDefaultFont) {
    TFont font;
    EXPECT_EQ(font.Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font.Height(), -11);
    // 11 pixels are 11 * 72 / 96 = 8.25 points, rounded to 8.
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(font.Pitch(), fpDefault);
    EXPECT_EQ(font.Style(), TFontStyles());
}

TEST(Font, HeightAndSizeConvertAtNinetySixPixelsPerInch) {
    struct TCase {
        int Height;
        int Size;
    };
    // Size is the height without its sign, times 72 / 96, rounded to the nearest whole point.
    // Height -13 gives 9.75 and so 10, -12 gives exactly 9, and 0 stays 0.
    const TCase cases[] = {{-11, 8}, {-13, 10}, {-16, 12}, {-12, 9}, {-24, 18}, {0, 0}};
    for (const TCase& c : cases) {
        TFont font;
        font.SetHeight(c.Height);
        EXPECT_EQ(font.Size(), c.Size) << "Height " << c.Height;
    }
    TFont font;
    font.SetSize(10);
    // The way back rounds too: 10 points are 10 * 96 / 72 = 13.33 pixels, so the height is -13.
    EXPECT_EQ(font.Height(), -13);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
}

// Each setter, with a value other than the default.
struct TFontChange {
    const char* Name;
    // A function for each setter lets one loop run through setters with different parameter types.
    std::function<void(TFont&)> Apply;
};

// The order counts where all changes are applied to one font: Size 12 comes after Height -13 and
// replaces it with -16, the height the Assign test expects. Each value must differ from the
// default, or the first call would give no notification.
const TFontChange FontChanges[] = {
    {"Charset", [](TFont& f) { f.SetCharset(CHINESEBIG5_CHARSET); }},
    {"Color", [](TFont& f) { f.SetColor(clCaptionText); }},
    {"Height", [](TFont& f) { f.SetHeight(-13); }},
    {"Name", [](TFont& f) { f.SetName(QStringLiteral("Noto Sans CJK TC")); }},
    {"Pitch", [](TFont& f) { f.SetPitch(fpFixed); }},
    {"Size", [](TFont& f) { f.SetSize(12); }},
    {"Style", [](TFont& f) { f.SetStyle(fsBold | fsItalic); }},
};

TEST(Font, EveryChangeNotifiesOnceAndAnUnchangedValueNotAtAll) {
    for (const TFontChange& change : FontChanges) {
        SCOPED_TRACE(change.Name);
        // A new font for each change, so that Height and Size, which set the same value, do not
        // affect each other's count.
        TFont font;
        int calls = 0;
        QObject* sender = nullptr;
        font.OnChange = [&](QObject* Sender) {
            ++calls;
            sender = Sender;
        };
        change.Apply(font);
        EXPECT_EQ(calls, 1);
        // The font passes itself as the sender.
        EXPECT_EQ(sender, &font);
        change.Apply(font);
        EXPECT_EQ(calls, 1) << "setting the same value again";
    }
}

TEST(Font, AssignCopiesEveryValueWithOneNotification) {
    TFont source;
    for (const TFontChange& change : FontChanges)
        change.Apply(source);
    TFont font;
    int calls = 0;
    font.OnChange = [&](QObject*) { ++calls; };
    font.Assign(&source);
    // The source differs in several values, yet the handler runs once. Assign must therefore not
    // notify for each value it copies.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(font.SameAs(source));
    EXPECT_EQ(font.Name(), QStringLiteral("Noto Sans CJK TC"));
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Style(), fsBold | fsItalic);
    font.Assign(&source);
    EXPECT_EQ(calls, 1) << "assigning an equal font changes nothing";
}

TEST(Font, AssignFromAnotherKindRaisesAndKeepsTheFont) {
    // Assign takes the common base class, so this call compiles and the mismatch shows only at run
    // time, as an exception raised before the font is changed.
    class TOther : public TPersistent {};
    TOther other;
    TFont font;
    EXPECT_THROW(font.Assign(&other), EConvertError);
    EXPECT_EQ(font.Height(), -11);
}

TEST(Font, TheQtFontTakesSizeStylesAndAFallbackFamily) {
    TFont font;
    font.SetHeight(-16);
    font.SetStyle(fsBold | fsUnderline);
    const QFont qfont = font.ToQFont();
    EXPECT_DOUBLE_EQ(qfont.pointSizeF(), 12.0);
    EXPECT_TRUE(qfont.bold());
    EXPECT_FALSE(qfont.italic());
    EXPECT_TRUE(qfont.underline());
    // A fatal check, because the next lines index the list. The application's own family comes
    // second, so that Qt has something to fall back on when the first is not installed.
    ASSERT_EQ(qfont.families().size(), 2);
    EXPECT_EQ(qfont.families()[0], QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(qfont.families()[1], QGuiApplication::font().family());
    // The machine has no "MS Sans Serif"; the text still gets a real font of about that size.
    const QFontInfo info(qfont);
    // The height asked for is 16 pixels. The range leaves two pixels either way, since the font
    // found may not come in exactly that size.
    EXPECT_GE(info.pixelSize(), 14);
    EXPECT_LE(info.pixelSize(), 18);
}

TEST(Font, TextColorOfNoColorIsBlack) {
    TFont font;
    font.SetColor(clNone);
    // clNone converts to an invalid QColor, so TextColor must supply a colour of its own to draw
    // with.
    EXPECT_EQ(font.TextColor(), QColor(Qt::black));
    font.SetColor(clRed);
    EXPECT_EQ(font.TextColor(), QColor(255, 0, 0));
}

// ---- In a form file

class TFontHolder : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(TFont* CaptionFont READ CaptionFont)

public:
    TFontHolder() {
        // Members are initialised before the constructor's body runs, so the font already exists
        // here. The handler counts the notifications that reading a form sets off.
        FCaptionFont->OnChange = [this](QObject*) { ++FChanges; };
    }
    // The property has no WRITE part. The reader fetches this pointer and changes the font in
    // place, which is why the form holds lines such as CaptionFont.Color and why OnChange stays
    // connected.
    TFont* CaptionFont() const { return FCaptionFont; }

    TFont* FCaptionFont = new TFont(this);
    int FChanges = 0;
};

TEST(FontForm, AFontIsWrittenInPlaceAndReadBack) {
    TFontHolder holder;
    holder.setObjectName(QStringLiteral("Grid1"));
    holder.CaptionFont()->SetColor(clCaptionText);
    holder.CaptionFont()->SetStyle(fsBold);
    const QString text = WriteComponentToText(&holder);
    // Charset, Height and Name are written although they hold their defaults, while the default
    // Pitch is left out.
    EXPECT_EQ(text, QStringLiteral("object Grid1: TFontHolder\n"
                                   "  CaptionFont.Charset = DEFAULT_CHARSET\n"
                                   "  CaptionFont.Color = clCaptionText\n"
                                   "  CaptionFont.Height = -11\n"
                                   "  CaptionFont.Name = 'MS Sans Serif'\n"
                                   "  CaptionFont.Style = [fsBold]\n"
                                   "end\n"));

    TFontHolder read;
    ReadComponentFromText(text, &read);
    EXPECT_TRUE(read.CaptionFont()->SameAs(*holder.CaptionFont()));
    // Five values are read, but three equal those of a new font and give no notification.
    EXPECT_EQ(read.FChanges, 2) << "colour and style changed, each told once";
}

TEST(FontForm, ANonDefaultPitchAndOtherCharsetAreStored) {
    TFontHolder holder;
    holder.setObjectName(QStringLiteral("Grid1"));
    holder.CaptionFont()->SetPitch(fpFixed);
    holder.CaptionFont()->SetCharset(CHINESEBIG5_CHARSET);
    // A name outside Latin-1 checks that the writer and the reader carry such characters
    // unchanged.
    holder.CaptionFont()->SetName(QString::fromUtf8("細明體"));
    const QString text = WriteComponentToText(&holder);
    EXPECT_TRUE(text.contains(QStringLiteral("CaptionFont.Pitch = fpFixed\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CaptionFont.Charset = CHINESEBIG5_CHARSET\n")));
    // Size is worked out from Height, so the height alone is enough to restore it.
    EXPECT_FALSE(text.contains(QStringLiteral("Size"))) << "Size is not stored";

    TFontHolder read;
    ReadComponentFromText(text, &read);
    EXPECT_TRUE(read.CaptionFont()->SameAs(*holder.CaptionFont()));
}

TEST(FontForm, AnUnknownStyleIsAReadError) {
    TFontHolder holder;
    const QString text = QStringLiteral("object Grid1: TFontHolder\n"
                                        "  CaptionFont.Style = [fsHeavy]\n"
                                        "end\n");
    EXPECT_THROW(ReadComponentFromText(text, &holder), EReadError);
    // The set is refused as a whole before it reaches the font, so the style stays empty.
    EXPECT_EQ(holder.CaptionFont()->Style(), TFontStyles());
}

} // namespace

} // namespace pivra

#include "font_test.moc"
