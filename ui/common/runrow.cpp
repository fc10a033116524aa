// SPDX-License-Identifier: GPL-3.0-or-later
#include "runrow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "sim/random.h"

namespace airduel {

namespace {

// Lays out the controls of a long run in one row and switches them between idle and running.
// makeRunRow creates the labels, buttons and bar without captions, so setTexts has to follow
// before the row is shown and again when the language changes. The row connects no signals of its
// own: the window handles the clicks and calls setRunning.
QLabel* addField(QWidget* window, QHBoxLayout* row, QWidget* field) {
    auto* label = new QLabel(window);
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    row->addWidget(label);
    row->addWidget(field);
    return label;
}

}  // namespace

RunRow makeRunRow(QWidget* window, std::initializer_list<QWidget*> fields, const QString& startName) {
    RunRow r;
    // Created without a parent, so the caller has to place it in the window's layout.
    r.layout = new QHBoxLayout;
    // The captions are kept in field order, which setTexts relies on; the seed's label is stored
    // separately.
    for (QWidget* field : fields) r.captions << addField(window, r.layout, field);
    r.seed = new QLineEdit(QString::number(clockSeed()), window);
    r.seed->setObjectName(QStringLiteral("seed"));
    r.seedCaption = addField(window, r.layout, r.seed);
    r.start = new QPushButton(window);
    r.start->setObjectName(startName);
    // In a dialog, Enter then presses this button.
    r.start->setDefault(true);
    r.cancel = new QPushButton(window);
    r.cancel->setObjectName(QStringLiteral("cancelButton"));
    r.cancel->setEnabled(false);
    r.progress = new QProgressBar(window);
    r.progress->setObjectName(QStringLiteral("progress"));
    r.progress->setValue(0);
    r.layout->addWidget(r.start);
    r.layout->addWidget(r.cancel);
    r.layout->addWidget(r.progress, 1);
    return r;
}

void RunRow::setRunning(bool running) const {
    start->setEnabled(!running);
    cancel->setEnabled(running);
}

void RunRow::setTexts(std::initializer_list<QString> fieldCaptions, const QString& startCaption) const {
    qsizetype i = 0;
    for (const QString& text : fieldCaptions) {
        // Surplus texts are dropped, and labels without a text keep theirs: two texts for three
        // captions leave captions[2] unchanged.
        if (i < captions.size()) captions[i++]->setText(text);
    }
    seedCaption->setText(QCoreApplication::translate("airduel::RunRow", "Зерно:"));
    start->setText(startCaption);
    cancel->setText(QCoreApplication::translate("airduel::RunRow", "Отмена"));
}

}  // namespace airduel
