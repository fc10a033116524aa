// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report a teacher hands out, laid out on A4 pages for a PDF file or a printer: the
// main window's last Calculate (inputs, seed, date, the 18 lines, the trials counted
// nowhere, every share's 95 % interval and the large chart), or a parameter study (its
// curve or map and a table of its points).

#include <QDateTime>
#include <QString>

#include <functional>

class QHBoxLayout;
class QPagedPaintDevice;
class QPushButton;
class QWidget;

namespace airduel {

class MainWindow;
class StudyWindow;

using PaintReport = std::function<void(QPagedPaintDevice&)>;

void paintRunReport(QPagedPaintDevice& device, const MainWindow& window, const QDateTime& made);
void paintStudyReport(QPagedPaintDevice& device, const StudyWindow& window, const QDateTime& made);

// Asks for a file name (starting at `suggested`) and writes the report there as PDF by the
// program's safe writer; the name chosen, empty when the user cancelled.
QString saveReportPdf(QWidget* parent, const QString& suggested, const PaintReport& paint);
// Opens the print dialog and prints the report unless the user cancels.
void printReport(QWidget* parent, const PaintReport& paint);

// Adds «Отчёт PDF…» and «Печать…» to a study window's row of save buttons.
struct StudyReportButtons {
    QPushButton* pdf;
    QPushButton* print;
};
StudyReportButtons addStudyReportButtons(StudyWindow* window, QHBoxLayout* row);

}  // namespace airduel
