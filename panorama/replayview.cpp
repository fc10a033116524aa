// SPDX-License-Identifier: GPL-3.0-or-later
#include "replayview.h"

#include "launchlog.h"
#include "qtshared/openglprobe.h"

#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScatter>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QCustom3DLabel>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtDataVisualization/QValue3DAxis>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QQuaternion>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace airduel::panorama {

namespace {

// How one series looks. The role becomes the series' object name, by which series() finds it, so a
// role renamed here must be renamed in showTime() too.
struct SeriesStyle {
    const char* role;
    QAbstract3DSeries::Mesh mesh;
    QColor colour;
    float size;
};

// Mesh, colour and size are set for a whole series, so a destroyed side is a second series of the
// same mesh and size, and showTime() puts the item in one or the other.
const SeriesStyle kStyles[] = {
    {"aircraft", QAbstract3DSeries::MeshArrow, colours::kAircraft, 0.22f},
    {"aircraftDestroyed", QAbstract3DSeries::MeshArrow, colours::kDestroyed, 0.22f},
    {"battery", QAbstract3DSeries::MeshCube, colours::kBattery, 0.14f},
    {"batteryDestroyed", QAbstract3DSeries::MeshCube, colours::kDestroyed, 0.14f},
    {"batteryMissiles", QAbstract3DSeries::MeshSphere, colours::kBattery, 0.08f},
    {"aircraftMissiles", QAbstract3DSeries::MeshSphere, colours::kAircraft, 0.08f},
    {"batteryTrail", QAbstract3DSeries::MeshSphere, colours::kBatteryTrail, 0.06f},
    {"aircraftTrail", QAbstract3DSeries::MeshSphere, colours::kAircraftTrail, 0.06f},
    {"aircraftPath", QAbstract3DSeries::MeshSphere, colours::kPath, 0.045f},
    {"hits", QAbstract3DSeries::MeshSphere, colours::kHit, 0.16f},
};

// A label above a point; custom labels default to white text.
QCustom3DLabel* makeLabel(const QString& text, const QColor& background) {
    // Made without a parent; addCustomItem() hands the label to the graph, which owns it from then
    // on.
    auto* label = new QCustom3DLabel();
    label->setText(text);
    label->setTextColor(Qt::black);
    label->setBackgroundColor(background);
    label->setBackgroundEnabled(true);
    label->setBorderEnabled(true);
    label->setFacingCamera(true);
    label->setScaling(QVector3D(1, 1, 1));  // items start at a tenth
    return label;
}

// Positions keep their units and axis order: x is range, y height, z the shift across. The axes do
// the scaling.
QVector3D toScene(const Vec3& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// The proxy takes ownership of the new array and frees the one before it, so nothing is deleted
// here. An empty list clears the series.
void fill(QScatter3DSeries* series, const QList<QScatterDataItem>& items) {
    auto* array = new QScatterDataArray(items);
    series->dataProxy()->resetArray(array);
}

// An axis spanning [low, high] with a margin; a span of nothing still gets some room.
void setRange(QValue3DAxis* axis, double low, double high) {
    // A span of 0 to 1000 gets a margin of 50 and becomes -50 to 1050.
    double margin = (high - low) * 0.05;
    // Written as a negation so that a NaN margin lands here too. With low and high both 1000 the
    // margin is 50, with both 0 it is 1, so the axis never gets an empty range from equal ends.
    if (!(margin > 0)) margin = std::max(1.0, std::abs(high) * 0.05);
    axis->setRange(static_cast<float>(low - margin), static_cast<float>(high + margin));
    const double largest = std::max(std::abs(low), std::abs(high)) + margin;
    axis->setLabelFormat(largest < 1e7 ? QStringLiteral("%.0f") : QStringLiteral("%.2e"));
}

}  // namespace

// Sets exactly one of graph_ and notice_. The other methods test these pointers to learn which
// form the view has.
ReplayView::ReplayView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (openGlAvailable()) {
        setUpGraph();
        // The graph is a window, not a widget, so it needs a container to sit in a layout. The
        // container takes over its ownership.
        QWidget* container = QWidget::createWindowContainer(graph_, this);
        container->setObjectName(QStringLiteral("sceneContainer"));
        container->setMinimumSize(320, 240);
        container->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(container);
    } else {
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("noOpenGlNotice"));
        notice_->setAlignment(Qt::AlignCenter);
        notice_->setWordWrap(true);
        notice_->setMinimumSize(320, 240);
        layout->addWidget(notice_);
    }
    // Must come after both branches: the notice and the axis titles have no text until this call.
    retranslate();
}

void ReplayView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void ReplayView::retranslate() {
    // Built anew each time, since the platform name is inserted into the translated text.
    if (notice_) {
        notice_->setText(tr("Трехмерный вид недоступен: для него нужен OpenGL, а его здесь нет "
                            "(платформа «%1»).\nИспытание все равно проводится: его исход и "
                            "журнал пусков — справа.")
                             .arg(QGuiApplication::platformName()));
    }
    if (!graph_) return;
    graph_->axisX()->setTitle(tr("Дальность"));
    graph_->axisY()->setTitle(tr("Высота"));
    graph_->axisZ()->setTitle(tr("Поперечное смещение"));
    replaceLabel(batteryLabel_, QString::fromUtf8(sideCaption(Side::Battery)));
    replaceLabel(aircraftLabel_, QString::fromUtf8(sideCaption(Side::Aircraft)));
    // Taken by non-const reference, because replaceLabel() stores the new label's address back in
    // the list.
    for (HitLabel& h : hitLabels_) replaceLabel(h.label, tr("Поражение"));
}

// The scene keeps drawing a label's old text after setText, so a new text gets a new label
// in the old one's place.
void ReplayView::replaceLabel(QCustom3DLabel*& label, const QString& text) {
    // Also the usual way out when the constructor calls retranslate(): the side labels were just
    // made with these same captions.
    if (label->text() == text) return;
    QCustom3DLabel* fresh = makeLabel(text, label->backgroundColor());
    fresh->setFont(label->font());
    fresh->setPosition(label->position());
    const bool shown = label->isVisible();
    // Shown only once the scene has taken it in, as every other label is.
    fresh->setVisible(false);
    // Removal deletes the old label, so its font, position, background and visibility are all read
    // before this line.
    graph_->removeCustomItem(label);
    graph_->addCustomItem(fresh);
    // Writes through the reference to the member or list entry; otherwise it would still point at
    // the deleted label.
    label = fresh;
    if (shown) {
        // Runs on the next pass of the event loop. By then clearSeries() may have deleted the
        // label, hence the guarded pointer; naming the view as context drops the call if the view
        // itself is gone.
        QTimer::singleShot(0, this, [guard = QPointer<QCustom3DLabel>(fresh)] {
            if (guard) guard->setVisible(true);
        });
    }
}

void ReplayView::setUpGraph() {
    graph_ = new Q3DScatter();
    graph_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    graph_->setSelectionMode(QAbstract3DGraph::SelectionNone);
    Q3DTheme* theme = graph_->activeTheme();
    // Choosing a theme type resets the theme's other properties, so it has to precede the settings
    // below.
    theme->setType(Q3DTheme::ThemeQt);
    theme->setColorStyle(Q3DTheme::ColorStyleUniform);
    theme->setBackgroundColor(QColor(235, 242, 250));
    theme->setWindowColor(QColor(250, 250, 250));
    theme->setLabelTextColor(Qt::black);
    theme->setLabelBackgroundColor(QColor(255, 255, 255));
    QFont font = theme->font();
    font.setPointSize(28);
    theme->setFont(font);

    for (QValue3DAxis* axis : {graph_->axisX(), graph_->axisY(), graph_->axisZ()}) {
        axis->setTitleVisible(true);
        // The ranges are set once per timeline by setTimeline(). Left to adjust themselves, the
        // axes would rescale as the points change from frame to frame.
        axis->setAutoAdjustRange(false);
    }

    for (const SeriesStyle& style : kStyles) {
        auto* s = new QScatter3DSeries();
        s->setObjectName(QString::fromLatin1(style.role));
        s->setMesh(style.mesh);
        // Trail spheres at 0.06 are still smoothed, the path's at 0.045 are not.
        s->setMeshSmooth(style.mesh == QAbstract3DSeries::MeshSphere && style.size > 0.05f);
        s->setBaseColor(style.colour);
        if (style.size > 0) s->setItemSize(style.size);
        graph_->addSeries(s);
        // Plain pointers for lookup and clearing; the graph owns the series.
        series_ << s;
    }

    // Both side labels are made once, hidden, and live as long as the graph. setTimeline() and
    // showTime() only move, show or hide them, and replaceLabel() swaps them for a new text.
    batteryLabel_ = makeLabel(QString::fromUtf8(sideCaption(Side::Battery)), QColor(255, 255, 255));
    batteryLabel_->setVisible(false);
    graph_->addCustomItem(batteryLabel_);
    aircraftLabel_ = makeLabel(QString::fromUtf8(sideCaption(Side::Aircraft)), QColor(255, 255, 255));
    for (QCustom3DLabel* label : {batteryLabel_, aircraftLabel_}) label->setFont(theme->font());
    aircraftLabel_->setVisible(false);
    graph_->addCustomItem(aircraftLabel_);

    // Seen from the side, the range axis across the view, the battery on the left.
    graph_->scene()->activeCamera()->setCameraPosition(-20.0f, 22.0f, 115.0f);
}

// Null for an unknown role, and for every role when there is no graph, since the list is then
// empty.
QScatter3DSeries* ReplayView::series(const QString& role) const {
    for (QScatter3DSeries* s : series_)
        if (s->objectName() == role) return s;
    return nullptr;
}

void ReplayView::clearSeries() {
    for (QScatter3DSeries* s : series_) fill(s, {});
    // This deletes each hit label, so the list holds dangling pointers until it is cleared on the
    // next line.
    for (const HitLabel& h : hitLabels_) graph_->removeCustomItem(h.label);
    hitLabels_.clear();
    aircraftLabel_->setVisible(false);
    batteryLabel_->setVisible(false);
}

// Fixes what stays the same through a replay: the axis ranges, the battery's label and the hit
// labels. The moving items are left empty until showTime() is called.
void ReplayView::setTimeline(const Timeline* timeline) {
    timeline_ = timeline;
    if (!graph_) return;
    // Comes before the null check, so that a null timeline leaves an empty scene.
    clearSeries();
    if (!timeline_) return;

    bounds_ = timeline_->bounds();
    setRange(graph_->axisX(), bounds_.min.x, bounds_.max.x);
    // The ground stays at the bottom of the box.
    const double top = std::max(bounds_.max.y, 4 * timeline_->altitude());
    // With an altitude of 1000 and nothing flying higher, top is 4000 and the axis runs from 0 to
    // 4200, leaving room for the labels above the aircraft.
    graph_->axisY()->setRange(0, static_cast<float>(top * 1.05));
    graph_->axisY()->setLabelFormat(top < 1e7 ? QStringLiteral("%.0f") : QStringLiteral("%.2e"));
    // Across the range axis at least as far as the aircraft flies high, so a flight
    // without a turn still has some depth.
    const double across = std::max({std::abs(bounds_.min.z), std::abs(bounds_.max.z), 2 * timeline_->altitude()});
    // For a flight with z at 0 throughout and an altitude of 1000, across is 2000; the axis spans
    // -500 to 2000 and, with its margin, -625 to 2125.
    setRange(graph_->axisZ(), std::min(bounds_.min.z, -across / 4), std::max(bounds_.max.z, across));
    const double xSpan = graph_->axisX()->max() - graph_->axisX()->min();
    const double zSpan = graph_->axisZ()->max() - graph_->axisZ()->min();
    // Uses the spans with their margins, read back from the axes. Spans of 6000 and 2750 give
    // 2.18, close to true proportions; 11000 and 2750 would give 4 and are held to 3, so the box
    // never gets too long and thin.
    graph_->setHorizontalAspectRatio(static_cast<float>(std::clamp(xSpan / zSpan, 1.0, 3.0)));

    // Labels stand above what they name, as high as the aircraft flies.
    const QVector3D lift(0, static_cast<float>(timeline_->altitude()), 0);
    // The battery does not move, so its label is placed once here and showTime() leaves it alone.
    batteryLabel_->setPosition(toScene(Timeline::batteryPosition()) + lift);
    batteryLabel_->setVisible(true);
    for (std::size_t i = 0; i < timeline_->missiles().size(); ++i) {
        const MissileFlight& m = timeline_->missiles()[i];
        // Misses, and hits without an end point, get no label.
        const std::optional<Vec3> at = m.launch.hit ? timeline_->endPoint(i) : std::nullopt;
        if (!at) continue;
        QCustom3DLabel* label = makeLabel(tr("Поражение"), QColor(255, 235, 160));
        label->setFont(graph_->activeTheme()->font());
        // At an altitude of 1000 this is 1800 above the hit, while a side's label stands 1000
        // above its side.
        label->setPosition(toScene(*at) + 1.8f * lift);  // clear of the side's own label
        label->setVisible(false);
        graph_->addCustomItem(label);
        // The flight's end is kept as the time from which showTime() shows the label.
        hitLabels_.append({label, m.end});
    }
}

// Refills every series from the frame at t and keeps nothing from the previous call, so the time
// may jump forwards or backwards.
void ReplayView::showTime(double t) {
    if (!graph_ || !timeline_) return;
    const Frame f = timeline_->frame(t);

    QList<QScatterDataItem> aircraft;
    if (f.aircraft) {
        // The arrow mesh points up; turn it along the ground track as the axes scale it.
        const float xScale = graph_->horizontalAspectRatio() / static_cast<float>(graph_->axisX()->max() - graph_->axisX()->min());
        // The axes stretch x and z differently, so the raw heading would point off the drawn path.
        // With spans of 11000 and 2750 and a ratio of 3, x is scaled by 0.000273 and z by
        // 0.000364, and a 45 degree course is drawn at about 53 degrees from the range axis.
        const float zScale = 1.0f / static_cast<float>(graph_->axisZ()->max() - graph_->axisZ()->min());
        const QVector3D heading(static_cast<float>(f.aircraftHeading.x) * xScale, 0,
                                static_cast<float>(f.aircraftHeading.z) * zScale);
        QScatterDataItem item(toScene(*f.aircraft));
        // A zero heading cannot be normalised to a direction; the arrow then keeps its upright
        // pose.
        if (!heading.isNull()) item.setRotation(QQuaternion::rotationTo(QVector3D(0, 1, 0), heading.normalized()));
        aircraft << item;
        const QVector3D above = toScene(*f.aircraft) + QVector3D(0, static_cast<float>(timeline_->altitude()), 0);
        aircraftLabel_->setPosition(above);
    }
    aircraftLabel_->setVisible(f.aircraft.has_value());
    // The same item goes to one series while the other is emptied, so the aircraft is never drawn
    // twice. With no aircraft in the frame both are empty.
    fill(series(QStringLiteral("aircraft")), f.aircraftDown ? QList<QScatterDataItem>{} : aircraft);
    fill(series(QStringLiteral("aircraftDestroyed")), f.aircraftDown ? aircraft : QList<QScatterDataItem>{});

    // Unlike the aircraft, the battery has a position in every frame.
    const QList<QScatterDataItem> battery{QScatterDataItem(toScene(f.battery))};
    fill(series(QStringLiteral("battery")), f.batteryDown ? QList<QScatterDataItem>{} : battery);
    fill(series(QStringLiteral("batteryDestroyed")), f.batteryDown ? battery : QList<QScatterDataItem>{});

    // Each side's points have their own series, because the colour belongs to the series.
    auto bySide = [](const std::vector<SidePoint>& points, Side side) {
        QList<QScatterDataItem> items;
        for (const SidePoint& p : points)
            if (p.side == side) items << QScatterDataItem(toScene(p.position));
        return items;
    };
    fill(series(QStringLiteral("batteryMissiles")), bySide(f.missiles, Side::Battery));
    fill(series(QStringLiteral("aircraftMissiles")), bySide(f.missiles, Side::Aircraft));
    fill(series(QStringLiteral("batteryTrail")), bySide(f.trails, Side::Battery));
    fill(series(QStringLiteral("aircraftTrail")), bySide(f.trails, Side::Aircraft));

    QList<QScatterDataItem> path;
    for (const Vec3& p : f.aircraftPath) path << QScatterDataItem(toScene(p));
    fill(series(QStringLiteral("aircraftPath")), path);

    QList<QScatterDataItem> hits;
    for (const SidePoint& p : f.hits) hits << QScatterDataItem(toScene(p.position));
    fill(series(QStringLiteral("hits")), hits);
    // Inclusive, so the label appears at the very moment of the hit, and it hides again when the
    // replay is moved back before it.
    for (const HitLabel& h : hitLabels_) h.label->setVisible(t >= h.time);
}

}  // namespace airduel::panorama
