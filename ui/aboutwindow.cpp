// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutwindow.h"

#include <QLabel>
#include <QPushButton>

#include "airduel/version.h"
#include "fonts.h"
#include "shape.h"

namespace airduel {

// Lays out a fixed-size dialog at pixel positions, with its Russian texts set as it is built. A
// backdrop is created first, then the labels and the close button on top of it. The version label
// at first shows the version alone; setSeed() later replaces its whole text with version and seed.
AboutWindow::AboutWindow(QWidget* parent) : InfoWindow(parent, QStringLiteral("О программе"), {389, 201}, QColor(240, 240, 240)) {
    setObjectName(QStringLiteral("Form3"));
    // Must come before the other children: Qt stacks later siblings above earlier ones, so a
    // backdrop created last would cover the texts.
    background = new Shape(this, QColor(240, 240, 240), Qt::black);
    background->setObjectName(QStringLiteral("Shape1"));
    background->setGeometry(rect());
    auto makeLabel = [this](const char* name, const QString& text, const QFont& font, const QRect& r, bool wrap) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setWordWrap(wrap);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Keeps the label from filling its own rectangle, so the backdrop shows through.
        l->setAttribute(Qt::WA_TranslucentBackground);
        // A rectangle with zero width or height gives only a position: {8, 179, 0, 0} puts the
        // label at (8, 179) in the size its text needs.
        if (r.isEmpty()) {
            l->adjustSize();
            l->move(r.topLeft());
        } else {
            l->setGeometry(r);
        }
        return l;
    };
    titleLabel = makeLabel("Label1", QStringLiteral("airduel: имитационная модель поединка батареи ПВО и штурмовика"),
                           fonts::arial(13, true), {8, 8, 273, 49}, true);
    modelNote = makeLabel("Label2",
                          QStringLiteral("Для наглядного изображения испытания была создана 3D модель с использование "
                                         "технологии OpenGL."),
                          fonts::arial(13, true), {8, 80, 291, 49}, true);
    purposeLabel = makeLabel("Label3", QStringLiteral("Учебная программа по исследованию операций"),
                             fonts::arial(11, false), {8, 179, 0, 0}, false);
    // palette() cannot be edited in place, so a copy is changed and set back; only the text colour
    // differs.
    QPalette blue = purposeLabel->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    purposeLabel->setPalette(blue);
    versionLabel = makeLabel("VersionLabel", QStringLiteral("Версия %1").arg(QString::fromLatin1(kVersion)),
                             fonts::arial(11, false), {8, 136, 290, 34}, true);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("SpeedButton1"));
    closeButton->setGeometry(304, 168, 74, 24);
    closeButton->setFont(fonts::tahoma(true));
    // Push buttons in a dialog are auto-default otherwise, and Enter would press this one.
    closeButton->setAutoDefault(false);
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void AboutWindow::setSeed(std::uint64_t seed) {
    // The first arg() fills %1 and the second %2. Writing the text anew means a repeated call
    // replaces the old seed.
    versionLabel->setText(QStringLiteral("Версия %1\nЗерно генератора случайных чисел: %2")
                              .arg(QString::fromLatin1(kVersion))
                              .arg(seed));
}

}  // namespace airduel
