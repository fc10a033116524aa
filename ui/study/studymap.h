// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study over two inputs as a heat map: one cell per point, coloured by one outcome's
// share; the first input runs along the horizontal axis, the second up the vertical one.
// Failed points are grey and hatched. Drawn with QPainter only, so it exports to SVG and
// needs no OpenGL: a run of cells of one colour up a column is one shape, and a map that
// would still need more than kMostCellShapes shapes draws its cells as one picture of one
// pixel per cell (failed points grey, without the hatching), so that a 10^6-point map is a
// few megabytes of SVG made in a fraction of a second, not hundreds made in many.

#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <limits>
#include <vector>

#include "study/study.h"
#include "studyexact.h"

namespace airduel {

class StudyMap : public QWidget {
    Q_OBJECT

public:
    explicit StudyMap(QWidget* parent = nullptr);

    // `shares` holds each point's share in percent, by index (see cellShares); it may be
    // short of points or empty (a stopped study, none yet). `outcome` 0-3 in report order.
    void setData(const Study& study, std::vector<double> shares, int outcome, const QString& title, const QString& xTitle,
                 const QString& yTitle);
    // The text shown when hovering over a cell.
    void setPointText(std::function<QString(std::size_t)> text) { pointText_ = std::move(text); }

    int outcome() const { return outcome_; }
    int columns() const;
    int rows() const;
    // The cell of point `index`, and the point under a position (-1 if none).
    QRectF cellRect(std::size_t index) const;
    int pointAt(const QPointF& pos) const;
    // The colour a share in percent gets (NaN: no value).
    static QColor shareColour(double percent);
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

private:
    QRectF plotRect() const;
    static QString failedNote();  // what grey cells mean
    static bool sameLook(double a, double b);  // drawn alike (the same colour, or both failed)
    void paintCells(QPainter& p) const;

    Study study_;
    std::vector<double> shares_;  // what each cell shows: the map keeps no more of its points
    int outcome_ = 0;
    QString title_, xTitle_, yTitle_;
    std::function<QString(std::size_t)> pointText_;
};

// The share of `outcome` (0-3, report order) in percent that each point of `study` shows on
// a map, by index: by its trials, or with `exact` by its expectation; NaN where the point
// failed or did not run. `points` is a list of PointResult in index order.
double cellShare(const Study& study, const PointResult& point, int outcome, bool exact);
template <class Points>
std::vector<double> cellShares(const Study& study, const Points& points, int outcome, bool exact) {
    std::vector<double> shares(study.pointCount(), std::numeric_limits<double>::quiet_NaN());
    for (const PointResult& p : points) shares.at(p.index) = cellShare(study, p, outcome, exact);
    return shares;
}

}  // namespace airduel
