/*
 * Builds two dialogs on pixel coordinates, without layouts. The base constructor settles frame,
 * size and font before a derived one runs, so a derived constructor can take rect() as the final
 * client area and cover it with its Shape. Child widgets are parented to the dialog, which deletes
 * them with itself. Nothing is rebuilt when a dialog opens again: only the position is worked out
 * anew at each show, while text, selection and scroll state stay as the user left them.
 */
#include "infowindows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "fonts.h"
#include "shape.h"

namespace airduel {

InfoWindow::InfoWindow(QWidget* parent, const QString& caption, QSize clientSize) : QDialog(parent) {
    setWindowTitle(caption);
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again or the window
    // would lose its dialog type. The last flag acts on Windows alone; elsewhere setFixedSize is
    // what stops resizing.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    setFont(fonts::windowDefault());
}

void InfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // move() takes the top-left corner, hence the subtraction of the window's own middle. On a
    // free area of 1920 x 1040 at the origin a 456 x 295 window goes to (959 - 227, 519 - 147) =
    // (732, 372). The free area leaves out task bars, and without a screen the position stays as
    // it was.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// The list is built at the first call and lives until the program ends, so the reference stays
// valid. The entries hold no line breaks of their own; leading spaces mark a new paragraph.
const QStringList& TForm2::taskLines() {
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

TForm2::TForm2(QWidget* parent) : InfoWindow(parent, QStringLiteral("Задание на выполнение КП"), {456, 295}) {
    setObjectName(QStringLiteral("Form2"));
    // Created before the text box because later siblings are stacked above earlier ones; in the
    // other order the shape would cover the text.
    Shape1 = new Shape(this, Qt::white, Qt::black);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(rect());
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 441, 281);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(fonts::tahoma(false));
    Memo1->setReadOnly(true);
    // Must follow setReadOnly, which resets these flags to mouse selection alone. The keyboard
    // flag lets the text be selected and copied without a mouse.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar switched off, wrapping is what keeps a line wider than the box
    // readable.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(pal);
    // join() puts breaks only between entries, so the last one needs its own: two entries get one
    // break from join() and one from the addition.
    Memo1->setPlainText(taskLines().join(u'\n') + u'\n');
    Memo1->setAccessibleName(windowTitle());
    // The dialog is still hidden here; the box is remembered as its focus widget and gets the keys
    // once the window is shown.
    Memo1->setFocus();
}

TForm3::TForm3(QWidget* parent) : InfoWindow(parent, QStringLiteral("О программе"), {389, 201}) {
    setObjectName(QStringLiteral("Form3"));
    Shape1 = new Shape(this, QColor(240, 240, 240), Qt::black);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(rect());
    auto makeLabel = [this](const char* name, const QString& text, const QFont& font, const QRect& r, bool wrap) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setWordWrap(wrap);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setAttribute(Qt::WA_TranslucentBackground);
        // An empty rectangle gives only the position, and the label then takes the size of its
        // text. The font has to be set by now, since adjustSize() measures with it.
        if (r.isEmpty()) {
            l->adjustSize();
            l->move(r.topLeft());
        } else {
            l->setGeometry(r);
        }
        return l;
    };
    Label1 = makeLabel("Label1", QStringLiteral("airduel: имитационная модель поединка батареи ПВО и штурмовика"),
                       fonts::arial(13, true), {8, 8, 273, 49}, true);
    Label2 = makeLabel("Label2",
                       QStringLiteral("Для наглядного изображения испытания была создана 3D модель с использование "
                                      "технологии OpenGL."),
                       fonts::arial(13, true), {8, 80, 291, 49}, true);
    Label3 = makeLabel("Label3", QStringLiteral("Учебная программа по исследованию операций"), fonts::arial(11, false),
                       {8, 179, 0, 0}, false);
    QPalette blue = Label3->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label3->setPalette(blue);
    SpeedButton1 = new QPushButton(QStringLiteral("Закрыть"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(304, 168, 74, 24);
    SpeedButton1->setFont(fonts::tahoma(true));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would press it.
    // Together with the missing focus this leaves it to the mouse; Esc still closes the dialog
    // through QDialog.
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

// close() only hides the window, as WA_DeleteOnClose is not set, so the same object can be shown
// again.
void TForm3::SpeedButton1Click() { close(); }

}  // namespace airduel
