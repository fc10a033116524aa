// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagewriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

#include "language/language.h"
#include "ui/common/fonts.h"
#include "ui/common/savefile.h"

namespace airduel {

namespace page {

QFont font(int size, bool bold) { return fonts::arial(size, bold); }

QString dateText(const QDateTime& made) {
    if (currentLanguage() == Language::English) return QLocale::c().toString(made, QStringLiteral("yyyy-MM-dd HH:mm"));
    return QLocale(QLocale::Russian).toString(made, QStringLiteral("d MMMM yyyy, HH:mm"));
}

}  // namespace page

PageWriter::PageWriter(QPagedPaintDevice& device) : device_(device), painter_(&device) {
    const double sx = device.logicalDpiX() / 72.0, sy = device.logicalDpiY() / 72.0;
    painter_.scale(sx, sy);
    width_ = device.width() / sx;
    height_ = device.height() / sy;
    painter_.setRenderHint(QPainter::Antialiasing);
}

void PageWriter::newPage() {
    device_.newPage();
    y_ = 0;
}

void PageWriter::ensure(double height) {
    if (y_ > 0 && y_ + height > height_) newPage();
}

void PageWriter::text(const QString& text, const QFont& f, double x, double width) {
    painter_.setFont(f);
    const double w = width < 0 ? width_ - x : width;
    const QRectF need = painter_.boundingRect(QRectF(x, 0, w, 1e6), Qt::TextWordWrap, text);
    ensure(need.height());
    painter_.drawText(QRectF(x, y_, w, need.height()), Qt::TextWordWrap, text);
    y_ += need.height();
}

void PageWriter::table(const std::vector<double>& widths, const std::vector<QStringList>& rows, int size,
                       const std::vector<int>& textColumns) {
    const QFont body = page::font(size), bold = page::font(size, true);
    painter_.setFont(body);
    const double rowHeight = QFontMetricsF(body).height() + 3;
    auto drawRow = [&](const QStringList& cells, bool header) {
        painter_.setFont(header ? bold : body);
        double x = 0;
        for (int c = 0; c < cells.size() && c < static_cast<int>(widths.size()); ++c) {
            const double w = widths[static_cast<std::size_t>(c)];
            const bool text = std::find(textColumns.begin(), textColumns.end(), c) != textColumns.end();
            painter_.drawText(QRectF(x + 2, y_, w - 4, rowHeight),
                              Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight), cells[c]);
            x += w;
        }
        y_ += rowHeight;
        painter_.setPen(QPen(header ? Qt::black : QColor(190, 190, 190), header ? 0.8 : 0.4));
        painter_.drawLine(QPointF(0, y_), QPointF(x, y_));
        painter_.setPen(Qt::black);
    };
    if (rows.empty()) return;
    ensure(rowHeight * 2);
    drawRow(rows[0], true);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (y_ + rowHeight > height_) {
            newPage();
            drawRow(rows[0], true);
        }
        drawRow(rows[r], false);
    }
}

void PageWriter::picture(const std::function<void(QPainter&, const QRectF&)>& paint, double height) {
    ensure(height);
    paint(painter_, QRectF(0, y_, width_, height));
    y_ += height;
}

void PageWriter::footer(const QString& text) {
    skip(8);
    this->text(text, page::font(page::kSmall));
}

namespace {

// The report as PDF bytes, on pages laid out as `layout` says.
QByteArray pdfBytes(const PaintReport& paint, const QPageLayout& layout, int resolution) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("airduel"));
        pdf.setTitle(QCoreApplication::translate("airduel::HandoutReport", "Отчёт airduel"));
        pdf.setPageLayout(layout);
        pdf.setResolution(resolution);
        paint(pdf);
    }
    return buffer.data();
}

}  // namespace

QString saveReportPdf(QWidget* parent, const QString& suggested, const PaintReport& paint) {
    const QString path = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("airduel::HandoutReport", "Сохранить отчёт"), suggested,
                                                      QCoreApplication::translate("airduel::HandoutReport", "Документы PDF (*.pdf);;Все файлы (*)"));
    if (path.isEmpty()) return {};
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    saveBytes(path, pdfBytes(paint, a4, 300));
    return path;
}

void printReportOn(QPrinter& printer, const PaintReport& paint) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        saveBytes(printer.outputFileName(), pdfBytes(paint, printer.pageLayout(), printer.resolution()));
        return;
    }
    paint(printer);
    if (printer.printerState() == QPrinter::Error)
        throw std::runtime_error(QCoreApplication::translate("airduel::HandoutReport", "Не удалось напечатать отчёт: принтер сообщил об ошибке.")
                                     .toStdString());
}

void printReport(QWidget* parent, const PaintReport& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(QCoreApplication::translate("airduel::HandoutReport", "Отчёт airduel"));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("airduel::HandoutReport", "Печать отчёта"));
    if (dialog.exec() != QDialog::Accepted) return;
    printReportOn(printer, paint);
}

}  // namespace airduel
