// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A filled rectangle with a one-pixel outline, for backgrounds, frames and legend squares.

#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace airduel {

class Shape : public QWidget {
public:
    Shape(QWidget* parent, const QColor& fill, const QColor& outline) : QWidget(parent), fill_(fill), outline_(outline) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    QColor fill() const { return fill_; }
    QColor outline() const { return outline_; }
    // While `field` has the keyboard focus, a thicker outline in the focus colour: a field
    // with its own frame turned off shows its focus through the shape around it.
    void frameFocusOf(QWidget* field) {
        field_ = field;
        field->installEventFilter(this);
    }
    static QColor focusColour() { return QColor(0, 96, 192); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool focused = field_ && field_->hasFocus();
        const int width = focused ? 2 : 1;
        p.fillRect(rect(), focused ? focusColour() : outline_);
        p.fillRect(rect().adjusted(width, width, -width, -width), fill_);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
        return QWidget::eventFilter(watched, event);
    }

private:
    QColor fill_;
    QColor outline_;
    QWidget* field_ = nullptr;
};

}  // namespace airduel
