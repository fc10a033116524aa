// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages a teacher hands out, laid out on A4 for a PDF file or a printer: a writer that
// puts paragraphs, tables and pictures down the page, the report's fonts and date, and the
// two ways out (a PDF saved by the program's safe writer, or the print dialog). What goes on
// the pages is the business of each window's own report page.

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace airduel {

using PaintReport = std::function<void(QPagedPaintDevice&)>;

// The reports' own texts, in the language chosen when they are painted.
struct HandoutReport {
    Q_DECLARE_TR_FUNCTIONS(airduel::HandoutReport)
};

// Asks for a file name (starting at `suggested`) and writes the report there as PDF by the
// program's safe writer; the name chosen, empty when the user cancelled.
QString saveReportPdf(QWidget* parent, const QString& suggested, const PaintReport& paint);
// Opens the print dialog and prints the report unless the user cancels.
void printReport(QWidget* parent, const PaintReport& paint);
// Prints the report on a printer set up by the dialog. Printing to a PDF file writes it as
// saveReportPdf does, so that a failure is reported and an existing file stays whole; a
// printer that fails is reported too.
void printReportOn(QPrinter& printer, const PaintReport& paint);

namespace page {

// The page is laid out in points (1/72 inch) whatever the device's resolution; fonts are
// sized in the same units, through the painter's scale.
inline constexpr int kBody = 9;
inline constexpr int kSmall = 8;
inline constexpr int kHeading = 11;
inline constexpr int kTitle = 15;

QFont font(int size, bool bold = false);
// When the report was made, in the chosen language; in English a date no reader can take
// for another: 2026-12-16 14:05.
QString dateText(const QDateTime& made);

}  // namespace page

// Writes down the page, line after line, and starts a new page where the next block would
// not fit.
class PageWriter {
public:
    explicit PageWriter(QPagedPaintDevice& device);

    QPainter& painter() { return painter_; }
    double width() const { return width_; }
    double left() const { return height_ - y_; }  // room left on this page
    double y() const { return y_; }

    void newPage();
    void ensure(double height);
    void skip(double height) { y_ += height; }

    // A paragraph wrapped to the page's width (or a narrower column at `x`).
    void text(const QString& text, const QFont& f, double x = 0, double width = -1);
    // Rows of cells; the first row is the header, repeated on every page the table runs
    // onto. Columns listed in `textColumns` are aligned left, the others (figures) right.
    // Each column is as wide as the texts it holds, the spare room shared out across the
    // page; where the page is too narrow, headers and text columns wrap between words, and
    // where that is not enough the whole table is set smaller. No text is ever cut.
    void table(const std::vector<QStringList>& rows, int size, const std::vector<int>& textColumns = {0});
    // A drawing scaled to the page's width and `height` points, as vectors where it paints so.
    void picture(const std::function<void(QPainter&, const QRectF&)>& paint, double height);
    // The closing line in small print.
    void footer(const QString& text);

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    double width_ = 0;
    double height_ = 0;
    double y_ = 0;
};

}  // namespace airduel
