// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitysettings.h"

#include <QSettings>

namespace airduel {

namespace {

// Reading and writing both come through here, so they use the same store. QSettings can't be
// copied; returning it by value works because the object is built directly in the caller.
QSettings stored() { return QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")); }

QString key(const char* name) { return QStringLiteral("sensitivity/%1").arg(QLatin1String(name)); }

}  // namespace

// A key not yet stored takes its value from d, a struct with the header's defaults. Ranges are not
// checked here: the window clamps the measure and the tab itself.
SensitivitySettings loadSensitivitySettings() {
    const QSettings s = stored();
    const SensitivitySettings d;
    SensitivitySettings r;
    r.measure = s.value(key("measure"), d.measure).toInt();
    r.percent = s.value(key("percent"), d.percent).toDouble();
    r.step = s.value(key("step"), d.step).toInt();
    r.byStep = s.value(key("byStep"), d.byStep).toBool();
    r.samples = s.value(key("samples"), d.samples).toInt();
    r.bootstrap = s.value(key("bootstrap"), d.bootstrap).toInt();
    // Kept as text, since a seed may need the whole unsigned 64-bit range.
    r.seed = s.value(key("seed"), d.seed).toString();
    r.tab = s.value(key("tab"), d.tab).toInt();
    return r;
}

// Writes every field, so the caller has to fill the whole struct: one left at its default replaces
// what was stored.
void saveSensitivitySettings(const SensitivitySettings& r) {
    QSettings s = stored();
    s.setValue(key("measure"), r.measure);
    s.setValue(key("percent"), r.percent);
    s.setValue(key("step"), r.step);
    s.setValue(key("byStep"), r.byStep);
    s.setValue(key("samples"), r.samples);
    s.setValue(key("bootstrap"), r.bootstrap);
    s.setValue(key("seed"), r.seed);
    s.setValue(key("tab"), r.tab);
}

}  // namespace airduel
