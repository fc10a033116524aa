// SPDX-License-Identifier: GPL-3.0-or-later
#include "runrow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "sim/random.h"

namespace airduel {

namespace {

// Builds the row of controls for a long run and switches it between idle and running. addField
// puts a label before each field and names it after the field, so a field needs its object name
// before it is added. makeRunRow starts in the idle state, which setRunning(false) restores.
void addField(QWidget* window, QHBoxLayout* row, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, window);
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    row->addWidget(label);
    row->addWidget(field);
}

}  // namespace

RunRow makeRunRow(QWidget* window, std::initializer_list<std::pair<QString, QWidget*>> fields,
                  const QString& startCaption, const QString& startName) {
    RunRow r;
    // Made without a parent: the caller has to install it in the window's layout.
    r.layout = new QHBoxLayout;
    for (const auto& [caption, field] : fields) addField(window, r.layout, caption, field);
    r.seed = new QLineEdit(QString::number(clockSeed()), window);
    // Set before addField, which derives the label's name "seedLabel" from it.
    r.seed->setObjectName(QStringLiteral("seed"));
    addField(window, r.layout, QStringLiteral("Зерно:"), r.seed);
    r.start = new QPushButton(startCaption, window);
    r.start->setObjectName(startName);
    r.start->setDefault(true);
    r.cancel = new QPushButton(QStringLiteral("Отмена"), window);
    r.cancel->setObjectName(QStringLiteral("cancelButton"));
    r.cancel->setEnabled(false);
    r.progress = new QProgressBar(window);
    r.progress->setObjectName(QStringLiteral("progress"));
    r.progress->setValue(0);
    r.layout->addWidget(r.start);
    r.layout->addWidget(r.cancel);
    // The stretch of 1 gives the progress bar the row's spare width; the buttons keep their own.
    r.layout->addWidget(r.progress, 1);
    return r;
}

void RunRow::setRunning(bool running) const {
    start->setEnabled(!running);
    cancel->setEnabled(running);
}

}  // namespace airduel
