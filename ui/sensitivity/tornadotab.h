// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sensitivity window's tab «Торнадо»: each input moved down and up by r percent of its
// value or by one step d, worked out off the window's thread as soon as asked (fifteen
// evaluations: milliseconds for most inputs), drawn as rows of bars with the sentence under
// them.

#include <QWidget>

#include <optional>

#include "sensitivity/tornado.h"
#include "sensitivitysettings.h"

class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace airduel {

class BackgroundJob;
class BarRowsView;

class TornadoTab : public QWidget {
    Q_OBJECT

public:
    explicit TornadoTab(const SensitivitySettings& saved, QWidget* parent = nullptr);
    ~TornadoTab() override;

    // The question on `base` for `measure` with the change chosen here.
    TornadoSettings settings(const Scenario& base, Measure measure, std::int32_t trials) const;
    // Puts the change chosen here into `s`.
    void keep(SensitivitySettings& s) const;
    // Works out `settings`; the tornado on show goes at once, the new one comes when ready.
    void run(const TornadoSettings& settings);
    const std::optional<Tornado>& tornado() const { return tornado_; }
    bool busy() const;
    QString sentence() const;
    BarRowsView* view() const { return view_; }
    void retranslate();

signals:
    void changed();  // r, d or which of them
    void shown();    // a new tornado is on show

private:
    void draw();

    QRadioButton *byPercent, *byStep;
    QDoubleSpinBox* percent;
    QSpinBox* step;
    BarRowsView* view_;
    QLabel* sentence_;
    BackgroundJob* job_;
    std::optional<Tornado> tornado_;
};

}  // namespace airduel
