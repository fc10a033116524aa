// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D scene of the replay (Qt Data Visualization), or a short notice in its place where
// this session has no OpenGL (the 3D graphs crash without it).

#include <QColor>
#include <QList>
#include <QWidget>

#include "timeline.h"

class QLabel;
class Q3DScatter;
class QScatter3DSeries;
class QCustom3DLabel;

namespace airduel::panorama {

namespace colours {
inline const QColor kBattery(0, 140, 0);
inline const QColor kBatteryTrail(120, 200, 120);
inline const QColor kAircraft(200, 30, 30);
inline const QColor kAircraftTrail(240, 150, 150);
inline const QColor kPath(110, 110, 110);
inline const QColor kDestroyed(40, 40, 40);
inline const QColor kHit(255, 190, 0);
}  // namespace colours

class ReplayView : public QWidget {
    Q_OBJECT
public:
    explicit ReplayView(QWidget* parent = nullptr);

    // Null without OpenGL; the notice is shown instead.
    Q3DScatter* graph() const { return graph_; }
    QLabel* notice() const { return notice_; }

    // The timeline must outlive the view's use of it; null empties the scene.
    void setTimeline(const Timeline* timeline);
    void showTime(double t);

    // The series by role, for the tests: "aircraft", "aircraftDestroyed", "battery",
    // "batteryDestroyed", "batteryMissiles", "aircraftMissiles", "batteryTrail",
    // "aircraftTrail", "aircraftPath", "hits".
    QScatter3DSeries* series(const QString& role) const;

    // Sets the axis titles, the labels and the notice again in the current language.
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setUpGraph();
    void clearSeries();
    void replaceLabel(QCustom3DLabel*& label, const QString& text);

    Q3DScatter* graph_ = nullptr;
    QLabel* notice_ = nullptr;
    const Timeline* timeline_ = nullptr;
    Bounds bounds_;
    QList<QScatter3DSeries*> series_;
    QCustom3DLabel* aircraftLabel_ = nullptr;
    QCustom3DLabel* batteryLabel_ = nullptr;
    struct HitLabel {
        QCustom3DLabel* label;
        double time;  // shown from then on
    };
    QList<HitLabel> hitLabels_;
};

}  // namespace airduel::panorama
