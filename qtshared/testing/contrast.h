// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the window tests: how readable texts and marks are, measured on pictures of the
// widgets, and a dark palette to measure them under.

#include <QColor>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace airduel::testing {

// WCAG 2 relative luminance and contrast ratio.
inline double luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How clearly the text in a picture of a control stands out: the background is the most
// frequent colour, the text the pixel that differs from it most. 1 when nothing differs.
inline double textContrast(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
    QRgb background = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) most = n, background = rgb;
    double best = 1;
    for (const auto& [rgb, n] : counts) best = std::max(best, contrastRatio(QColor(rgb), QColor(background)));
    return best;
}

// How clearly a mark such as a colour swatch stands out from `background`: the contrast of
// its pixel that differs from it most. 1 when nothing differs.
inline double markContrast(const QImage& picture, const QColor& background) {
    double best = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            best = std::max(best, contrastRatio(QColor(picture.pixel(x, y) | 0xff000000u), background));
    return best;
}

// A dark theme of the kind GTK's Adwaita dark gives Qt: light text on dark fields.
inline QPalette darkPalette() {
    QPalette p;
    const QColor window(50, 50, 50), base(36, 36, 36), text(240, 240, 240);
    for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::WindowText, text}, {QPalette::Base, base},
                                {QPalette::AlternateBase, window}, {QPalette::Text, text}, {QPalette::Button, window},
                                {QPalette::ButtonText, text}, {QPalette::Highlight, QColor(21, 83, 158)},
                                {QPalette::HighlightedText, text}, {QPalette::ToolTipBase, base},
                                {QPalette::ToolTipText, text}, {QPalette::Light, QColor(70, 70, 70)},
                                {QPalette::Mid, QColor(40, 40, 40)}, {QPalette::Dark, QColor(30, 30, 30)}})
        p.setColor(role, colour);
    return p;
}

}  // namespace airduel::testing
