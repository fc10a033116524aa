// SPDX-License-Identifier: GPL-3.0-or-later
#include "saverow.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "qtshared/errorbox.h"

namespace airduel {

namespace {

// Builds a status label and three save buttons, each tied to a callback from the window. A click
// asks for a path and passes it to that callback inside guarded. The window switches the buttons
// on with setSaveable when it has something to save, and calls retranslate after a change of
// language.
QString translate(const char* text) { return QCoreApplication::translate("airduel::SaveRow", text); }

// The macro only marks the text for the translation tools; the lookup happens in translate, whose
// context must match the one named here.
const char* const kChartTitle = QT_TRANSLATE_NOOP("airduel::SaveRow", "Сохранить график");

// The dialog's title and filter are looked up as it opens, in the language then chosen.
QPushButton* saveButton(QWidget* window, const char* name, const char* title, const char* filter,
                        const QString& suggested, SaveTo save) {
    auto* b = new QPushButton(window);
    b->setObjectName(QString::fromLatin1(name));
    // Stays off until setSaveable(true).
    b->setEnabled(false);
    // The lambda outlives this call, so it copies the callback and the suggested name. Title and
    // filter are copied as bare pointers and must point to text that lasts, such as literals. With
    // window as the context object, the connection ends when the window is destroyed.
    QObject::connect(b, &QPushButton::clicked, window, [=] {
        guarded([&] {
            const QString path = QFileDialog::getSaveFileName(window, translate(title), suggested, translate(filter));
            // The path is empty when the user cancels the dialog, and nothing is saved then.
            if (!path.isEmpty()) save(path);
        });
    });
    return b;
}

}  // namespace

SaveRow makeSaveRow(QWidget* window, const QString& stem, SaveTo png, SaveTo svg, SaveTo csv) {
    SaveRow r;
    r.png = saveButton(window, "pngButton", kChartTitle, QT_TRANSLATE_NOOP("airduel::SaveRow", "Изображение PNG (*.png)"),
                       stem + QStringLiteral(".png"), std::move(png));
    r.svg = saveButton(window, "svgButton", kChartTitle, QT_TRANSLATE_NOOP("airduel::SaveRow", "Рисунок SVG (*.svg)"),
                       stem + QStringLiteral(".svg"), std::move(svg));
    r.csv = saveButton(window, "csvButton", QT_TRANSLATE_NOOP("airduel::SaveRow", "Сохранить данные"),
                       QT_TRANSLATE_NOOP("airduel::SaveRow", "Таблица CSV (*.csv)"), stem + QStringLiteral(".csv"),
                       std::move(csv));
    r.status = new QLabel(window);
    r.status->setObjectName(QStringLiteral("status"));
    r.status->setWordWrap(true);
    r.layout = new QHBoxLayout;
    // The stretch gives the status text the spare width and keeps the buttons at the right in a
    // left-to-right layout.
    r.layout->addWidget(r.status, 1);
    for (QPushButton* b : {r.png, r.svg, r.csv}) r.layout->addWidget(b);
    // The buttons were created without text, so this gives them their first captions.
    r.retranslate();
    return r;
}

void SaveRow::setSaveable(bool saveable) const {
    for (QPushButton* b : {png, svg, csv}) b->setEnabled(saveable);
}

void SaveRow::retranslate() const {
    png->setText(QCoreApplication::translate("airduel::SaveRow", "Сохранить PNG…"));
    svg->setText(QCoreApplication::translate("airduel::SaveRow", "Сохранить SVG…"));
    csv->setText(QCoreApplication::translate("airduel::SaveRow", "Сохранить CSV…"));
}

}  // namespace airduel
