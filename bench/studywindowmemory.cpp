// SPDX-License-Identifier: GPL-3.0-or-later
// What the study window holds: it builds an exact map of COLUMNS x ROWS points (both missile
// ranges, on the initial inputs) twice, as a user pressing «Построить» twice would, and prints
// the process's resident memory (VmRSS) and its peak (VmHWM) before and after each build, and
// after saving its CSV to a file when one is named.
//   airduel_studywindow_memory map [COLUMNS [ROWS [TRIALS [CSV]]]]     (default 1000 1000 400)
// With `files DIR` it saves the CSV and the PDF report (dated 2000-01-01) of small studies by
// each method (seed 7) into DIR instead, to compare the files one build writes with another's
// (but for the PDF's /CreationDate).
// Run it with QT_QPA_PLATFORM=offscreen (or under xvfb-run).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/study/studyreport.h"
#include "ui/study/studywindow.h"

using namespace airduel;

namespace {

// "VmRSS 123 MB, VmHWM 456 MB" of this process.
std::string memoryLine() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return "no /proc/self/status";
    std::string line;
    for (const QByteArray& row : status.readAll().split('\n')) {
        if (row.startsWith("VmRSS:") || row.startsWith("VmHWM:")) {
            const QList<QByteArray> parts = row.simplified().split(' ');
            line += (line.empty() ? "" : ", ") + parts[0].chopped(1).toStdString() + " " +
                    std::to_string(parts[1].toLongLong() / 1024) + " MB";
        }
    }
    return line;
}

template <class T> T* part(QWidget* w, const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }

// One input (battery missile range), or both missile ranges with `rows` > 0.
void setUp(StudyWindow* w, int method, int columns, int rows, int trials, int step) {
    part<QComboBox>(w, "method")->setCurrentIndex(method);
    part<QComboBox>(w, "firstField")->setCurrentIndex(6);
    part<QSpinBox>(w, "firstFrom")->setValue(400);
    part<QSpinBox>(w, "firstTo")->setValue(400 + (columns - 1) * step);
    part<QSpinBox>(w, "firstStep")->setValue(step);
    part<QCheckBox>(w, "secondOn")->setChecked(rows > 0);
    if (rows > 0) {
        part<QComboBox>(w, "secondField")->setCurrentIndex(3);
        part<QSpinBox>(w, "secondFrom")->setValue(500);
        part<QSpinBox>(w, "secondTo")->setValue(500 + (rows - 1) * step);
        part<QSpinBox>(w, "secondStep")->setValue(step);
    }
    part<QSpinBox>(w, "trials")->setValue(trials);
    part<QLineEdit>(w, "seed")->setText(QStringLiteral("7"));
}

void buildAndWait(StudyWindow* w) {
    QEventLoop loop;
    QObject::connect(w, &StudyWindow::studyFinished, &loop, &QEventLoop::quit);
    part<QPushButton>(w, "buildButton")->click();
    loop.exec();
}

int mapMemory(int columns, int rows, int trials, const QString& csv) {
    auto* w = new StudyWindow(Scenario{200, 2, 3, 1000, 10, 3, 1400});
    w->show();
    QApplication::processEvents();
    setUp(w, 1, columns, rows, trials, 1);
    std::printf("window open:   %s\n", memoryLine().c_str());
    for (int build = 1; build <= 2; ++build) {
        buildAndWait(w);
        QApplication::processEvents();
        std::printf("after build %d: %s\n", build, memoryLine().c_str());
        std::fflush(stdout);
    }
    if (!csv.isEmpty()) {
        w->exportCsv(csv);
        std::printf("after the CSV: %s\n", memoryLine().c_str());
    }
    delete w;
    return 0;
}

int saveFiles(const QString& dir) {
    QDir().mkpath(dir);
    const char* methods[] = {"trials", "exact", "both"};
    for (int method = 0; method < 3; ++method) {
        for (int rows : {0, 4}) {
            auto* w = new StudyWindow(Scenario{200, 2, 3, 1000, 10, 3, 1400});
            w->show();
            setUp(w, method, 6, rows, 300, 150);
            buildAndWait(w);
            const QString name = dir + QStringLiteral("/%1-%2").arg(QLatin1String(methods[method]),
                                                                   rows ? QStringLiteral("map") : QStringLiteral("curve"));
            w->exportCsv(name + QStringLiteral(".csv"));
            QPdfWriter pdf(name + QStringLiteral(".pdf"));
            pdf.setCreator(QStringLiteral("airduel"));
            paintStudyReport(pdf, w->reportContent(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
            delete w;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == u"files") return saveFiles(args[2]);
    if (args.size() >= 2 && args[1] == u"map") {
        return mapMemory(args.size() > 2 ? args[2].toInt() : 1000, args.size() > 3 ? args[3].toInt() : 1000,
                         args.size() > 4 ? args[4].toInt() : 400, args.value(5));
    }
    std::fprintf(stderr, "usage: %s map [COLUMNS [ROWS [TRIALS [CSV]]]] | files DIR\n", argv[0]);
    return 2;
}
