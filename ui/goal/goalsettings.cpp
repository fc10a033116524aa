// SPDX-License-Identifier: GPL-3.0-or-later
#include "goalsettings.h"

#include <QSettings>

#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

// QSettings can't be copied or moved; returned as a temporary, it is built straight in the
// caller's variable.
QSettings stored() { return QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")); }

// field indexes kFieldNames unchecked, so it must be a real input number; the cast would turn -1
// into a huge index.
QString rangeKey(int field, const char* end) {
    return QStringLiteral("goalSeek/%1/%2").arg(QLatin1String(kFieldNames[static_cast<std::size_t>(field)]), QLatin1String(end));
}

// A missing key and a value that isn't a number both fail toInt and come back empty, which leaves
// the caller free to use its own default.
std::optional<std::int32_t> readInt(const QSettings& s, const QString& key) {
    bool ok = false;
    const int v = s.value(key).toInt(&ok);
    return ok ? std::optional<std::int32_t>(v) : std::nullopt;
}

}  // namespace

GoalSettings loadGoalSettings() {
    const QSettings s = stored();
    GoalSettings g;
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        GoalRangeSetting& r = g.ranges[static_cast<std::size_t>(i)];
        r.from = readInt(s, rangeKey(i, "from"));
        r.to = readInt(s, rangeKey(i, "to"));
    }
    // toString can't report failure, so a missing key is told from a stored one by isValid().
    if (const QVariant m = s.value(QStringLiteral("goalSeek/measure")); m.isValid()) g.measure = m.toString().toStdString();
    g.atLeast = s.value(QStringLiteral("goalSeek/atLeast"), true).toBool();
    bool ok = false;
    const double target = s.value(QStringLiteral("goalSeek/target")).toDouble(&ok);
    // Without a readable number the target keeps the default from GoalSettings, 90.
    if (ok) g.target = target;
    return g;
}

void saveGoalRange(int field, std::int32_t from, std::int32_t to) {
    QSettings s = stored();
    s.setValue(rangeKey(field, "from"), from);
    s.setValue(rangeKey(field, "to"), to);
}

void saveGoalQuestion(const std::string& measure, bool atLeast, double target) {
    QSettings s = stored();
    s.setValue(QStringLiteral("goalSeek/measure"), QString::fromStdString(measure));
    s.setValue(QStringLiteral("goalSeek/atLeast"), atLeast);
    s.setValue(QStringLiteral("goalSeek/target"), target);
}

}  // namespace airduel
