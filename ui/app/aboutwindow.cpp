// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutwindow.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "airduel/version.h"
#include "ui/common/fonts.h"
#include "ui/common/shape.h"

namespace airduel {

// Builds the widgets once without any text, then leaves every wording to retranslate(). That
// method runs at the end of construction, after setSeed() and on a language change, and reads the
// stored seed each time, so the seed survives a switch of language. Positions and fonts stay as
// set here.
AboutWindow::AboutWindow(QWidget* parent) : InfoWindow(parent, QString(), {389, 201}, QColor(240, 240, 240)) {
    setObjectName(QStringLiteral("Form3"));
    // Created first so that it lies under the labels and the button, which Qt stacks in order of
    // creation.
    background = new Shape(this, QColor(240, 240, 240), Qt::black);
    background->setObjectName(QStringLiteral("Shape1"));
    background->setGeometry(rect());
    // Texts are set by retranslate(); a label without a size takes its text's.
    auto makeLabel = [this](const char* name, const QFont& font, const QRect& r, bool wrap) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setWordWrap(wrap);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setAttribute(Qt::WA_TranslucentBackground);
        if (r.isEmpty()) {
            l->move(r.topLeft());
        } else {
            l->setGeometry(r);
        }
        return l;
    };
    titleLabel = makeLabel("Label1", fonts::arial(13, true), {8, 8, 273, 49}, true);
    modelNote = makeLabel("Label2", fonts::arial(13, true), {8, 80, 291, 49}, true);
    purposeLabel = makeLabel("Label3", fonts::arial(11, false), {8, 179, 0, 0}, false);
    // A changed copy of the label's palette, so only its text colour differs from the window's.
    QPalette blue = purposeLabel->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    purposeLabel->setPalette(blue);
    // Three lines high: a 20-digit seed wraps onto a line of its own.
    versionLabel = makeLabel("VersionLabel", fonts::arial(11, false), {8, 136, 290, 40}, true);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("SpeedButton1"));
    closeButton->setGeometry(304, 168, 74, 24);
    closeButton->setFont(fonts::tahoma(true));
    // Enter would otherwise press the button, as push buttons in a dialog are auto-default.
    closeButton->setAutoDefault(false);
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Has to come last: it writes to every label and to the button, so all of them must exist.
    retranslate();
}

void AboutWindow::setSeed(std::uint64_t seed) {
    seed_ = seed;
    retranslate();
}

void AboutWindow::retranslate() {
    setWindowTitle(tr("О программе"));
    titleLabel->setText(tr("airduel: имитационная модель поединка батареи ПВО и штурмовика"));
    modelNote->setText(tr("Для наглядного изображения испытания была создана 3D модель с использование "
                          "технологии OpenGL."));
    purposeLabel->setText(tr("Учебная программа по исследованию операций"));
    // This label was created with an empty rectangle and does not wrap, so its size has to follow
    // each new text, or a longer translation would be cut off.
    purposeLabel->adjustSize();
    const QString version = QString::fromLatin1(kVersion);
    // Tests whether a seed was set, not its value, so seed 0 is shown too. The version fills %1
    // and the seed %2.
    versionLabel->setText(seed_ ? tr("Версия %1\nЗерно генератора случайных чисел: %2").arg(version).arg(*seed_)
                                : tr("Версия %1").arg(version));
    closeButton->setText(tr("Закрыть"));
}

void AboutWindow::changeEvent(QEvent* event) {
    InfoWindow::changeEvent(event);
    // Qt sends this event when a translator is installed or removed; other changes leave the texts
    // alone.
    if (event->type() == QEvent::LanguageChange) retranslate();
}

}  // namespace airduel
