// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A filled rectangle with a one-pixel outline, for backgrounds, frames and legend squares.

#include <QColor>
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

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), outline_);
        p.fillRect(rect().adjusted(1, 1, -1, -1), fill_);
    }

private:
    QColor fill_;
    QColor outline_;
};

}  // namespace airduel
