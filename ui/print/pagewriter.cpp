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

// Lays a report out down the pages of a paint device and sends it to a PDF file or a printer. The
// drawing methods share the position y_: each checks the room left, draws at y_ and moves it down,
// and a new page sets it back to the top. Tables first settle one font size and set of column
// widths, then draw row by row. Saving and printing both run the caller's paint function, either
// on a PDF writer in memory or directly on the printer.
QFont font(int size, bool bold) { return fonts::arial(size, bold); }

// Every language but English takes the Russian form, with the month in words: 16 декабря 2026,
// 14:05.
QString dateText(const QDateTime& made) {
    if (currentLanguage() == Language::English) return QLocale::c().toString(made, QStringLiteral("yyyy-MM-dd HH:mm"));
    return QLocale(QLocale::Russian).toString(made, QStringLiteral("d MMMM yyyy, HH:mm"));
}

}  // namespace page

PageWriter::PageWriter(QPagedPaintDevice& device) : device_(device), painter_(&device) {
    // Device dots per point: at 300 dpi it is 300 / 72, about 4.17, so a printable width of 2126
    // dots becomes about 510 points. Everything after the scale call is measured in points.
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
    // At the top of a page a block too tall for any page is drawn where it is, as turning the page
    // would only leave a blank one.
    if (y_ > 0 && y_ + height > height_) newPage();
}

void PageWriter::text(const QString& text, const QFont& f, double x, double width) {
    painter_.setFont(f);
    const double w = width < 0 ? width_ - x : width;
    // Measured in a rectangle of practically endless height, so only the width limits the
    // wrapping. The height must be known before ensure(), which may move y_ to a new page; the
    // paragraph itself is not split.
    const QRectF need = painter_.boundingRect(QRectF(x, 0, w, 1e6), Qt::TextWordWrap, text);
    ensure(need.height());
    painter_.drawText(QRectF(x, y_, w, need.height()), Qt::TextWordWrap, text);
    y_ += need.height();
}

namespace {

// Room each side of a cell's text.
constexpr double kCellPad = 2.5;
// The smallest print a table is set in before its columns are left wider than the page.
constexpr int kSmallestTableSize = 5;

}  // namespace

void PageWriter::table(const std::vector<QStringList>& rows, int size, const std::vector<int>& textColumns) {
    if (rows.empty()) return;
    std::size_t columns = 0;
    for (const QStringList& r : rows) columns = std::max(columns, static_cast<std::size_t>(r.size()));
    auto isText = [&](std::size_t c) { return std::find(textColumns.begin(), textColumns.end(), static_cast<int>(c)) != textColumns.end(); };
    // Widths as drawn: measured by the painter, through its scale, in the page's points.
    auto advance = [&](const QString& s) {
        return s.isEmpty() ? 0.0 : painter_.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, s).width();
    };
    std::vector<double> widths(columns, 0);
    int used = size;
    // Tries the widths again at each smaller size and stops at the smallest at the latest, so the
    // loop always ends.
    for (;; --used) {
        // Each column's whole texts; its texts broken only where headers and text columns
        // may break; and every cell broken between words.
        std::vector<double> natural(columns, 0), strict(columns, 0), words(columns, 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            painter_.setFont(page::font(used, r == 0));
            for (std::size_t c = 0; c < static_cast<std::size_t>(rows[r].size()); ++c) {
                const QString& cell = rows[r][static_cast<int>(c)];
                const double whole = advance(cell);
                double word = 0;
                for (const QString& part : cell.split(u' ', Qt::SkipEmptyParts)) word = std::max(word, advance(part));
                natural[c] = std::max(natural[c], whole);
                // A figure outside the header counts whole here, so one written with spaces
                // between its digit groups is not broken while this width holds.
                strict[c] = std::max(strict[c], r == 0 || isText(c) ? word : whole);
                words[c] = std::max(words[c], word);
            }
        }
        // Besides summing, this adds the padding to each column in place, so it must run exactly
        // once per vector and before the widths are read below.
        auto total = [&](std::vector<double>& v) {
            double sum = 0;
            for (double& x : v) sum += x += 2 * kCellPad + 1;  // a point to spare against rounding
            return sum;
        };
        const double sumNatural = total(natural), sumStrict = total(strict), sumWords = total(words);
        if (sumNatural <= width_) {
            // Spare room goes out in proportion: on 510 points, with columns summing to 300, a
            // column of 100 gets 100 + 210 * 100 / 300 = 170.
            for (std::size_t c = 0; c < columns; ++c) widths[c] = natural[c] + (width_ - sumNatural) * natural[c] / sumNatural;
            break;
        }
        // What the columns lack of their whole texts, shared out as the page allows.
        auto share = [&](const std::vector<double>& least, double sumLeast) {
            // Each column gets the same fraction of what it lacks. With sums of 600 natural and
            // 450 least on 510 points, a column of least 60 and natural 120 gets 60 + 60 * 60 /
            // 150 = 84. No lack at all would mean dividing by zero, hence the test below.
            const double lack = sumNatural - sumLeast, room = std::max(0.0, width_ - sumLeast);
            for (std::size_t c = 0; c < columns; ++c)
                widths[c] = least[c] + (lack > 0 ? room * (natural[c] - least[c]) / lack : 0);
        };
        if (sumStrict <= width_) {
            share(strict, sumStrict);
            break;
        }
        if (sumWords <= width_ || used <= kSmallestTableSize) {
            share(words, sumWords);
            break;
        }
    }

    const QFont body = page::font(used), bold = page::font(used, true);
    painter_.setFont(body);
    const double lineHeight = QFontMetricsF(body).height();
    // Measures with whatever font the painter holds, so the caller must set bold for the header
    // and body for other rows first.
    auto rowHeight = [&](const QStringList& cells) {
        double h = lineHeight;
        for (int c = 0; c < cells.size() && c < static_cast<int>(columns); ++c) {
            const double w = widths[static_cast<std::size_t>(c)] - 2 * kCellPad;
            h = std::max(h, painter_.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, cells[c]).height());
        }
        return h + 3;
    };
    auto drawRow = [&](const QStringList& cells, bool header, double height) {
        painter_.setFont(header ? bold : body);
        double x = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            const double w = widths[c];
            // A row shorter than the widest one leaves its last cells blank, but x still advances
            // so that the rule below spans the whole table.
            if (c < static_cast<std::size_t>(cells.size()))
                painter_.drawText(QRectF(x + kCellPad, y_, w - 2 * kCellPad, height),
                                  Qt::AlignVCenter | Qt::TextWordWrap | (isText(c) ? Qt::AlignLeft : Qt::AlignRight),
                                  cells[static_cast<int>(c)]);
            x += w;
        }
        y_ += height;
        painter_.setPen(QPen(header ? Qt::black : QColor(190, 190, 190), header ? 0.8 : 0.4));
        painter_.drawLine(QPointF(0, y_), QPointF(x, y_));
        painter_.setPen(Qt::black);
    };
    painter_.setFont(bold);
    const double headerHeight = rowHeight(rows[0]);
    painter_.setFont(body);
    // Asks for the header and one line of body text together, so that the header is not left alone
    // at the foot of a page; the 3 matches the gap rowHeight adds.
    ensure(headerHeight + lineHeight + 3);
    drawRow(rows[0], true, headerHeight);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Needed on each pass, because drawing the header leaves the bold font set and would spoil
        // the measuring.
        painter_.setFont(body);
        const double h = rowHeight(rows[r]);
        if (y_ + h > height_) {
            newPage();
            drawRow(rows[0], true, headerHeight);
        }
        drawRow(rows[r], false, h);
    }
}

void PageWriter::picture(const std::function<void(QPainter&, const QRectF&)>& paint, double height) {
    // Must come before the rectangle is built, since it may reset y_.
    ensure(height);
    paint(painter_, QRectF(0, y_, width_, height));
    y_ += height;
}

void PageWriter::footer(const QString& text) {
    // The gap is not checked against the page; if it runs past the end, text() moves the line to a
    // new page.
    skip(8);
    this->text(text, page::font(page::kSmall));
}

namespace {

// The report as PDF bytes, on pages laid out as `layout` says.
QByteArray pdfBytes(const PaintReport& paint, const QPageLayout& layout, int resolution) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer's bytes are read.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("airduel"));
        pdf.setTitle(QCoreApplication::translate("airduel::HandoutReport", "Отчёт airduel"));
        // Layout and resolution are set before painting because PageWriter reads the page's size
        // and dpi once, when it is constructed.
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
    // The whole PDF is built in memory first, so if painting throws, the chosen file is not
    // touched.
    saveBytes(path, pdfBytes(paint, a4, 300));
    return path;
}

void printReportOn(QPrinter& printer, const PaintReport& paint) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Keeps the paper, margins and resolution set on the printer rather than the fixed A4 at
        // 300 dpi.
        saveBytes(printer.outputFileName(), pdfBytes(paint, printer.pageLayout(), printer.resolution()));
        return;
    }
    paint(printer);
    // A failure shows in the printer's state, so it is checked after painting and turned into an
    // exception for the caller.
    if (printer.printerState() == QPrinter::Error)
        throw std::runtime_error(QCoreApplication::translate("airduel::HandoutReport", "Не удалось напечатать отчёт: принтер сообщил об ошибке.")
                                     .toStdString());
}

void printReport(QWidget* parent, const PaintReport& paint) {
    QPrinter printer(QPrinter::HighResolution);
    // Starting values only: the dialog works on this same printer, so the user's choices there
    // replace them.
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
