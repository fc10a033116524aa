// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' texts in English and back in Russian, looked up in the built catalogue.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "language/language.h"
#include "report/expectedtext.h"
#include "report/outcomes.h"
#include "report/reportlines.h"
#include "report/systemerror.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/refusal.h"
#include "scenariotext/scenariofile.h"

namespace airduel {
namespace {

TEST(Substitute, NumberedPlacesInAnyOrder) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 of %2", "a of b"},
        {"%2, %1", "b, a"},
        {"%1%%", "a%"},
        {"%3 stays, %", "%3 stays, %"},
        {"%1%1", "aa"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(substitute(c.pattern, {"a", "b"}), c.expected) << c.pattern;
}

TEST(LanguageName, OnlyTheTwoCodes) {
    EXPECT_EQ(languageNamed("ru"), Language::Russian);
    EXPECT_EQ(languageNamed("en"), Language::English);
    for (const char* other : {"", "RU", "english", "de", "en_US"}) EXPECT_FALSE(languageNamed(other)) << other;
}

// Each case: a text as the Russian and the English program say it.
struct Said {
    const char* what;
    std::string (*say)();
    const char* russian;
    const char* english;
};

class English : public ::testing::TestWithParam<Said> {
protected:
    void TearDown() override { setLanguage(Language::Russian); }
};

TEST_P(English, ThenRussianAgain) {
    const Said& s = GetParam();
    setLanguage(Language::Russian);
    EXPECT_EQ(s.say(), s.russian);
    setLanguage(Language::English);
    EXPECT_EQ(s.say(), s.english);
    setLanguage(Language::Russian);
    EXPECT_EQ(s.say(), s.russian);
}

OutcomeTally initialTally() {
    OutcomeTally t;
    t.aircraftDestroyedOnly = 7;
    t.bothDestroyed = 329;
    t.bothIntact = 2;
    return t;
}

const Said kSaid[] = {
    {"header", [] { return headerLine(400); },
     "------------------------ Количество испытаний: 400 ------------------------",
     "------------------------ Number of trials: 400 ------------------------"},
    {"line", [] { return reportLines(400, initialTally(), ".")[2]; },
     "2. Самолет гибнет - батарея ПВО выживает: 1.750%", "2. Aircraft destroyed - battery survives: 1.750%"},
    {"notCounted", [] { return std::string(outcomeCaption(Outcome::None)); }, "Исход не засчитан",
     "Outcome not counted"},
    {"caption", [] { return std::string(fieldCaption(6)); }, "Мак. дальность полета ракеты ЗРУ",
     "Max. range of a battery missile"},
    {"refusal", [] { return refusalText(ScenarioRefused(ScenarioRefused::Side::Battery, 1001)); },
     "Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000: такой расчет невозможен",
     "The battery's missile count (1001) exceeds 1000: such a calculation is impossible"},
    {"systemError", [] { return systemErrorText(EACCES); }, "доступ запрещён", "permission denied"},
    {"unknownSystemError", [] { return systemErrorText(-7); }, "системная ошибка -7", "system error -7"},
    {"longRun", [] { return longRunLine(std::nullopt, "."); }, "В пределе: не определено",
     "In the long run: undefined"},
    {"scenarioLine",
     [] {
         try {
             parseScenarioTexts("1\n2\n", "s.dat");
         } catch (const ScenarioFileError& e) {
             return std::string(e.what());
         }
         return std::string();
     },
     "Файл «s.dat», строка 3: строки нет — в файле должно быть семь строк.",
     "The file “s.dat”, line 3: the line is missing — the file must have seven lines."},
};

INSTANTIATE_TEST_SUITE_P(Texts, English, ::testing::ValuesIn(kSaid),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace airduel
