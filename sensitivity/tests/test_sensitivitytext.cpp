// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences under the tornado and the Sobol indices: the leader, and the launch plans
// only where they change; ties, an input that changes nothing, no share at all, intervals
// that do not single a leader out.

#include <gtest/gtest.h>

#include "sensitivity/sensitivitytext.h"

namespace airduel {
namespace {

const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

TornadoSettings initial() {
    TornadoSettings s;
    s.base = kInitial;
    return s;
}

TornadoSide side(std::int64_t value, std::optional<double> percent, int field = 0) {
    TornadoSide s;
    s.value = value;
    Evaluation e;
    e.scenario = kInitial;
    e.scenario.field(field) = static_cast<std::int32_t>(value);
    e.percent = percent;
    s.evaluation = e;
    return s;
}

TEST(TornadoSentence, NamesTheLeaderAndWhyFromTheLaunchPlans) {
    EXPECT_EQ(tornadoSentence(runTornado(initial()), ","),
              "Сильнее всего долю «Самолёт поражён» меняет «Кол-во ракет в боекомплекте самолета»: 42,000 % при 1, "
              "96,581 % при 5 (размах 54,581 п. п.). При 1: ЗРУ успевает выпустить 1 ракету из 3 (окно стрельбы 4), "
              "самолёт — 1 из 1; при 5: ЗРУ успевает выпустить 3 ракеты из 3 (окно стрельбы 20), самолёт — 5 из 5. "
              "Не меняют её: «Скорость самолета»");
}

TEST(TornadoSentence, SaysNoMoreThanTheNumbers) {
    Tornado t;
    t.settings.measure = Measure::BatteryDestroyed;
    // Two leaders with the same swing: no reason is given for either.
    t.bars = {{1, 2, side(1, 10.0, 1), side(3, 30.0, 1)}, {5, 3, side(1, 40.0, 5), side(5, 20.0, 5)},
              {0, 200, side(100, 5.0), side(300, 6.0)}};
    EXPECT_EQ(tornadoSentence(t, "."),
              "Сильнее всего и одинаково долю «ЗРУ поражена» меняют «Интервал м/у пусками ракет самолета», "
              "«Кол-во ракет в боекомплекте ЗРУ» (размах 20.000 п. п.)");
    // A leader whose two ends launch alike: no plan is quoted.
    t.bars = {{0, 200, side(100, 5.0), side(300, 7.5)}, {1, 2, side(1, 10.0, 1), side(3, 10.0, 1)}};
    EXPECT_EQ(tornadoSentence(t, "."),
              "Сильнее всего долю «ЗРУ поражена» меняет «Скорость самолета»: 5.000 % при 100, 7.500 % при 300 "
              "(размах 2.500 п. п.). Не меняют её: «Интервал м/у пусками ракет самолета»");
    t.bars = {{0, 200, side(100, 5.0), side(300, 5.0)}};
    EXPECT_EQ(tornadoSentence(t, "."), "Ни один вход при этих изменениях не меняет долю «ЗРУ поражена»");
    t.bars = {{0, 200, side(100, std::nullopt), side(300, 5.0)}};
    EXPECT_EQ(tornadoSentence(t, "."), "Размаха доли «ЗРУ поражена» нет ни у одного входа: точных долей на концах нет");
}

TEST(TornadoSideText, AShareOrWhyThereIsNone) {
    EXPECT_EQ(tornadoSideText(side(1, 12.5), ","), "12,500 %");
    TornadoSide out;
    out.outOfRange = true;
    EXPECT_EQ(tornadoSideText(out, "."), "вне 32-битного диапазона");
    TornadoSide refused = side(1200, std::nullopt, 5);
    refused.evaluation->point.failed = true;
    refused.evaluation->point.error = "Floating point division by zero";
    EXPECT_EQ(tornadoSideText(refused, "."), "Floating point division by zero.");
}

Sobol sobolOf(std::vector<IndexEstimate> first, std::vector<IndexEstimate> total) {
    Sobol s;
    s.settings.ranges = {{5, 1, 6}, {2, 1, 6}, {0, 100, 300}};
    s.indices.first = std::move(first);
    s.indices.total = std::move(total);
    s.indices.mean = 63.25;
    s.indices.variance = 10;
    return s;
}

TEST(SobolSentence, NamesTheLeaderAndOnlyWhatTheIntervalsSupport) {
    const IndexEstimate zero{0.0, 0.0, 0.0};
    Sobol s = sobolOf({{0.45, 0.4, 0.5}, {0.3, 0.25, 0.35}, zero}, {{0.62, 0.58, 0.66}, {0.41, 0.37, 0.45}, zero});
    EXPECT_EQ(sobolSentence(s, ","),
              "Больше всего разброса доли «Самолёт поражён» даёт «Кол-во ракет в боекомплекте ЗРУ»: полный индекс 0,620 "
              "(95 %: 0,580…0,660), первого порядка 0,450");
    s.indices.total[1] = {0.6, 0.55, 0.63};
    EXPECT_EQ(sobolSentence(s, "."),
              "Больше всего разброса доли «Самолёт поражён» даёт «Кол-во ракет в боекомплекте ЗРУ»: полный индекс 0.620 "
              "(95 %: 0.580…0.660), первого порядка 0.450. Интервал полного индекса перекрывается с «Кол-во ракет в "
              "боекомплекте самолета»: первенство не доказано");
    // Without a bootstrap there are no intervals to quote or compare.
    for (IndexEstimate& e : s.indices.total) e.low = e.high = std::nullopt;
    EXPECT_EQ(sobolSentence(s, "."),
              "Больше всего разброса доли «Самолёт поражён» даёт «Кол-во ракет в боекомплекте ЗРУ»: полный индекс 0.620, "
              "первого порядка 0.450");
    s.indices.first.assign(3, {});
    s.indices.total.assign(3, {});
    EXPECT_EQ(sobolSentence(s, "."), "Доля «Самолёт поражён» во всех точках одна и та же (63.250 %): индексы не определены");
}

// The leader's range ends with the others at the base: their launch plans where they differ.
TEST(SobolPlanReason, ThePlansAtTheLeadersRangeEnds) {
    const IndexEstimate zero{0.0, 0.0, 0.0};
    Sobol s = sobolOf({zero, {0.7, 0.6, 0.8}, zero}, {zero, {0.8, 0.7, 0.9}, {0.1, 0.05, 0.15}});
    s.settings.base = kInitial;
    s.settings.ranges[1] = {2, 5, 1};  // typed from the top: the plans still go from low to high
    EXPECT_EQ(sobolPlanReason(s, ","),
              "При 1 (прочие входы как в исходном сценарии): ЗРУ успевает выпустить 1 ракету из 3 (окно стрельбы 4), "
              "самолёт — 1 из 1; при 5: ЗРУ успевает выпустить 3 ракеты из 3 (окно стрельбы 20), самолёт — 5 из 5");
    // A leader whose ends launch alike, and no leader at all: nothing is claimed.
    s.indices.total = {zero, zero, {0.1, 0.05, 0.15}};
    EXPECT_EQ(sobolPlanReason(s, ","), "");
    s.indices.total.assign(3, {});
    EXPECT_EQ(sobolPlanReason(s, ","), "");
}

TEST(SobolNoShareText, NamesThePointItsInputsAndWhy) {
    Evaluation e;
    e.scenario = {0, 2, 3, 1000, 10, 3, 1400};
    e.point.failed = true;
    e.point.error = "Floating point division by zero";
    EXPECT_EQ(sobolNoShareText(SobolNoShare(17, e), "."),
              "Индексы Соболя не вычислены: в точке № 17 (0, 2, 3, 1000, 10, 3, 1400) нет точной доли: Floating point "
              "division by zero.");
}

}  // namespace
}  // namespace airduel
