// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon: a missile climbing at an attack aircraft over a radar disc.
// Writes airduel-<size>.png for each hicolor size into the folder given, and airduel.svg for
// the scalable size. The 32 x 32 one is drawn in 16 colours (an indexed PNG with a 16-entry
// palette), so it stays crisp at that size; the smaller ones are drawn flat in the same
// colours; the larger ones are full colour with soft edges.
//
//   airduel_makeicons <folder>

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// The colours of the small icon; entry 0 is transparent.
enum Ink { Clear, Black, NightGreen, DarkGreen, MidGreen, Green, PaleGreen, Slate, Grey, Silver,
           White, Red, Orange, Yellow, Navy, DarkRed, kInkCount };

const QRgb kPalette[kInkCount] = {
    qRgba(0, 0, 0, 0),   qRgb(0, 0, 0),       qRgb(5, 30, 14),     qRgb(12, 64, 31),
    qRgb(26, 110, 52),   qRgb(52, 170, 84),   qRgb(130, 235, 150), qRgb(70, 80, 94),
    qRgb(135, 146, 160), qRgb(205, 212, 220), qRgb(255, 255, 255), qRgb(215, 40, 30),
    qRgb(245, 140, 30),  qRgb(255, 220, 60),  qRgb(30, 52, 90),    qRgb(130, 20, 16),
};

QColor ink(Ink i) { return QColor::fromRgba(kPalette[i]); }

QPolygonF mirrored(const std::vector<QPointF>& rightHalf) {
    QPolygonF poly;
    for (const QPointF& p : rightHalf) poly << p;
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) {
        if (it->x() != 0) poly << QPointF(-it->x(), it->y());
    }
    return poly;
}

// All drawing is on a 256-unit square. `small` selects the flat 16-colour rendering.
void draw(QPainter& p, int size, bool small) {
    const double scale = size / 256.0;
    // A line width in units that never gets thinner than `minPixels` on screen.
    auto width = [&](double units, double minPixels) { return std::max(units * scale, minPixels) / scale; };
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Radar disc.
    const QPointF centre(128, 128);
    if (small) {
        p.setBrush(ink(DarkGreen));
    } else {
        QRadialGradient g(centre, 120);
        g.setColorAt(0.0, QColor(20, 90, 44));
        g.setColorAt(1.0, ink(NightGreen));
        p.setBrush(g);
    }
    p.setPen(QPen(ink(Green), width(8, 1.0)));
    p.drawEllipse(centre, 118, 118);

    // Sweep sector behind the beam, turning clockwise through the lower right.
    const double beamAngle = -70;  // degrees, counter-clockwise from three o'clock
    p.setPen(Qt::NoPen);
    if (small) {
        p.setBrush(ink(MidGreen));
    } else {
        QConicalGradient g(centre, beamAngle);
        g.setColorAt(0.0, QColor(110, 230, 140, 190));
        g.setColorAt(0.17, QColor(110, 230, 140, 0));
        g.setColorAt(1.0, QColor(110, 230, 140, 0));
        p.setBrush(g);
    }
    p.drawPie(QRectF(12, 12, 232, 232), static_cast<int>(beamAngle * 16), 60 * 16);

    // Range rings and cross hair; the small icon keeps only the outer ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(small ? ink(MidGreen) : QColor(60, 170, 90, 200), width(3, 1.0)));
    p.drawEllipse(centre, 78, 78);
    if (!small) {
        p.drawEllipse(centre, 39, 39);
        p.drawLine(QPointF(128, 14), QPointF(128, 242));
        p.drawLine(QPointF(14, 128), QPointF(242, 128));
    }
    p.setPen(QPen(ink(PaleGreen), width(4, 1.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QLineF::fromPolar(112, beamAngle).translated(centre).p2());

    // Attack aircraft, coming in from the upper right. Drawn nose up, then turned.
    p.save();
    p.translate(170, 86);
    p.rotate(225);
    p.scale(0.88, 0.88);
    const QPolygonF aircraft = mirrored({{0, -54}, {7, -38}, {9, -10}, {50, 18}, {50, 28}, {9, 18},
                                          {8, 34}, {22, 46}, {22, 53}, {0, 49}});
    if (small) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink(Silver));
    } else {
        QLinearGradient g(QPointF(-50, 0), QPointF(50, 0));
        g.setColorAt(0.0, ink(Grey));
        g.setColorAt(0.5, ink(White));
        g.setColorAt(1.0, ink(Grey));
        p.setBrush(g);
        p.setPen(QPen(ink(Slate), width(3, 1.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    p.drawPolygon(aircraft);
    p.setPen(Qt::NoPen);
    p.setBrush(ink(Navy));
    p.drawEllipse(QPointF(0, -26), 4.5, 11);
    p.restore();

    // Missile rising from the battery towards it, flame first.
    p.save();
    p.translate(86, 170);
    p.rotate(45);
    p.scale(0.8, 0.8);
    p.setPen(Qt::NoPen);
    QPainterPath flame(QPointF(-7, 40));
    flame.cubicTo(QPointF(-9, 58), QPointF(-3, 70), QPointF(0, 78));
    flame.cubicTo(QPointF(3, 70), QPointF(9, 58), QPointF(7, 40));
    flame.closeSubpath();
    p.setBrush(ink(Orange));
    p.drawPath(flame);
    if (!small) {
        p.setBrush(ink(Yellow));
        p.drawEllipse(QRectF(-4, 40, 8, 20));
    }
    const QPolygonF fins = mirrored({{0, 20}, {7, 20}, {19, 42}, {19, 47}, {7, 42}, {0, 42}});
    const QPolygonF canards = mirrored({{0, -24}, {7, -24}, {13, -12}, {7, -12}, {0, -12}});
    p.setBrush(small ? ink(Red) : ink(DarkRed));
    p.drawPolygon(fins);
    p.drawPolygon(canards);
    if (small) {
        p.setBrush(ink(White));
    } else {
        QLinearGradient g(QPointF(-7, 0), QPointF(7, 0));
        g.setColorAt(0.0, ink(Silver));
        g.setColorAt(0.45, ink(White));
        g.setColorAt(1.0, ink(Grey));
        p.setBrush(g);
    }
    p.drawRect(QRectF(-7, -36, 14, 78));
    QPainterPath nose(QPointF(-7, -36));
    nose.quadTo(QPointF(-6, -56), QPointF(0, -62));
    nose.quadTo(QPointF(6, -56), QPointF(7, -36));
    nose.closeSubpath();
    p.setBrush(ink(Red));
    p.drawPath(nose);
    p.restore();
}

// Maps the soft-edged drawing onto the 16 colours: a pixel is transparent below half
// coverage, otherwise the nearest opaque palette colour.
QImage toPalette(const QImage& drawn) {
    const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(std::begin(kPalette), std::end(kPalette)));
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = in[x];
            int best = Clear;
            if (qAlpha(c) >= 128) {
                long bestDistance = std::numeric_limits<long>::max();
                for (int i = 1; i < kInkCount; ++i) {
                    const long dr = qRed(c) - qRed(kPalette[i]);
                    const long dg = qGreen(c) - qGreen(kPalette[i]);
                    const long db = qBlue(c) - qBlue(kPalette[i]);
                    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
            }
            line[x] = static_cast<uchar>(best);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const bool small = size <= 32;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            draw(p, size, small);
        }
        if (size == 32) image = toPalette(image);
        const QString path = folder.filePath(QStringLiteral("airduel-%1.png").arg(size));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The scalable icon: the full-colour drawing on its 256-unit square.
    const QString svgPath = folder.filePath(QStringLiteral("airduel.svg"));
    {
        QSvgGenerator svg;
        svg.setFileName(svgPath);
        svg.setSize(QSize(256, 256));
        svg.setViewBox(QRect(0, 0, 256, 256));
        svg.setTitle(QStringLiteral("airduel"));
        QPainter p(&svg);
        draw(p, 256, false);
    }
    if (QFileInfo(svgPath).size() == 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    return 0;
}
