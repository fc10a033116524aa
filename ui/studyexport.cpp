// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include <stdexcept>

#include "fileio/fileaccess.h"
#include "report/studytable.h"

namespace airduel {

namespace {

// Draws a widget or builds a table wholly in memory, then hands the bytes to one writer. A picture
// that can't be made therefore raises its error before the target file is touched. Each save
// function ends in writeWhole, while writeFailed reports the failures that come before the
// writing.
[[noreturn]] void writeFailed(const QString& path, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Не удалось записать файл «%1»: %2.").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// The programs' one file writer: a regular file only, every failure told in Russian.
void writeWhole(const QString& path, const QByteArray& bytes) {
    writeFile(QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path).toStdString(),
              std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), FileKinds::RegularOnly);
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
    // The view box equals the size, so one unit of the drawing is one pixel of the widget and
    // nothing is scaled.
    svg.setViewBox(QRect(QPoint(0, 0), view->size()));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) writeFailed(path, QStringLiteral("SVG"));
    view->render(&painter);
    // The painter must end before the bytes are used, as the generator completes the document only
    // then; the buffer would otherwise hold an unfinished drawing.
    painter.end();
    writeWhole(path, bytes);
}

void saveBytes(const QString& path, const QByteArray& bytes) { writeWhole(path, bytes); }

void saveCsv(const Study& study, const std::vector<PointResult>& points, const QString& path) {
    std::string text = studyCsvHeader(study);
    for (const PointResult& p : points) text += studyCsvRow(study, p);
    writeWhole(path, QByteArray::fromStdString(text));
}

}  // namespace airduel
