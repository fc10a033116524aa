// SPDX-License-Identifier: GPL-3.0-or-later
#include "taskwindow.h"

#include <QPlainTextEdit>

#include "fonts.h"
#include "shape.h"

namespace airduel {

// Shows a fixed text in a small white window where it can be read, selected and scrolled but not
// edited. The constructor lays a bordered background under a text field and fills the field once
// from taskLines, which builds its list on the first call and returns the same list from then on.
const QStringList& TaskWindow::taskLines() {
    static const QStringList lines = {
        QStringLiteral("     Реализация модели отражения воздушной атаки ракетной батареи ПВО."),
        QStringLiteral("     Средства противовоздушной обороны (ПВО) предназначены для"),
        QStringLiteral("защиты войск и важных объектов от ударов с воздуха. Особую"),
        QStringLiteral("опасность представляют самолеты, действующие на малых и предельно"),
        QStringLiteral("малых высотах: их поздно обнаруживают радиолокационные"),
        QStringLiteral("станции, они быстро выходят из зоны обзора и оставляют обороне"),
        QStringLiteral("считанные секунды на принятие решения. Поэтому в системе ПВО"),
        QStringLiteral("есть зенитные ракетные комплексы малой дальности,"),
        QStringLiteral("способные поражать низколетящие цели. Цель обороняющейся"),
        QStringLiteral("стороны состоит не только в том, чтобы сбить как можно больше"),
        QStringLiteral("самолетов, но и в том, чтобы сделать любое нападение как можно"),
        QStringLiteral("более дорогим для противника: каждая атака должна стоить ему"),
        QStringLiteral("потерь в самолетах, летчиках и боеприпасах, несоразмерных с"),
        QStringLiteral("ожидаемым результатом. Тогда противник вынужден отказываться"),
        QStringLiteral("от части ударов или тратить на них значительно больше сил."),
        QStringLiteral("     Однако и сами зенитные ракетные батареи становятся для"),
        QStringLiteral("нападающего первыми целями: пока они не подавлены, остальные"),
        QStringLiteral("объекты прикрыты. Атакующий самолет стремится поразить батарею"),
        QStringLiteral("своими ракетами с большой дальности, не входя в зону ее огня"),
        QStringLiteral("или находясь в ней как можно меньше времени. Полет на малой"),
        QStringLiteral("высоте скрывает его от радиолокаторов, а пуск ракет с дальней"),
        QStringLiteral("границы досягаемости сокращает время, в течение которого"),
        QStringLiteral("батарея может вести по нему огонь. В таком поединке"),
        QStringLiteral("преимущество получает нападающий, и задача модели состоит в"),
        QStringLiteral("том, чтобы оценить вероятности исходов боя при заданных"),
        QStringLiteral("характеристиках самолета и зенитной ракетной установки."),
    };
    return lines;
}

// The two children have fixed places inside the 456 by 295 window. The text field starts at 8, 8
// and is 441 by 281, which leaves 7 pixels at the right and 6 at the bottom, so the background's
// border stays in sight. Another window size needs another field size.
TaskWindow::TaskWindow(QWidget* parent) : InfoWindow(parent, QStringLiteral("Задание на выполнение КП"), {456, 295}, Qt::white) {
    setObjectName(QStringLiteral("Form2"));
    background = new Shape(this, Qt::white, Qt::black);
    // Created before the text field, because a later sibling lies on top of an earlier one.
    background->setObjectName(QStringLiteral("Shape1"));
    background->setGeometry(rect());
    taskText = new QPlainTextEdit(this);
    taskText->setObjectName(QStringLiteral("Memo1"));
    taskText->setGeometry(8, 8, 441, 281);
    taskText->setFrameShape(QFrame::NoFrame);
    taskText->setFont(fonts::tahoma(false));
    taskText->setReadOnly(true);
    // Must come after setReadOnly, which sets interaction flags of its own and would replace
    // these.
    taskText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    taskText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    taskText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Long lines wrap at the field's width, since with the horizontal bar off their ends could not
    // be reached.
    taskText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette pal = taskText->palette();
    pal.setColor(QPalette::Base, Qt::white);
    taskText->setPalette(pal);
    // The join puts breaks between the lines only; the one added here ends the last line as well.
    taskText->setPlainText(taskLines().join(u'\n') + u'\n');
    taskText->setAccessibleName(windowTitle());
    taskText->setFocus();
}

}  // namespace airduel
