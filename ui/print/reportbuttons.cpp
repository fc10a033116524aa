// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportbuttons.h"

#include <QBoxLayout>
#include <QPushButton>

#include "qtshared/errorbox.h"

namespace airduel {

// Makes the PDF and print buttons at the end of a window's row and wires their clicks to the
// report functions. addReportButtons sets the captions through retranslate, which can be called
// again for another language, and leaves both buttons disabled until setEnabled(true).
void ReportButtons::setEnabled(bool enabled) const {
    report->setEnabled(enabled);
    print->setEnabled(enabled);
}

void ReportButtons::retranslate() const {
    report->setText(HandoutReport::tr("Отчёт PDF…"));
    print->setText(HandoutReport::tr("Печать…"));
}

ReportButtons addReportButtons(QWidget* window, QBoxLayout* row, const QString& suggested, PaintReport paint) {
    ReportButtons b{new QPushButton(window), new QPushButton(window)};
    b.report->setObjectName(QStringLiteral("reportButton"));
    b.print->setObjectName(QStringLiteral("printButton"));
    for (QPushButton* button : {b.report, b.print}) {
        button->setEnabled(false);
        row->addWidget(button);
    }
    // The outer lambda holds copies, because a click comes after this function has returned. With
    // window as the context, the connection ends when the window is destroyed.
    QObject::connect(b.report, &QPushButton::clicked, window,
                     [window, suggested, paint] { guarded([&] { saveReportPdf(window, suggested, paint); }); });
    QObject::connect(b.print, &QPushButton::clicked, window, [window, paint] { guarded([&] { printReport(window, paint); }); });
    b.retranslate();
    return b;
}

}  // namespace airduel
