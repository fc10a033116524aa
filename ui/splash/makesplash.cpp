// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the splash picture: a pilot in the cockpit of a jet, looking out at two jet
// aircraft flying alongside in a clear sky. Written as a baseline JPEG, 1024 x 768.
//   makesplash OUTPUT.jpg

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A swept-wing jet seen from the side and a little above, nose to the left.
void drawJet(QPainter& p, QPointF at, double scale, double bank) {
    // The shapes below are in the jet's own coordinates, nose at x = -120. A point is scaled, then
    // turned, then moved, so the local origin lands exactly on `at`. With scale 1.3, bank -4 and
    // `at` (330, 260) the nose goes to about (174, 271).
    p.save();
    p.translate(at);
    p.rotate(bank);
    p.scale(scale, scale);
    const QColor body(120, 128, 138), dark(70, 76, 86), light(170, 178, 188);

    // Painted from far to near: the fuselage must come after this wing to cover its root, and the
    // near wing after the fuselage.
    QPainterPath farWing;
    farWing.moveTo(10, -4);
    farWing.lineTo(60, -38);
    farWing.lineTo(78, -38);
    farWing.lineTo(60, -4);
    p.fillPath(farWing, dark);

    QPainterPath fuselage;
    fuselage.moveTo(-120, 0);
    fuselage.cubicTo(-100, -14, -60, -16, 0, -14);
    fuselage.lineTo(110, -12);
    fuselage.lineTo(130, -8);
    fuselage.lineTo(130, 8);
    fuselage.lineTo(0, 12);
    fuselage.cubicTo(-60, 12, -100, 8, -120, 0);
    // The gradient is in local coordinates too, so the shading keeps its fit to the body at any
    // scale.
    QLinearGradient shade(0, -16, 0, 12);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.fillPath(fuselage, shade);

    QPainterPath canopy;
    // The outline is left open; filling joins its last point to the first with a straight line
    // along the top of the fuselage.
    canopy.moveTo(-70, -12);
    canopy.cubicTo(-55, -30, -25, -28, -10, -14);
    p.fillPath(canopy, QColor(40, 60, 80));
    p.setPen(QPen(QColor(210, 230, 250, 160), 2));
    p.drawLine(QPointF(-55, -20), QPointF(-30, -22));

    QPainterPath nearWing;
    nearWing.moveTo(-10, 6);
    nearWing.lineTo(55, 52);
    nearWing.lineTo(78, 52);
    nearWing.lineTo(62, 8);
    p.fillPath(nearWing, body);

    QPainterPath fin;
    fin.moveTo(80, -12);
    fin.lineTo(118, -58);
    fin.lineTo(132, -58);
    fin.lineTo(128, -10);
    p.fillPath(fin, body);
    QPainterPath tailplane;
    tailplane.moveTo(95, 4);
    tailplane.lineTo(125, 24);
    tailplane.lineTo(138, 24);
    tailplane.lineTo(128, 4);
    p.fillPath(tailplane, dark);

    // Missiles under the wing and the engine's glow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 220));
    p.drawRoundedRect(QRectF(18, 30, 44, 5), 2, 2);
    // The outer colour has alpha 0 at radius 14, so the glow fades out with no edge: the ellipse's
    // right end, from x = 148 to 150, stays invisible.
    QRadialGradient glow(QPointF(134, 0), 14);
    glow.setColorAt(0, QColor(255, 220, 150, 220));
    glow.setColorAt(1, QColor(255, 140, 40, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(136, 0), 14, 9);
    // This also brings back the caller's pen and brush, not just the transform.
    p.restore();
}

// Only the sky gradient and the full fills follow `r`. The sun, clouds and haze use fixed
// coordinates for 1024 x 768, so a new picture size means changing them as well.
void drawSky(QPainter& p, const QRect& r) {
    QLinearGradient sky(0, 0, 0, r.height());
    sky.setColorAt(0, QColor(18, 62, 140));
    sky.setColorAt(0.55, QColor(84, 146, 214));
    sky.setColorAt(1, QColor(206, 226, 242));
    p.fillRect(r, sky);
    QRadialGradient sun(QPointF(820, 150), 180);
    sun.setColorAt(0, QColor(255, 250, 225, 255));
    sun.setColorAt(0.15, QColor(255, 240, 200, 200));
    sun.setColorAt(1, QColor(255, 240, 200, 0));
    // The whole rectangle can be filled, since beyond radius 180 the gradient continues with its
    // last colour, which is fully transparent.
    p.fillRect(r, sun);
    // Clouds: soft white puffs along a low band.
    QRandomGenerator rng(1944);
    p.setPen(Qt::NoPen);
    // The generator's seed is fixed, so the clouds repeat from run to run. Adding or reordering
    // bounded() calls moves the puffs that follow.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.bounded(1100) - 40;
        // The last term tilts the band, 30 pixels lower at x = 1024 than at x = 0. With x = 512
        // and a draw of 60, y is 430 + 60 + 15 = 505.
        const double y = 430 + rng.bounded(120) + (x / 1024.0) * 30;
        const double w = 60 + rng.bounded(140);
        QRadialGradient puff(QPointF(x, y), w);
        puff.setColorAt(0, QColor(255, 255, 255, 120));
        puff.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(puff);
        p.drawEllipse(QPointF(x, y), w, w * 0.35);
    }
    // Ground haze far below.
    QLinearGradient haze(0, 560, 0, 768);
    haze.setColorAt(0, QColor(150, 170, 150, 0));
    haze.setColorAt(1, QColor(90, 110, 80, 200));
    p.fillRect(QRect(0, 560, 1024, 208), haze);
}

void drawCockpit(QPainter& p) {
    // Canopy frame arching over the view.
    p.setPen(QPen(QColor(30, 32, 36), 34, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arch;
    // The arch begins and ends outside the picture, which hides its round caps.
    arch.moveTo(-40, 560);
    arch.cubicTo(120, 40, 900, 20, 1080, 520);
    p.drawPath(arch);
    p.setPen(QPen(QColor(30, 32, 36), 22));
    p.drawLine(QPointF(520, 60), QPointF(560, 300));

    // Instrument panel across the bottom.
    QPainterPath panel;
    panel.moveTo(0, 768);
    panel.lineTo(0, 600);
    panel.cubicTo(300, 560, 724, 560, 1024, 600);
    panel.lineTo(1024, 768);
    QLinearGradient metal(0, 560, 0, 768);
    metal.setColorAt(0, QColor(52, 56, 60));
    metal.setColorAt(1, QColor(22, 24, 26));
    p.fillPath(panel, metal);
    for (int i = 0; i < 7; ++i) {
        // Centres run from x = 130 to 880, alternating between y = 670 and 688. With a radius of
        // 38 and a spacing of 125 the dials never touch.
        const QPointF c(130 + i * 125, 670 + (i % 2) * 18);
        p.setPen(QPen(QColor(150, 150, 150), 3));
        p.setBrush(QColor(12, 14, 16));
        p.drawEllipse(c, 38, 38);
        p.setPen(QPen(QColor(120, 230, 120), 3));
        // (i % 3) - 1 is -1, 0 or 1, so the needles lean left, stand upright or lean right in
        // turn; for i = 4 the needle is upright.
        p.drawLine(c, c + QPointF(24 * ((i % 3) - 1), -22));
        p.setPen(QPen(QColor(200, 200, 200), 2));
        // One mark at the top of the dial is drawn twelve times, turned by 30 degrees each time.
        // Without save and restore the moves and turns would add up.
        for (int t = 0; t < 12; ++t) {
            p.save();
            p.translate(c);
            p.rotate(t * 30);
            p.drawLine(QPointF(0, -34), QPointF(0, -28));
            p.restore();
        }
    }

    // The pilot: helmet and shoulders seen from behind and to the right.
    p.setPen(Qt::NoPen);
    // Painted after the panel, so that the pilot covers the dials behind him.
    QPainterPath shoulders;
    shoulders.moveTo(600, 768);
    shoulders.cubicTo(620, 640, 700, 600, 800, 600);
    shoulders.cubicTo(900, 600, 980, 640, 1000, 768);
    QLinearGradient suit(700, 600, 900, 768);
    suit.setColorAt(0, QColor(88, 98, 62));
    suit.setColorAt(1, QColor(44, 50, 30));
    p.fillPath(shoulders, suit);
    // The highlight sits up and to the left of the helmet's centre (800, 540). The lower right
    // lies beyond radius 130 and keeps the darkest colour.
    QRadialGradient helmet(QPointF(770, 500), 130);
    helmet.setColorAt(0, QColor(235, 235, 230));
    helmet.setColorAt(0.7, QColor(170, 172, 170));
    helmet.setColorAt(1, QColor(90, 92, 90));
    p.setBrush(helmet);
    p.drawEllipse(QPointF(800, 540), 115, 125);
    p.setBrush(QColor(25, 35, 60));
    QPainterPath visor;
    visor.moveTo(690, 520);
    visor.cubicTo(700, 470, 760, 455, 800, 470);
    visor.lineTo(790, 560);
    visor.cubicTo(740, 570, 700, 560, 690, 520);
    p.drawPath(visor);
    p.setPen(QPen(QColor(200, 40, 30), 10));
    // drawArc counts in sixteenths of a degree, hence the factor 16: the stripe starts at 40
    // degrees and sweeps 100 counter-clockwise, over the top of the helmet.
    p.drawArc(QRectF(690, 420, 220, 240), 40 * 16, 100 * 16);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makesplash OUTPUT.jpg\n");
        return 2;
    }
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The sky has to come first: a new QImage holds uninitialised pixels, and this fill covers
    // them all. The rest goes on top from far to near.
    drawSky(p, image.rect());
    drawJet(p, QPointF(330, 260), 1.3, -4);
    drawJet(p, QPointF(640, 370), 0.8, -2);
    drawCockpit(p);
    // Painting must be finished before the image is written.
    p.end();
    // The format is named outright, so the output file's extension does not choose it.
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "jpeg");
    writer.setQuality(88);
    writer.setProgressiveScanWrite(false);  // baseline
    if (!writer.write(image)) {
        std::fprintf(stderr, "makesplash: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
