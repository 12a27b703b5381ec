// The cross-tab grid in the theme's colours: with the colours a grid starts with (system colours,
// which stand for roles of the palette), every kind of cell keeps its text readable (4.5:1,
// measured on the grab's pixels) and its totals apart from the detail cells, under light and dark
// palettes, also under a dark palette that leaves the light tooltip colours the data cells are
// drawn in. Colours a form sets as RGB values are drawn exactly as set. Set PIVRA_GRAB_DIR to
// keep the grabs.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"
#include "ui/contrast.h"
#include "widgetsupport/grabcheck.h"

#include <QApplication>
#include <QStyle>

namespace pivra {

namespace {

// Every role the grid draws with set to a dark colour.
QPalette FullDarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x26, 0x26, 0x26), text(0xE8, 0xE8, 0xE8);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::ToolTipBase, QColor(0x2E, 0x2E, 0x2E));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Dark, QColor(0x22, 0x22, 0x22));
        p.setColor(group, QPalette::Midlight, QColor(0x44, 0x44, 0x44));
        p.setColor(group, QPalette::Highlight, QColor(0x1F, 0x5F, 0x9F));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // The grey of disabled selections, which total labels are drawn in, near the label colour.
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x3A, 0x3A, 0x3A));
    return p;
}

struct TPaletteCase {
    const char* Name;
    QPalette (*Make)();
};

const TPaletteCase PaletteCases[] = {
    {"light", [] { return QApplication::style()->standardPalette(); }},
    {"dark", FullDarkPalette},
    // Made from its button colour alone: white text, but the tooltip colours stay light.
    {"dark-from-one-colour", [] { return QPalette(QColor(0x35, 0x35, 0x35)); }},
};

void PrintTo(const TPaletteCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// A kind of cell and where the fixture's default layout has one (view column, row).
struct TCellCase {
    const char* Kind;
    int Col, Row;
};

const TCellCase CellCases[] = {
    {"data", 1, 1},          {"data total", 3, 0},
    {"row label", -1, 0},    {"row total label", -1, 2},
    {"column label", 0, -1}, {"column total label", 3, -1},
    {"row caption", -1, -1}, {"column caption", 0, -2},
};

// What a grabbed cell shows: its background (a pixel away from the text and the edges) and its
// text (the pixel inside the cell that differs most from the background).
struct TSeen {
    QColor Background;
    QColor Text;
};

TSeen SeenIn(const QImage& Image, const QRect& Cell) {
    TSeen seen{PixelAt(Image, Cell.left() + 4, Cell.bottom() - 2), QColor()};
    double best = 0;
    const QRect inside = Cell.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = PixelAt(Image, x, y);
            const double contrast = ContrastRatio(pixel, seen.Background);
            if (contrast > best) {
                best = contrast;
                seen.Text = pixel;
            }
        }
    return seen;
}

bool Distinct(const QColor& A, const QColor& B) {
    return std::max({std::abs(A.red() - B.red()), std::abs(A.green() - B.green()),
                     std::abs(A.blue() - B.blue())}) >= 24;
}

class PivraGridTheme : public PivraGridFixture, public ::testing::WithParamInterface<TPaletteCase> {
public:
    void SetUp() override {
        // Bold text a little larger than the default, so that the glyphs' stems cover whole
        // pixels and the darkest (lightest) pixel is the text's colour.
        for (TFont* font : {Grid->DataFont(), Grid->LabelFont(), Grid->CaptionFont()}) {
            font->SetHeight(-14);
            font->SetStyle(fsBold);
        }
        Grid->SetDefaultRowHeight(24);
        Grid->setPalette(GetParam().Make());
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }

    QImage Grab(const QString& Name) {
        const QImage image = GrabImage(Grid->viewport());
        KeepGrab(image, QStringLiteral("grid-theme-") + QString::fromLatin1(GetParam().Name) +
                            u'-' + Name);
        return image;
    }
    TSeen Seen(const QImage& Image, int Col, int Row) const {
        return SeenIn(Image, ViewCellRect(Col, Row));
    }
};

TEST_P(PivraGridTheme, TextOnEveryKindOfCellIsReadable) {
    const QImage image = Grab(QStringLiteral("kinds"));
    for (const TCellCase& c : CellCases) {
        const TSeen seen = Seen(image, c.Col, c.Row);
        ASSERT_TRUE(seen.Text.isValid()) << c.Kind << ": no text drawn";
        EXPECT_GE(ContrastRatio(seen.Text, seen.Background), ReadableContrast)
            << c.Kind << ": " << seen.Text.name().toStdString() << " on "
            << seen.Background.name().toStdString();
    }
}

TEST_P(PivraGridTheme, TheFocusedCellIsReadable) {
    Grid->activateWindow();
    Grid->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Grid.get()));
    const TSeen seen = Seen(Grab(QStringLiteral("focus")), 0, 0);
    EXPECT_GE(ContrastRatio(seen.Text, seen.Background), ReadableContrast);
    EXPECT_EQ(seen.Background, Rgb8(Grid->palette().color(QPalette::Highlight)));
}

TEST_P(PivraGridTheme, TotalsStandApartFromTheDetail) {
    const QImage image = Grab(QStringLiteral("totals"));
    const struct {
        const char* What;
        TCellCase Detail, Total;
    } pairs[] = {
        {"data", {"", 1, 1}, {"", 3, 0}},
        {"row labels", {"", -1, 0}, {"", -1, 2}},
        {"column labels", {"", 0, -1}, {"", 3, -1}},
    };
    for (const auto& p : pairs) {
        const QColor detail = Seen(image, p.Detail.Col, p.Detail.Row).Background;
        const QColor total = Seen(image, p.Total.Col, p.Total.Row).Background;
        EXPECT_TRUE(Distinct(detail, total)) << p.What << ": " << detail.name().toStdString()
                                             << " and " << total.name().toStdString();
    }
}

TEST_P(PivraGridTheme, ClNoneColoursComeFromThePalette) {
    Grid->SetDataColor(clNone);
    Grid->SetLabelColor(clNone);
    Grid->SetCaptionColor(clNone);
    Grid->SetLabelSumColor(clNone);
    const QImage image = Grab(QStringLiteral("none"));
    const QPalette& p = Grid->palette();
    EXPECT_EQ(Seen(image, 1, 1).Background, Rgb8(p.color(QPalette::Base)));
    EXPECT_EQ(Seen(image, -1, 0).Background, Rgb8(p.color(QPalette::Button)));
    EXPECT_EQ(Seen(image, 0, -2).Background, Rgb8(p.color(QPalette::Highlight)));
    EXPECT_TRUE(Distinct(Seen(image, -1, 0).Background, Seen(image, -1, 2).Background));
    for (const TCellCase& c : CellCases) {
        const TSeen seen = Seen(image, c.Col, c.Row);
        EXPECT_GE(ContrastRatio(seen.Text, seen.Background), ReadableContrast) << c.Kind;
    }
}

// A form's own colours are its choice: drawn exactly as set, readable or not, under any palette.
TEST_P(PivraGridTheme, ColoursAFormSetsAreDrawnAsSet) {
    Grid->SetDataColor(clYellow);
    Grid->SetDataSumColor(clNone); // a total keeps the data colour the form set
    Grid->DataFont()->SetColor(clWhite);
    Grid->SetLabelColor(clSilver);
    Grid->SetLabelSumColor(clTeal);
    Grid->LabelFont()->SetColor(clNavy);
    const QImage image = Grab(QStringLiteral("set"));
    const struct {
        const char* Kind;
        int Col, Row;
        TColor Background, Text;
    } cases[] = {
        {"data", 1, 1, clYellow, clWhite},
        {"data total", 3, 0, clYellow, clWhite},
        {"row label", -1, 0, clSilver, clNavy},
        {"row total label", -1, 2, clTeal, clNavy},
    };
    for (const auto& c : cases) {
        const TSeen seen = Seen(image, c.Col, c.Row);
        EXPECT_EQ(seen.Background, Rgb8(ColorToQColor(c.Background))) << c.Kind;
        EXPECT_EQ(seen.Text, Rgb8(ColorToQColor(c.Text))) << c.Kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, PivraGridTheme, ::testing::ValuesIn(PaletteCases),
                         [](const auto& Info) {
                             std::string name = Info.param.Name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace

} // namespace pivra
