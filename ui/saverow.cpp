// SPDX-License-Identifier: GPL-3.0-or-later
#include "saverow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "qtshared/errorbox.h"

namespace airduel {

namespace {

// Builds a row with a status text and three save buttons, for PNG, SVG and CSV. makeSaveRow hands
// each button its dialog texts, a suggested name made of the stem and the extension, and the
// callback that does the writing. A click asks for a path and passes it to that callback. The
// buttons start disabled and are switched together by setSaveable.
QPushButton* saveButton(QWidget* window, const char* name, const QString& caption, const QString& title,
                        const QString& filter, const QString& suggested, SaveTo save) {
    auto* b = new QPushButton(caption, window);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(false);
    // Captured by value, since the parameters are gone by the time of a click; the inner lambda
    // refers to these copies.
    QObject::connect(b, &QPushButton::clicked, window, [=] {
        guarded([&] {
            const QString path = QFileDialog::getSaveFileName(window, title, suggested, filter);
            // An empty path means the dialog was cancelled, so the callback isn't called.
            if (!path.isEmpty()) save(path);
        });
    });
    return b;
}

}  // namespace

SaveRow makeSaveRow(QWidget* window, const QString& stem, SaveTo png, SaveTo svg, SaveTo csv) {
    const QString chart = QStringLiteral("Сохранить график");
    SaveRow r;
    r.png = saveButton(window, "pngButton", QStringLiteral("Сохранить PNG…"), chart,
                       QStringLiteral("Изображение PNG (*.png)"), stem + QStringLiteral(".png"), std::move(png));
    r.svg = saveButton(window, "svgButton", QStringLiteral("Сохранить SVG…"), chart, QStringLiteral("Рисунок SVG (*.svg)"),
                       stem + QStringLiteral(".svg"), std::move(svg));
    r.csv = saveButton(window, "csvButton", QStringLiteral("Сохранить CSV…"), QStringLiteral("Сохранить данные"),
                       QStringLiteral("Таблица CSV (*.csv)"), stem + QStringLiteral(".csv"), std::move(csv));
    r.status = new QLabel(window);
    r.status->setObjectName(QStringLiteral("status"));
    r.status->setWordWrap(true);
    r.layout = new QHBoxLayout;
    // The status takes the spare width, which keeps the buttons at the row's end.
    r.layout->addWidget(r.status, 1);
    for (QPushButton* b : {r.png, r.svg, r.csv}) r.layout->addWidget(b);
    return r;
}

void SaveRow::setSaveable(bool saveable) const {
    for (QPushButton* b : {png, svg, csv}) b->setEnabled(saveable);
}

}  // namespace airduel
