/*
 * Builds a palette of dark greys with light text and applies it to the whole application together
 * with a style that draws from the palette. DarkPalette only computes a value and touches no
 * global state; UseDarkLook is the step that changes the running application.
 */
#include "demo/darkpalette.h"

#include <QApplication>
#include <QStyleFactory>

namespace pivra {

QPalette DarkPalette() {
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x26, 0x26, 0x26);
    const QColor text(0xE8, 0xE8, 0xE8);
    const QColor muted(0x80, 0x80, 0x80);
    // White on this blue has a contrast of about 6.6 to 1, so selected text stays readable.
    const QColor selection(0x1F, 0x5F, 0x9F);
    QPalette palette;
    // Both groups get the same colours, so a window keeps its look when it loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::ToolTipBase, QColor(0x2E, 0x2E, 0x2E));
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, QColor(0xFF, 0x60, 0x60));
        // The bevel shades must keep falling in brightness around the button's 0x35: 0x50, 0x44,
        // then 0x2C, 0x22, 0x14. Otherwise raised edges would look sunken.
        palette.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        palette.setColor(group, QPalette::Midlight, QColor(0x44, 0x44, 0x44));
        palette.setColor(group, QPalette::Mid, QColor(0x2C, 0x2C, 0x2C));
        palette.setColor(group, QPalette::Dark, QColor(0x22, 0x22, 0x22));
        palette.setColor(group, QPalette::Shadow, QColor(0x14, 0x14, 0x14));
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
        palette.setColor(group, QPalette::LinkVisited, QColor(0xC0, 0x90, 0xFF));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    palette.setColor(QPalette::Disabled, QPalette::Text, muted);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    // A grey selection in place of the blue one shows that the control is disabled.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, text);
    palette.setColor(QPalette::Disabled, QPalette::ToolTipBase, QColor(0x2E, 0x2E, 0x2E));
    palette.setColor(QPalette::Disabled, QPalette::ToolTipText, muted);
    return palette;
}

void UseDarkLook(QApplication& App) {
    // The style comes first because switching styles can reset the application's palette. The
    // application takes ownership of the style object.
    App.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    App.setPalette(DarkPalette());
}

} // namespace pivra
