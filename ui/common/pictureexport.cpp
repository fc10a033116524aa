// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureexport.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include "savefile.h"

namespace airduel {

namespace {

// The strip under a picture that holds its caption: the view's width, as tall as the
// caption's lines need.
QRect captionStrip(QWidget* view, const QString& caption) {
    // A null rectangle has height 0, so the callers can add the strip's height without a case for
    // no caption.
    if (caption.isEmpty()) return {};
    const QFontMetrics metrics(view->font());
    // The 16 pixels are the margins of 8 that paintCaption leaves on each side, so the text wraps
    // here as it will when drawn. The 10000 is only room to grow downwards.
    const QRect text = metrics.boundingRect(QRect(0, 0, view->width() - 16, 10000), Qt::TextWordWrap, caption);
    // The 12 pixels are 6 above and 6 below the text: 28 pixels of text under a view 300 high give
    // a strip 40 high starting at y = 300.
    return QRect(0, view->height(), view->width(), text.height() + 12);
}

void paintCaption(QPainter& p, QWidget* view, const QRect& strip, const QString& caption) {
    if (strip.isEmpty()) return;
    p.fillRect(strip, Qt::white);
    p.setPen(Qt::black);
    p.setFont(view->font());
    p.drawText(strip.adjusted(8, 6, -8, -6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, caption);
}

}  // namespace

void savePng(QWidget* view, const QString& path, const QString& caption) {
    const QRect strip = captionStrip(view, caption);
    const QPixmap shot = view->grab();
    const qreal ratio = shot.devicePixelRatio();
    // The image is sized in device pixels: at a ratio of 2, a 400 by 300 view with a strip of 40
    // needs 800 by 680. Setting the ratio on the image then lets the painter keep to the view's
    // own coordinates.
    QImage image((QSizeF(view->width(), view->height() + strip.height()) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The scope ends the painting before the image is given its text and encoded.
        QPainter p(&image);
        p.drawPixmap(0, 0, shot);
        paintCaption(p, view, strip, caption);
    }
    // Also as the picture's description, for programs that read it rather than look.
    if (!caption.isEmpty()) image.setText(QStringLiteral("Description"), caption);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // saveFailed throws, so a failed encoding never reaches saveBytes.
    if (!writer.write(image)) saveFailed(path, writer.errorString());
    saveBytes(path, bytes);
}

void saveSvg(QWidget* view, const QString& path, const QString& title, const QString& caption) {
    const QRect strip = captionStrip(view, caption);
    const QSize size(view->width(), view->height() + strip.height());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    if (!caption.isEmpty()) svg.setDescription(caption);
    QPainter painter;
    if (!painter.begin(&svg)) saveFailed(path, QStringLiteral("SVG"));
    view->render(&painter);
    paintCaption(painter, view, strip, caption);
    // The generator writes its document to the buffer when painting ends, so bytes is complete
    // only after this call.
    painter.end();
    saveBytes(path, bytes);
}

}  // namespace airduel
