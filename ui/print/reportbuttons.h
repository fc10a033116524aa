// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Отчёт PDF…» and «Печать…» at the end of a window's save row: the window's pages to hand
// out saved as PDF or printed, a failure shown in the error box.

#include <QString>

#include "pagewriter.h"

class QBoxLayout;
class QPushButton;
class QWidget;

namespace airduel {

struct ReportButtons {
    QPushButton* report = nullptr;  // "reportButton"
    QPushButton* print = nullptr;   // "printButton"

    void setEnabled(bool enabled) const;
    // The captions in the current language.
    void retranslate() const;
};

// Off until there is something to report; the PDF dialog suggests `suggested`.
ReportButtons addReportButtons(QWidget* window, QBoxLayout* row, const QString& suggested, PaintReport paint);

}  // namespace airduel
