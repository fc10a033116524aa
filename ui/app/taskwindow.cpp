// SPDX-License-Identifier: GPL-3.0-or-later
#include "taskwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "ui/common/fonts.h"
#include "ui/common/shape.h"

namespace airduel {

namespace {

// The paragraphs, broken into lines as the Russian text always was; a translation wraps at
// the window's width instead.
constexpr const char* kParagraphs[] = {
    QT_TRANSLATE_NOOP("airduel::TaskWindow",
                      "     Реализация модели отражения воздушной атаки ракетной батареи ПВО."),
    //: The line breaks keep the Russian layout; a translation needs none, the text wraps at the window's width.
    QT_TRANSLATE_NOOP("airduel::TaskWindow",
                      "     Средства противовоздушной обороны (ПВО) предназначены для\n"
                      "защиты войск и важных объектов от ударов с воздуха. Особую\n"
                      "опасность представляют самолеты, действующие на малых и предельно\n"
                      "малых высотах: их поздно обнаруживают радиолокационные\n"
                      "станции, они быстро выходят из зоны обзора и оставляют обороне\n"
                      "считанные секунды на принятие решения. Поэтому в системе ПВО\n"
                      "есть зенитные ракетные комплексы малой дальности,\n"
                      "способные поражать низколетящие цели. Цель обороняющейся\n"
                      "стороны состоит не только в том, чтобы сбить как можно больше\n"
                      "самолетов, но и в том, чтобы сделать любое нападение как можно\n"
                      "более дорогим для противника: каждая атака должна стоить ему\n"
                      "потерь в самолетах, летчиках и боеприпасах, несоразмерных с\n"
                      "ожидаемым результатом. Тогда противник вынужден отказываться\n"
                      "от части ударов или тратить на них значительно больше сил."),
    //: The line breaks keep the Russian layout; a translation needs none, the text wraps at the window's width.
    QT_TRANSLATE_NOOP("airduel::TaskWindow",
                      "     Однако и сами зенитные ракетные батареи становятся для\n"
                      "нападающего первыми целями: пока они не подавлены, остальные\n"
                      "объекты прикрыты. Атакующий самолет стремится поразить батарею\n"
                      "своими ракетами с большой дальности, не входя в зону ее огня\n"
                      "или находясь в ней как можно меньше времени. Полет на малой\n"
                      "высоте скрывает его от радиолокаторов, а пуск ракет с дальней\n"
                      "границы досягаемости сокращает время, в течение которого\n"
                      "батарея может вести по нему огонь. В таком поединке\n"
                      "преимущество получает нападающий, и задача модели состоит в\n"
                      "том, чтобы оценить вероятности исходов боя при заданных\n"
                      "характеристиках самолета и зенитной ракетной установки."),
};

}  // namespace

// The Russian source text line by line, whatever language is shown: 1 + 14 + 11 = 26 lines. The
// list is built on the first call and kept until the program ends, so the returned reference stays
// valid.
const QStringList& TaskWindow::taskLines() {
    static const QStringList lines = [] {
        QStringList all;
        // A paragraph's own line breaks become list entries; the leading spaces of its first line
        // are kept.
        for (const char* paragraph : kParagraphs) all << QString::fromUtf8(paragraph).split(u'\n');
        return all;
    }();
    return lines;
}

// The text in the current language, built anew on each call because the installed translator may
// have changed since the last one.
QString TaskWindow::shownText() {
    QStringList paragraphs;
    // The context must be the same string as in the QT_TRANSLATE_NOOP marks, or the lookup finds
    // nothing. When there is no translation, Qt returns the Russian source.
    for (const char* paragraph : kParagraphs) paragraphs << QCoreApplication::translate("airduel::TaskWindow", paragraph);
    // The closing newline leaves an empty last line and also means the result is never empty.
    return paragraphs.join(u'\n') + u'\n';
}

TaskWindow::TaskWindow(QWidget* parent) : InfoWindow(parent, QString(), {456, 295}, Qt::white) {
    setObjectName(QStringLiteral("Form2"));
    // The frame is the first child, so the text field created after it lies on top, inset by 8
    // pixels at the left and top to leave the border visible.
    background = new Shape(this, Qt::white, Qt::black);
    background->setObjectName(QStringLiteral("Shape1"));
    background->setGeometry(rect());
    taskText = new QPlainTextEdit(this);
    taskText->setObjectName(QStringLiteral("Memo1"));
    taskText->setGeometry(8, 8, 441, 281);
    taskText->setFrameShape(QFrame::NoFrame);
    taskText->setFont(fonts::tahoma(false));
    taskText->setReadOnly(true);
    // Comes after setReadOnly(), which sets interaction flags of its own and would drop the
    // keyboard selection.
    taskText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A bar that is always there keeps the width for the text constant, so lines wrap at the same
    // place whatever the length.
    taskText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    taskText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    taskText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette pal = taskText->palette();
    // Base is the colour a text field fills itself with; white makes it merge with the sheet
    // behind it.
    pal.setColor(QPalette::Base, Qt::white);
    taskText->setPalette(pal);
    // Needs taskText to exist, and fills in the title and text before the window is first shown.
    retranslate();
    taskText->setFocus();
}

// Sets the title and text in the current language, from the constructor and again on each language
// change.
void TaskWindow::retranslate() {
    setWindowTitle(tr("Задание на выполнение КП"));
    // Read back from the window, so a screen reader announces the field by the same translated
    // title.
    taskText->setAccessibleName(windowTitle());
    const QString text = shownText();
    // An unchanged text is left in place, since setting it again would lose the reader's selection
    // and scroll position. On the first call shown_ is empty and the text is not, so it is always
    // set.
    if (text == shown_) return;
    shown_ = text;
    // Near the same place in the other language's text.
    QScrollBar* bar = taskText->verticalScrollBar();
    // Taken before the text is replaced, which resets the bar. The cast avoids integer division,
    // and a maximum of 0, when nothing can scroll, counts as the top.
    const double at = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0;
    taskText->setPlainText(text);
    // maximum() now belongs to the new text: at 30 of 120 the share is 0.25, and a new maximum of
    // 100 gives 25.
    bar->setValue(qRound(at * bar->maximum()));
}

void TaskWindow::changeEvent(QEvent* event) {
    InfoWindow::changeEvent(event);
    // Qt sends this event when the installed translators change, so an open window switches
    // language without being rebuilt.
    if (event->type() == QEvent::LanguageChange) retranslate();
}

}  // namespace airduel
