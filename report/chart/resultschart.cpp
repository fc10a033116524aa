/*
 * Chooses which chart shows the results: makeResultsChart asks openGlAvailable, which tries a
 * throwaway context on an offscreen surface, and builds the bars chart if that works and the flat
 * one if not. The probe reads the platform name, so the QGuiApplication must exist first. barMark
 * stands apart and passes the locale's separators to the shared mark formatter.
 */
#include "resultschart.h"

#include <QGuiApplication>
#include <QLocale>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "report/percent.h"

namespace airduel {

std::unique_ptr<ResultsChart> makeBarsChart(QWidget* parent);
std::unique_ptr<ResultsChart> makeFlatChart(QWidget* parent);

bool openGlAvailable() {
    // These platforms have no OpenGL the 3D chart could use (it crashes on them).
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal" || platform == u"linuxfb" || platform == u"vnc")
        return false;
    // AIRDUEL_CHART=flat chooses the flat chart even where OpenGL works, before any context is
    // created.
    if (qEnvironmentVariable("AIRDUEL_CHART") == u"flat") return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, since makeCurrent needs the two to be
    // compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

std::unique_ptr<ResultsChart> makeResultsChart(QWidget* parent) {
    return openGlAvailable() ? makeBarsChart(parent) : makeFlatChart(parent);
}

QString barMark(double value, const QLocale& locale) {
    return QString::fromStdString(markText(value, locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()));
}

}  // namespace airduel
