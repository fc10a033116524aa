// SPDX-License-Identifier: GPL-3.0-or-later
#include "uncountedline.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolTip>

#include "report/uncounted.h"
#include "ui/common/fonts.h"
#include "ui/common/numbertext.h"

namespace airduel {

UncountedLine::UncountedLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UncountedBar"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("UncountedLine"));
    text_->setFont(fonts::tahoma(false));
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    why_ = new QLabel(this);
    why_->setObjectName(QStringLiteral("UncountedWhy"));
    why_->setFont(fonts::tahoma(false));
    why_->setTextFormat(Qt::RichText);
    why_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    retranslate();
    why_->hide();
    // A click shows the same words at once, for a user who does not wait for the tooltip.
    connect(why_, &QLabel::linkActivated, this,
            [this] { QToolTip::showText(why_->mapToGlobal(QPoint(0, 0)), why_->toolTip(), why_); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    layout->addWidget(text_);
    layout->addWidget(why_);
    layout->addStretch(1);
}

void UncountedLine::retranslate() {
    // The link's colour is named: a label takes it from the application's palette, which a
    // dark theme makes unreadable on the window's silver.
    why_->setText(QStringLiteral("<a href=\"why\" style=\"color: #0000c0;\">%1</a>")
                      .arg(QCoreApplication::translate("airduel::UncountedLine", "Почему?").toHtmlEscaped()));
    const QString reason = QString::fromStdString(uncountedReason());
    // The tooltip wraps: a rich text tooltip breaks lines, a plain one does not.
    why_->setToolTip(QStringLiteral("<p>%1</p>").arg(reason.toHtmlEscaped()));
    why_->setAccessibleDescription(reason);
}

void UncountedLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void UncountedLine::setRun(const std::vector<SeriesTally>& series) {
    std::vector<FinishedSeries> finished;
    for (const SeriesTally& s : series) finished.push_back({s.trials, s.tally});
    text_->setText(QString::fromStdString(uncountedLine(finished, readingDecimal())));
    why_->setVisible(!finished.empty());
}

}  // namespace airduel
