// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoutreport.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "language/language.h"
#include "qtshared/errorbox.h"
#include "report/outcomes.h"
#include "report/percent.h"
#include "report/studytable.h"
#include "report/uncounted.h"
#include "scenariotext/fieldnames.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/fonts.h"
#include "ui/main/mainwindow.h"
#include "ui/study/studycurve.h"
#include "ui/study/studyexport.h"
#include "ui/study/studywindow.h"

namespace airduel {

namespace {

// The page is laid out in points (1/72 inch) whatever the device's resolution; fonts are
// sized in the same units, through the painter's scale.
constexpr int kBody = 9;
constexpr int kSmall = 8;
constexpr int kHeading = 11;
constexpr int kTitle = 15;
// Printed table rows of a study at most; the CSV holds them all.
constexpr std::size_t kMostTableRows = 2000;

QFont font(int size, bool bold = false) { return fonts::arial(size, bold); }

// The report's own texts, in the language chosen when it is painted.
struct HandoutReport {
    // Gives the struct a static tr() with its own context, so the free functions below can
    // translate without a QObject.
    Q_DECLARE_TR_FUNCTIONS(airduel::HandoutReport)
};

// In English a date no reader can take for another: 2026-12-16 14:05.
QString dateText(const QDateTime& made) {
    // The C locale keeps the digits and separators the same whatever the system's regional
    // settings are.
    if (currentLanguage() == Language::English) return QLocale::c().toString(made, QStringLiteral("yyyy-MM-dd HH:mm"));
    // Any language but English gets the Russian form with the month as a word.
    return QLocale(QLocale::Russian).toString(made, QStringLiteral("d MMMM yyyy, HH:mm"));
}

// Writes down the page, line after line, and starts a new page where the next block would
// not fit.
class PageWriter {
public:
    // The painter is active from here until the writer is destroyed, so the device must outlive
    // the writer and nothing else may paint on it meanwhile.
    explicit PageWriter(QPagedPaintDevice& device) : device_(device), painter_(&device) {
        // At 300 dots per inch the factor is 300 / 72, about 4.17. A printable width of 180 mm is
        // about 2126 dots there, which makes `width_` about 510 points.
        const double sx = device.logicalDpiX() / 72.0, sy = device.logicalDpiY() / 72.0;
        painter_.scale(sx, sy);
        width_ = device.width() / sx;
        height_ = device.height() / sy;
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    QPainter& painter() { return painter_; }
    double width() const { return width_; }
    // Can drop below zero, because skip() moves down without checking the page's end.
    double left() const { return height_ - y_; }  // room left on this page
    double y() const { return y_; }

    // Only the position starts again. The painter keeps its scale, and the width and height are
    // not read anew, so the pages are taken to be of one size.
    void newPage() {
        device_.newPage();
        y_ = 0;
    }
    // At the very top of a page nothing is gained by breaking, so a block taller than a page is
    // drawn there and does not leave a blank page before it.
    void ensure(double height) {
        if (y_ > 0 && y_ + height > height_) newPage();
    }
    // A gap breaks no page by itself. If it runs past the end, the next ensure() starts a page at
    // 0 and the rest of the gap is dropped.
    void skip(double height) { y_ += height; }

    // A paragraph wrapped to the page's width (or a narrower column at `x`).
    void text(const QString& text, const QFont& f, double x = 0, double width = -1) {
        painter_.setFont(f);
        const double w = width < 0 ? width_ - x : width;
        // The height is measured first, in a rectangle so tall that only the width limits the
        // text. Font, width and flags must match those of the drawing below, or the measured
        // height would not fit what is drawn.
        const QRectF need = painter_.boundingRect(QRectF(x, 0, w, 1e6), Qt::TextWordWrap, text);
        ensure(need.height());
        painter_.drawText(QRectF(x, y_, w, need.height()), Qt::TextWordWrap, text);
        y_ += need.height();
    }

    // Rows of cells in columns of the given widths; the first row is the header, repeated
    // on every page the table runs onto. Columns listed in `textColumns` are aligned left,
    // the others (figures) right.
    void table(const std::vector<double>& widths, const std::vector<QStringList>& rows, int size,
               const std::vector<int>& textColumns = {0}) {
        const QFont body = font(size), bold = font(size, true);
        painter_.setFont(body);
        const double rowHeight = QFontMetricsF(body).height() + 3;
        auto drawRow = [&](const QStringList& cells, bool header) {
            painter_.setFont(header ? bold : body);
            double x = 0;
            // Cells beyond the given widths are left out. A row with fewer cells ends early, and
            // so does the rule under it, which is drawn up to the last `x`.
            for (int c = 0; c < cells.size() && c < static_cast<int>(widths.size()); ++c) {
                const double w = widths[static_cast<std::size_t>(c)];
                const bool text = std::find(textColumns.begin(), textColumns.end(), c) != textColumns.end();
                painter_.drawText(QRectF(x + 2, y_, w - 4, rowHeight),
                                  Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight), cells[c]);
                x += w;
            }
            // The position moves down first, so that the rule lies on the row's lower edge, where
            // the next row begins.
            y_ += rowHeight;
            painter_.setPen(QPen(header ? Qt::black : QColor(190, 190, 190), header ? 0.8 : 0.4));
            painter_.drawLine(QPointF(0, y_), QPointF(x, y_));
            // Text is drawn with the pen too, so without this the rows after the first rule would
            // come out grey.
            painter_.setPen(Qt::black);
        };
        if (rows.empty()) return;
        // Room for two rows keeps the header from standing alone at the foot of a page.
        ensure(rowHeight * 2);
        drawRow(rows[0], true);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // ensure() would not do here, since a new page must also get the header again before
            // the row.
            if (y_ + rowHeight > height_) {
                newPage();
                drawRow(rows[0], true);
            }
            drawRow(rows[r], false);
        }
    }

    // A widget's drawing scaled to `width` × `height` points, as vectors where it paints so.
    void picture(const std::function<void(QPainter&, const QRectF&)>& paint, double height) {
        // The page break comes before the rectangle is made, so `paint` gets its final place. A
        // callback that changes the painter's transform has to put it back, because the following
        // blocks use the same painter.
        ensure(height);
        paint(painter_, QRectF(0, y_, width_, height));
        y_ += height;
    }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    double width_ = 0;
    double height_ = 0;
    // The top of the next block, in points down from the top of the printable area.
    double y_ = 0;
};

// The large chart of the main window's last Calculate, drawn afresh off the screen.
void paintLargeChart(QPainter& p, const QRectF& target, const MainWindow& window) {
    // A window of its own leaves the user's chart window, if one is open, at its size and place.
    ChartWindow chart(nullptr);
    // show() below makes the widget lay itself out, and this attribute keeps it from appearing on
    // the screen while it does.
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.setLocale(QLocale());
    // The axis choice is taken over only when the chart window has been opened; otherwise the new
    // window's initial setting holds.
    if (const ChartWindow* open = window.chartWindow()) chart.setFitScale(open->fitScale());
    chart.showRun(window.lastRun(), window.exact());
    if (const auto& inputs = window.runInputs()) chart.setInputs(inputsCaption(*inputs), false);
    // Drawn at the size of a large window, where its labels have room, then scaled down.
    const double scale = 1100 / target.width();
    // The height keeps the target's proportions: for a target of 500 by 310 the factor is 2.2 and
    // the window becomes 1100 by 682.
    chart.resize(1100, static_cast<int>(target.height() * scale));
    chart.show();
    auto* view = chart.findChild<QChartView*>(QStringLiteral("ChartView"));
    // The scene is rendered, not the widget, and it is fitted into the target with its proportions
    // kept.
    view->scene()->render(&p, target, view->sceneRect());
}

// A study's curve or map as it stands on screen, drawn at the page's scale.
void paintStudyView(QPainter& p, const QRectF& target, QWidget* view) {
    const QSize size = view->size();
    // The smaller ratio makes both sides fit. A view of 800 by 600 in a target of 500 by 300 gets
    // min(0.625, 0.5) = 0.5 and is drawn 400 wide, with 50 points free on either side.
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    p.save();
    p.translate(target.topLeft() + QPointF((target.width() - size.width() * scale) / 2, 0));
    p.scale(scale, scale);
    // DrawChildren alone leaves out the widget's window background, so that it is not painted onto
    // the paper.
    view->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
}

// The footer follows the last block directly and is not tied to the foot of the page.
void writeFooter(PageWriter& w, const QString& text) {
    w.skip(8);
    w.text(text, font(kSmall));
}

}  // namespace

// Reads the window as it stands at the call, finding captions and list lines by object name. When
// no series has finished, only the date, the seed, the inputs, the list's lines and the footer are
// printed. Painting ends when `w` goes out of scope, so the device's output is complete only after
// the return.
void paintRunReport(QPagedPaintDevice& device, const MainWindow& window, const QDateTime& made) {
    PageWriter w(device);
    // The inputs the results came from, whatever the fields hold by now.
    const RunInputs source = window.runInputs().value_or(RunInputs{{}, window.scenario(), window.seed(), 0});
    const QLocale locale;  // the window's, read from the system as its list is
    const std::string decimal = locale.decimalPoint().toStdString();
    w.text(HandoutReport::tr("Имитация отражения воздушной атаки батареей ПВО"), font(kTitle, true));
    w.skip(4);
    // Which Calculate of the window, since the state carries over from one to the next.
    const QString calculation =
        source.calculation > 0 ? HandoutReport::tr("; расчёт № %1 с этим зерном").arg(source.calculation) : QString();
    // The seed stands in two places under the same number %2, and a single arg() fills both.
    w.text(HandoutReport::tr("Дата расчёта: %1\nЗерно генератора случайных чисел: %2%3 (airduel-cli --seed %2 повторяет "
                             "первый расчёт окна)")
               .arg(dateText(made))
               .arg(source.seed)
               .arg(calculation),
           font(kBody));
    w.skip(8);

    // The inputs under the window's own headings and captions, aircraft beside battery.
    w.text(HandoutReport::tr("Исходные данные"), font(kHeading, true));
    w.skip(2);
    const auto values = source.scenario.values();
    // Object names count from 1 and inputs from 0, so input 0 is looked up as "LabeledEdit1Label".
    // The built-in caption stands in when no such label is found.
    auto caption = [&](int i) {
        const auto* label = window.findChild<QLabel*>(QStringLiteral("LabeledEdit%1Label").arg(i + 1));
        return label ? label->text() : QString::fromUtf8(fieldCaption(i));
    };
    auto heading = [&](const char* name, const QString& fallback) {
        const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : fallback;
    };
    std::vector<QStringList> inputs = {{heading("Label5", HandoutReport::tr("Характеристики самолета:")), QString(),
                                        heading("Label6", HandoutReport::tr("Характеристики ЗРУ:")), QString()}};
    // Seven inputs in two pairs of columns: row 0 holds inputs 0 and 4, row 2 holds 2 and 6, and
    // row 3 holds input 3 alone.
    for (int row = 0; row < 4; ++row) {
        QStringList cells = {caption(row), locale.toString(values[static_cast<std::size_t>(row)])};
        if (row < 3) cells << caption(row + 4) << locale.toString(values[static_cast<std::size_t>(row + 4)]);
        inputs.push_back(cells);
    }
    const double col = w.width() / 2;
    // The four widths add up to twice `col`, the full page width. Columns 0 and 2 hold captions
    // and are aligned left.
    w.table({col - 60, 50, col - 60, 70}, inputs, kBody, {0, 2});
    w.skip(10);

    // The results list as the window shows it, then what it leaves out.
    w.text(HandoutReport::tr("Результаты испытаний"), font(kHeading, true));
    w.skip(2);
    QStringList lines;
    if (const auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1")))
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Blank lines at the end were removed above, so a list of nothing but blank lines counts as
    // empty too.
    if (lines.isEmpty()) lines << HandoutReport::tr("Расчёт не выполнен.");
    w.text(lines.join(u'\n'), font(kBody));
    w.skip(4);
    std::vector<FinishedSeries> finished;
    for (const auto& s : window.lastRun()) finished.push_back({s.trials, s.tally});
    // A Calculate that stopped early still gets this part for the series it did finish.
    if (!finished.empty()) {
        w.text(QString::fromStdString(uncountedLine(finished, decimal)), font(kBody, true));
        w.text(QString::fromStdString(uncountedReason()), font(kSmall));
        w.skip(10);

        // Every share with its 95 % interval: series across, the five groups down.
        w.text(HandoutReport::tr("Доли исходов и их 95 % доверительные интервалы (по Уилсону)"), font(kHeading, true));
        w.skip(2);
        std::vector<QStringList> rows = {{HandoutReport::tr("Исход")}};
        // The header grows by one column per series, in the order in which the loop below adds the
        // cells of each row.
        for (const auto& s : finished) rows[0] << HandoutReport::tr("%1 испытаний").arg(s.trials);
        for (int g = 0; g < kExactGroups; ++g) {
            QStringList row = {groupCaption(g)};
            for (const auto& s : finished) {
                const auto counts = groupCounts(s.tally, s.trials);
                row << QString::fromStdString(shareWithInterval(counts[static_cast<std::size_t>(g)], s.trials, decimal));
            }
            rows.push_back(row);
        }
        // Room is set aside for three series, and table() would drop a fourth. On a page 510
        // points wide the outcome column gets 180.
        const double first = w.width() - 3 * 110;
        w.table({first, 110, 110, 110}, rows, kSmall);
        w.skip(12);

        // The large chart, on this page if it fits at a readable size.
        const double chartHeight = std::min(w.width() * 0.62, std::max(w.left() - 20, 260.0));
        // On a page 510 points wide with 300 left, the height is min(316, 280) = 280 and the chart
        // stays here. With 200 left it is 260, which does not fit, so picture() starts a new page.
        w.picture([&](QPainter& p, const QRectF& r) { paintLargeChart(p, r, window); }, chartHeight);
    }
    writeFooter(w, HandoutReport::tr("Отчёт программы airduel."));
}

// Prints what was varied, the view on screen, a table of points and a key to the outcome numbers.
// The study's method decides whether the sampled or the exact points fill the table, and the total
// at the end must come from the same list.
void paintStudyReport(QPagedPaintDevice& device, const StudyWindow& window, const QDateTime& made) {
    PageWriter w(device);
    const QLocale locale;
    const std::string decimal = locale.decimalPoint().toStdString();
    const Study& study = window.study();
    const ShareMethod method = window.studyMethod();
    w.text(HandoutReport::tr("Зависимость от параметра"), font(kTitle, true));
    w.skip(4);
    QStringList base;
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        base << QStringLiteral("%1: %2").arg(QString::fromUtf8(fieldCaption(i)))
                    .arg(locale.toString(study.base.values()[static_cast<std::size_t>(i)]));
    QStringList varied;
    // The range is read from the first and the last value, so each varied input needs at least one
    // value.
    for (const VariedInput& v : study.vary) {
        varied << HandoutReport::tr("%1 от %2 до %3 (%4 знач.)")
                      .arg(QString::fromUtf8(fieldCaption(v.field)))
                      .arg(locale.toString(v.values.front()))
                      .arg(locale.toString(v.values.back()))
                      .arg(v.values.size());
    }
    const QString methodText = method == ShareMethod::Exact  ? HandoutReport::tr("точный расчёт")
                               : method == ShareMethod::Both ? HandoutReport::tr("испытания и точный расчёт")
                                                             : HandoutReport::tr("испытания");
    // The four strings go in with one arg() call, which replaces them in a single pass, so a
    // percent sign with a digit inside one of them is not taken for a placeholder by that call.
    // The seed is named only when trials were run.
    w.text(HandoutReport::tr("Дата расчёта: %1\nИсходный сценарий — %2\nМеняется: %3\nМетод: %4; испытаний в точке: %5%6")
               .arg(dateText(made), base.join(QStringLiteral("; ")), varied.join(QStringLiteral("; ")), methodText)
               .arg(study.trials)
               .arg(method == ShareMethod::Exact ? QString() : HandoutReport::tr("; зерно: %1").arg(study.seed)),
           font(kBody));
    w.skip(8);
    if (QWidget* view = window.currentView(); view && !study.vary.empty()) {
        // At full width the height follows the view's proportions: 800 by 600 gives 382 points on
        // a page 510 wide. The 50 points held back cover the 4 point gap and the 26 point legend
        // below, so both stay on the picture's page.
        w.picture([&](QPainter& p, const QRectF& r) { paintStudyView(p, r, view); },
                  std::min(w.width() * view->height() / std::max(1, view->width()), w.left() - 50));
        // The curve's own legend may be cut short on a small window: the colours again, whole.
        if (study.vary.size() == 1) {
            w.skip(4);
            w.picture(
                [&](QPainter& p, const QRectF& r) {
                    // The painter still has the font of the last text, and the callback has to
                    // choose its own.
                    p.setFont(font(kSmall));
                    for (int k = 0; k < 4; ++k) {
                        // Column from the remainder, row from the whole division: k = 3 lands in
                        // the right half, 13 points down. Two such rows make up the 26 points
                        // asked for.
                        const QPointF at(r.left() + (k % 2) * r.width() / 2, r.top() + (k / 2) * 13);
                        p.fillRect(QRectF(at + QPointF(0, 2), QSizeF(14, 7)), outcomeColour(k));
                        p.drawText(QRectF(at + QPointF(20, 0), QSizeF(r.width() / 2 - 24, 12)), Qt::AlignLeft | Qt::AlignVCenter,
                                   QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromUtf8(
                                       outcomeCaption(kReportOrder[static_cast<std::size_t>(k)]))));
                    }
                },
                26);
        }
    }
    w.skip(10);

    // The points: their varied values and the four shares (with the interval, for trials).
    const bool byTrials = method != ShareMethod::Exact;
    // A study run by both methods counts as trials here: its table shows the sampled shares with
    // their intervals, not the exact ones.
    w.text(byTrials ? HandoutReport::tr("Точки: доли исходов и их 95 % доверительные интервалы")
                    : HandoutReport::tr("Точки: точные ожидаемые доли исходов"),
           font(kHeading, true));
    w.skip(2);
    QStringList names;
    std::vector<QStringList> rows = {{HandoutReport::tr("№")}};
    for (std::size_t i = 0; i < study.vary.size(); ++i) {
        // The columns get short numbered headings, and the line printed above the table tells
        // which input each number stands for.
        rows[0] << HandoutReport::tr("Параметр %1").arg(i + 1);
        names << HandoutReport::tr("параметр %1 — %2").arg(i + 1).arg(QString::fromUtf8(fieldCaption(study.vary[i].field)));
    }
    w.text(names.join(QStringLiteral("; ")), font(kSmall));
    w.skip(2);
    for (int k = 0; k < 4; ++k) rows[0] << HandoutReport::tr("Исход %1").arg(k + 1);
    std::size_t count = 0;
    // The cells must follow the header's order: number, varied values, shares. The number is the
    // point's index in the study, from which its values are worked out, and not a count of printed
    // rows.
    auto addRow = [&](std::size_t index, QStringList shares) {
        QStringList row = {QString::number(index)};
        for (std::int32_t v : study.pointValues(index)) row << locale.toString(v);
        row << shares;
        rows.push_back(row);
    };
    if (byTrials) {
        for (const PointResult& p : window.points()) {
            // Counting before the test lets exactly kMostTableRows points through.
            if (++count > kMostTableRows) break;
            QStringList shares;
            if (p.failed) {
                // The message takes the first share column and three empty cells fill the others,
                // so the row stays as long as the header.
                shares << HandoutReport::tr("ошибка: %1").arg(QString::fromStdString(pointError(p))) << QString() << QString()
                       << QString();
            } else {
                // The counts come in report order, the order of the four numbered outcome columns.
                for (std::int32_t c : reportOrder(p.tally))
                    shares << QString::fromStdString(shareWithInterval(c, study.trials, decimal));
            }
            addRow(p.index, shares);
        }
    } else {
        for (const ExactPoint& p : window.exactPoints()) {
            if (++count > kMostTableRows) break;
            QStringList shares;
            for (int k = 0; k < 4; ++k) {
                const std::optional<double> s = p.share(k);
                // A share that has no value is printed as a dash, so that it cannot be read as
                // zero.
                shares << (s ? locale.toString(*s, 'f', 3) + QStringLiteral("%") : QStringLiteral("—"));
            }
            addRow(p.index, shares);
        }
    }
    const double valueWidth = 70;
    // The shares split what the number and the varied values leave. On a page 510 points wide, two
    // varied inputs give (510 - 30 - 140) / 4 = 85 points each.
    const double shareWidth = (w.width() - 30 - valueWidth * static_cast<double>(study.vary.size())) / 4;
    std::vector<double> widths = {30};
    for (std::size_t i = 0; i < study.vary.size(); ++i) widths.push_back(valueWidth);
    for (int k = 0; k < 4; ++k) widths.push_back(shareWidth);
    // With the default text columns only the point's number is aligned left.
    w.table(widths, rows, 7);
    QStringList outcomes;
    for (int k = 0; k < 4; ++k)
        outcomes << QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromUtf8(outcomeCaption(kReportOrder[static_cast<std::size_t>(k)])));
    QString note = HandoutReport::tr("Исходы: %1.").arg(outcomes.join(QStringLiteral("; ")));
    // The full number of points, not `count`, which stops one past the limit when the table is
    // cut.
    const std::size_t total = byTrials ? window.points().size() : window.exactPoints().size();
    if (total > kMostTableRows)
        note += HandoutReport::tr(" Показаны первые %1 точек из %2; все точки — в файле CSV.").arg(kMostTableRows).arg(total);
    writeFooter(w, note);
}

QString saveReportPdf(QWidget* parent, const QString& suggested, const PaintReport& paint) {
    const QString path = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("airduel::HandoutReport", "Сохранить отчёт"), suggested,
                                                      QCoreApplication::translate("airduel::HandoutReport", "Документы PDF (*.pdf);;Все файлы (*)"));
    if (path.isEmpty()) return {};
    // The document is built in memory first, so a report that throws while it is being painted
    // leaves the chosen file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the PDF writer before the buffer is read, so the bytes saved
        // are those of a finished document.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("airduel"));
        pdf.setTitle(QCoreApplication::translate("airduel::HandoutReport", "Отчёт airduel"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // Size, margins and resolution must be set before `paint`, because PageWriter reads the
        // device's measures once, when it is constructed.
        pdf.setResolution(300);
        paint(pdf);
    }
    saveBytes(path, buffer.data());
    return path;
}

void printReport(QWidget* parent, const PaintReport& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(QCoreApplication::translate("airduel::HandoutReport", "Отчёт airduel"));
    // The dialog works on this printer, so the settings above are only what it starts with.
    // Painting comes after it and follows the paper the user chose.
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("airduel::HandoutReport", "Печать отчёта"));
    if (dialog.exec() != QDialog::Accepted) return;
    paint(printer);
}

StudyReportButtons addStudyReportButtons(StudyWindow* window, QHBoxLayout* row) {
    StudyReportButtons b{new QPushButton(QCoreApplication::translate("airduel::HandoutReport", "Отчёт PDF…"), window),
                         new QPushButton(QCoreApplication::translate("airduel::HandoutReport", "Печать…"), window)};
    b.pdf->setObjectName(QStringLiteral("reportButton"));
    b.print->setObjectName(QStringLiteral("printButton"));
    for (QPushButton* button : {b.pdf, b.print}) {
        // There is nothing to report until a study has finished with at least one point. A new
        // start disables the buttons again, so a half-filled result is not printed through them.
        button->setEnabled(false);
        row->addWidget(button);
        QObject::connect(window, &StudyWindow::studyStarted, button, [button] { button->setEnabled(false); });
        QObject::connect(window, &StudyWindow::studyFinished, button, [window, button] {
            button->setEnabled(!window->points().empty() || !window->exactPoints().empty());
        });
    }
    // The time is taken when the report is painted, not when the buttons are made.
    auto paint = [window](QPagedPaintDevice& device) { paintStudyReport(device, *window, QDateTime::currentDateTime()); };
    // The handlers keep a copy of `paint`, because the local one is gone by the time a button is
    // clicked.
    QObject::connect(b.pdf, &QPushButton::clicked, window,
                     [window, paint] { guarded([&] { saveReportPdf(window, QStringLiteral("study-report.pdf"), paint); }); });
    QObject::connect(b.print, &QPushButton::clicked, window, [window, paint] { guarded([&] { printReport(window, paint); }); });
    return b;
}

}  // namespace airduel
