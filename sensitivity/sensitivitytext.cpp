// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitytext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "exact/launchschedule.h"
#include "language/language.h"
#include "report/launchplantext.h"
#include "report/realtext.h"
#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

// A name in the quotation marks of the current language.
std::string quoted(const std::string& text) { return substitute(translated("«%1»"), {text}); }

// Three decimals, so 85.1764 with a point as the symbol reads "85.176 %".
std::string shareText(double percent, const std::string& decimal) { return fixedText(percent, 3, decimal) + " %"; }

// Lists the values in the scenario's own order, without names, to identify a design point.
std::string inputsText(const Scenario& s) {
    std::string text;
    for (std::int32_t v : s.values()) text += (text.empty() ? "" : ", ") + std::to_string(v);
    return text;
}

// The launch plans of two scenarios that differ in one input, where they differ in what
// fits: the reason the share moves that the numbers show. Empty where they do not differ or
// either has no plan.
std::optional<std::pair<std::string, std::string>> differingPlans(const Scenario& low, const Scenario& high,
                                                                  const std::string& decimal) {
    try {
        // Both plans start from the same default engagement state, so a difference comes from the
        // scenarios alone.
        const LaunchSchedule a = launchSchedule(low, EngagementState{});
        const LaunchSchedule b = launchSchedule(high, EngagementState{});
        // Only the numbers of launches and of missiles carried are compared. Plans that differ
        // merely in their times count as equal and give no reason.
        if (a.battery.size() == b.battery.size() && a.aircraft.size() == b.aircraft.size() &&
            a.batteryCarried == b.batteryCarried && a.aircraftCarried == b.aircraftCarried)
            return std::nullopt;
        return std::pair(launchPlanLine(a, decimal), launchPlanLine(b, decimal));
    } catch (const std::exception&) {
        // The plan only supplements a sentence that stands without it, so a scenario with no plan
        // drops the explanation and not the whole text.
        return std::nullopt;
    }
}

std::string planReason(const TornadoBar& bar, const std::string& decimal) {
    // A side may have no evaluation, and then there is no scenario to plan for.
    if (!bar.low.evaluation || !bar.high.evaluation) return "";
    const auto plans = differingPlans(bar.low.evaluation->scenario, bar.high.evaluation->scenario, decimal);
    if (!plans) return "";
    return substitute(translated("При %1: %2; при %3: %4"),
                      {std::to_string(bar.low.value), plans->first, std::to_string(bar.high.value), plans->second});
}

// The input with the largest total index; none where no index is defined.
std::optional<std::size_t> sobolLeader(const Sobol& s) {
    const auto& total = s.indices.total;
    std::size_t lead = 0;
    for (std::size_t i = 0; i < total.size(); ++i) {
        // The strict comparison keeps the earlier input on a tie: totals 0.2, 0.5, 0.5 give
        // position 1. A defined index also replaces an undefined one at the start.
        if (total[i].estimate && (!total[lead].estimate || *total[i].estimate > *total[lead].estimate)) lead = i;
    }
    // The emptiness test must come first, as total[0] does not exist in an empty vector.
    if (total.empty() || !total[lead].estimate) return std::nullopt;
    return lead;
}

}  // namespace

std::string indexText(const std::optional<double>& value, const std::string& decimal) {
    return value ? fixedText(*value, 3, decimal) : "—";
}

std::string tornadoSideText(const TornadoSide& side, const std::string& decimal) {
    // The order of the tests matters: the specific reason goes before the general one for a
    // missing evaluation, and the evaluation is checked before it is dereferenced.
    if (side.outOfRange) return translated("вне 32-битного диапазона");
    if (!side.evaluation) return translated("не определено");
    if (side.evaluation->percent) return shareText(*side.evaluation->percent, decimal);
    return whyNoShare(*side.evaluation, decimal);
}

std::string tornadoSentence(const Tornado& t, const std::string& decimal) {
    const std::string measure = quoted(measureCaption(t.settings.measure));
    // Relies on the bars being sorted with the largest swing first and those without a swing last.
    // A front bar without one then means that no bar has one.
    if (t.bars.empty() || !t.bars.front().swing())
        return substitute(translated("Размаха доли %1 нет ни у одного входа: точных долей на концах нет"), {measure});
    const double top = *t.bars.front().swing();
    // The largest swing is 0, so no leader is named; otherwise the same bars would be listed both
    // as leaders and as inputs without effect.
    if (top == 0)
        return substitute(translated("Ни один вход при этих изменениях не меняет долю %1"), {measure});
    std::vector<const TornadoBar*> leaders, still;
    for (const TornadoBar& bar : t.bars) {
        const auto s = bar.swing();
        // Ties are exact, not rounded: swings of 2.0001 and 2.0002 print alike, yet only the
        // larger one leads.
        if (s && *s == top) leaders.push_back(&bar);
        // A bar without a swing enters neither list, since its effect is unknown and not zero.
        if (s && *s == 0) still.push_back(&bar);
    }
    const std::string swing = fixedText(top, 3, decimal);
    std::string sentence;
    if (leaders.size() == 1) {
        const TornadoBar& bar = *leaders.front();
        // A bar with a swing is taken to have shares at both ends, so they are dereferenced
        // without a test.
        sentence = substitute(translated("Сильнее всего долю %1 меняет %2: %3 при %4, %5 при %6 (размах %7 п. п.)"),
                              {measure, quoted(fieldCaption(bar.field)), shareText(*bar.low.percent(), decimal),
                               std::to_string(bar.low.value), shareText(*bar.high.percent(), decimal),
                               std::to_string(bar.high.value), swing});
        // Launch plans are explained for a single leader only; tied leaders would each need their
        // own pair of plans.
        if (const std::string why = planReason(bar, decimal); !why.empty()) sentence += ". " + why;
    } else {
        std::string names;
        for (const TornadoBar* bar : leaders) names += (names.empty() ? "" : ", ") + quoted(fieldCaption(bar->field));
        sentence = substitute(translated("Сильнее всего и одинаково долю %1 меняют %2 (размах %3 п. п.)"),
                              {measure, names, swing});
    }
    if (!still.empty()) {
        std::string names;
        for (const TornadoBar* bar : still) names += (names.empty() ? "" : ", ") + quoted(fieldCaption(bar->field));
        sentence += ". " + substitute(translated("Не меняют её: %1"), {names});
    }
    return sentence;
}

std::string sobolSentence(const Sobol& s, const std::string& decimal) {
    const std::string measure = quoted(measureCaption(s.settings.measure));
    const auto& total = s.indices.total;
    const std::optional<std::size_t> leader = sobolLeader(s);
    if (!leader)
        return substitute(translated("Доля %1 во всех точках одна и та же (%2): индексы не определены"),
                          {measure, shareText(s.indices.mean, decimal)});
    const std::size_t lead = *leader;
    const auto name = [&](std::size_t i) { return quoted(fieldCaption(s.settings.ranges[i].field)); };
    std::string sentence =
        total[lead].low
            ? substitute(
                  translated("Больше всего разброса доли %1 даёт %2: полный индекс %3 (95 %%: %4…%5), первого порядка %6"),
                  {measure, name(lead), indexText(total[lead].estimate, decimal), indexText(total[lead].low, decimal),
                   indexText(total[lead].high, decimal), indexText(s.indices.first[lead].estimate, decimal)})
            : substitute(translated("Больше всего разброса доли %1 даёт %2: полный индекс %3, первого порядка %4"),
                         {measure, name(lead), indexText(total[lead].estimate, decimal),
                          indexText(s.indices.first[lead].estimate, decimal)});
    // Only what the intervals support: a runner-up whose interval reaches the leader's.
    std::string close;
    for (std::size_t i = 0; i < total.size(); ++i) {
        if (i == lead || !total[i].high || !total[lead].low) continue;
        // One comparison is enough because no other estimate exceeds the leader's. With a leader's
        // lower bound of 0.45, an upper bound of 0.47 overlaps and is named, while 0.40 is not.
        if (*total[i].high >= *total[lead].low) close += (close.empty() ? "" : ", ") + name(i);
    }
    if (!close.empty())
        sentence += ". " + substitute(translated("Интервал полного индекса перекрывается с %1: первенство не доказано"), {close});
    return sentence;
}

std::string sobolPlanReason(const Sobol& s, const std::string& decimal) {
    const std::optional<std::size_t> lead = sobolLeader(s);
    if (!lead) return "";
    const SobolRange& r = s.settings.ranges[*lead];
    // A range may be given in descending order. Sorting its ends puts the smaller value first in
    // the text.
    const auto [from, to] = std::minmax(r.from, r.to);
    // Both scenarios are copies of the base, so the leading input is the only one that differs
    // between them.
    Scenario low = s.settings.base, high = s.settings.base;
    low.field(r.field) = from;
    high.field(r.field) = to;
    const auto plans = differingPlans(low, high, decimal);
    if (!plans) return "";
    return substitute(translated("При %1 (прочие входы как в исходном сценарии): %2; при %3: %4"),
                      {std::to_string(from), plans->first, std::to_string(to), plans->second});
}

std::string sobolNoShareText(const SobolNoShare& e, const std::string& decimal) {
    // The number is the point's position in the design, counted from 0 across all blocks. The
    // input values follow it so that the point can be evaluated by itself.
    return substitute(translated("Индексы Соболя не вычислены: в точке № %1 (%2) нет точной доли: %3"),
                      {std::to_string(e.index()), inputsText(e.evaluation().scenario), whyNoShare(e.evaluation(), decimal)});
}

}  // namespace airduel
