// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study over two inputs as a heat map: one cell per point, coloured by one measure's
// share, on a scale of 0-100 % or one fitted to the shares shown; the first input runs along
// the horizontal axis, the second up the vertical one, each titled in full (wrapped, and in a
// smaller type if need be, on a small screen).
// Failed points are grey and hatched. Drawn with QPainter only, so it exports to SVG and
// needs no OpenGL: a run of cells of one colour up a column is one shape, and a map that
// would still need more than kMostCellShapes shapes draws its cells as one picture of one
// pixel per cell (failed points grey, without the hatching), so that a 10^6-point map is a
// few megabytes of SVG made in a fraction of a second, not hundreds made in many.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "measures/measures.h"
#include "study/study.h"
#include "studyexact.h"

namespace airduel {

class StudyMap : public QWidget {
    Q_OBJECT

public:
    explicit StudyMap(QWidget* parent = nullptr);

    // `shares` holds each point's share of `measure` in percent, by index (see cellShares);
    // it may be short of points or empty (a stopped study, none yet).
    void setData(const Study& study, std::vector<double> shares, Measure measure, const QString& title,
                 const QString& xTitle, const QString& yTitle);
    // The colours from 0 to 100 %, or from the least to the greatest share shown.
    enum class Scale { Full, Fitted };
    void setScale(Scale scale);
    Scale scale() const { return scale_; }
    // The shares the colour scale runs between: 0 and 100, or with Fitted the least and the
    // greatest shown (one either side, within 0-100, when they are equal; 0-100 with none).
    std::pair<double, double> scaleRange() const;
    // The marks beside the colour scale, from its least share up: its ends and three between.
    QStringList scaleMarks() const;
    // The colour a cell showing `percent` gets on the scale in use (NaN: no value).
    QColor cellColour(double percent) const;
    // The text shown when hovering over a cell.
    void setPointText(std::function<QString(std::size_t)> text) { pointText_ = std::move(text); }

    Measure measure() const { return measure_; }
    int columns() const;
    int rows() const;
    // The cell of point `index`, and the point under a position (-1 if none).
    QRectF cellRect(std::size_t index) const;
    int pointAt(const QPointF& pos) const;
    // The colour a share in percent gets on the scale of 0-100 % (NaN: no value).
    static QColor shareColour(double percent);
    // The vertical axis's title as drawn: its type and its lines, each no longer than the
    // plot is high.
    struct TitleLayout {
        QFont font;
        QStringList lines;
    };
    TitleLayout yTitleLayout() const;
    // Where the plot of the cells lies in the map.
    QRectF plotRect() const;
    // The texts it draws: the title, the axes' titles and the note under the colour scale.
    QStringList texts() const { return {title_, xTitle_, yTitle_, failedNote()}; }
    // The shapes the cells take: runs of one colour up a column.
    int cellShapes() const;
    static constexpr int kMostCellShapes = 20000;
    // The share a cell shows in percent: NaN when the point failed or did not run.
    double shareOf(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QString failedNote();  // what grey cells mean
    bool sameLook(double a, double b) const;  // drawn alike (the same colour, or both failed)
    int leftMargin() const;  // room for the vertical axis's title and labels
    void relayout();  // after a change of size, type or texts
    void paintCells(QPainter& p) const;

    Study study_;
    std::vector<double> shares_;  // what each cell shows: the map keeps no more of its points
    Measure measure_ = Measure::AircraftDestroyedOnly;
    Scale scale_ = Scale::Full;
    std::pair<double, double> range_{0, 100};  // the scale's, kept with the shares
    int left_ = 90;  // leftMargin(), kept: every cell's place needs it
    QString title_, xTitle_, yTitle_;
    std::function<QString(std::size_t)> pointText_;
};

// The share of `measure` in percent that each point of `study` shows on a map, by index: by
// its trials, or with `exact` by its expectation; NaN where the point failed or did not run.
// `points` is a list of PointResult in index order.
double cellShare(const Study& study, const PointResult& point, Measure measure, bool exact);
template <class Points>
std::vector<double> cellShares(const Study& study, const Points& points, Measure measure, bool exact) {
    std::vector<double> shares(study.pointCount(), std::numeric_limits<double>::quiet_NaN());
    for (const PointResult& p : points) shares.at(p.index) = cellShare(study, p, measure, exact);
    return shares;
}

}  // namespace airduel
