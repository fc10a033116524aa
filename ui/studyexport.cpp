// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexport.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <stdexcept>

#include "report/studytable.h"

namespace airduel {

namespace {

[[noreturn]] void writeFailed(const QString& path, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Ошибка записи в файл '%1': %2").arg(path, reason).toStdString());
}

// Writes `bytes` to `path` through a temporary file that replaces it only when complete.
void writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) writeFailed(path, file.errorString());
    if (file.write(bytes) != bytes.size()) writeFailed(path, file.errorString());
    if (!file.commit()) writeFailed(path, file.errorString());
}

}  // namespace

void savePng(QWidget* view, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(view->grab().toImage())) writeFailed(path, writer.errorString());
    writeWhole(path, bytes);
}

void saveSvg(QWidget* view, const QString& path, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(view->size());
    svg.setViewBox(QRect(QPoint(0, 0), view->size()));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) writeFailed(path, QStringLiteral("SVG"));
    view->render(&painter);
    painter.end();
    writeWhole(path, bytes);
}

void saveCsv(const Study& study, const std::vector<PointResult>& points, const QString& path) {
    std::string text = studyCsvHeader(study);
    for (const PointResult& p : points) text += studyCsvRow(study, p);
    writeWhole(path, QByteArray::fromStdString(text));
}

}  // namespace airduel
