// SPDX-License-Identifier: GPL-3.0-or-later
// config.dat: its seven texts, their conversion, and a message naming the file and the line
// for anything else.

#include <gtest/gtest.h>

#include <unistd.h>

#include "scenariotext/intconv.h"
#include "scenariotext/scenariofile.h"

using namespace airduel;

namespace {

using Values = std::array<std::int32_t, Scenario::kFieldCount>;
const Values kInitialValues{200, 2, 3, 1000, 10, 3, 1400};

std::string lines(const std::vector<std::string>& texts, const std::string& end) {
    std::string out;
    for (const std::string& t : texts) out += t + end;
    return out;
}

const std::vector<std::string> kInitial(kInitialTexts.begin(), kInitialTexts.end());

// The initial texts with line `line` (1-based) replaced.
std::vector<std::string> with(int line, const std::string& text) {
    std::vector<std::string> t = kInitial;
    t[static_cast<std::size_t>(line - 1)] = text;
    return t;
}

// --- Splitting into seven texts ------------------------------------------------------

struct TextsCase {
    const char* name;
    std::string bytes;
    ScenarioTexts texts;  // when valid
    int errorLine;        // 0 when valid
};
void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

const TextsCase kTextsCases[] = {
    {"crlf", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n", kInitialTexts, 0},
    {"lf", "200\n2\n3\n1000\n10\n3\n1400\n", kInitialTexts, 0},
    {"noFinalLineEnd", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400", kInitialTexts, 0},
    {"textsAsTheyStand", " 200 \r\nabc\r\n\r\n+3\r\n$A\r\n-1\r\n1 4\r\n", {" 200 ", "abc", "", "+3", "$A", "-1", "1 4"}, 0},
    {"loneCrStays", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r", {"200", "2", "3", "1000", "10", "3", "1400\r"}, 0},
    {"empty", "", {}, 1},
    {"sixLines", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n", {}, 7},
    {"eightLines", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n5\r\n", {}, 8},
    {"trailingEmptyLine", "200\n2\n3\n1000\n10\n3\n1400\n\n", {}, 8},
};

class ScenarioTextsOfAFile : public ::testing::TestWithParam<TextsCase> {};

TEST_P(ScenarioTextsOfAFile, TextsOrError) {
    const TextsCase& c = GetParam();
    if (c.errorLine == 0) {
        EXPECT_EQ(parseScenarioTexts(c.bytes, "config.dat"), c.texts);
        return;
    }
    try {
        parseScenarioTexts(c.bytes, "config.dat");
        FAIL() << "accepted";
    } catch (const ScenarioFileError& e) {
        EXPECT_EQ(e.line(), c.errorLine);
        EXPECT_NE(std::string(e.what()).find("config.dat"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(, ScenarioTextsOfAFile, ::testing::ValuesIn(kTextsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, NulBytesStayInTheText) {
    const std::string bytes("2\0" "0\n2\n3\n1000\n10\n3\n1400\n", 22);
    const ScenarioTexts t = parseScenarioTexts(bytes, "x");
    EXPECT_EQ(t[0], std::string("2\0" "0", 3));
    Scenario s;
    EXPECT_THROW(readInto(s, t), ConvertError);
}

TEST(ScenarioFile, ReadIntoStoresFieldsBeforeTheFirstInvalidOne) {
    Scenario s{9, 9, 9, 9, 9, 9, 9};
    const ScenarioTexts texts = {"1", "2", "x", "4", "y", "6", "7"};
    try {
        readInto(s, texts);
        FAIL() << "accepted";
    } catch (const FieldError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
        EXPECT_EQ(e.field(), 2);
    }
    EXPECT_EQ(s.values(), (std::array<std::int32_t, 7>{1, 2, 9, 9, 9, 9, 9}));
}

// --- Good files --------------------------------------------------------------------------

struct GoodCase {
    const char* name;
    std::string bytes;
    Values values;
};
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

const GoodCase kGoodCases[] = {
    {"asTheWindowWritesItCrLf", lines(kInitial, "\r\n"), kInitialValues},
    {"lfLineEnds", lines(kInitial, "\n"), kInitialValues},
    {"lastLineWithoutItsLineEnd", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400", kInitialValues},
    {"mixedLineEnds", "200\n2\r\n3\n1000\r\n10\n3\r\n1400", kInitialValues},
    {"blanksSignsAndHexadecimal", lines({" 300", "+2", "$3", "0x3E8", "-10", "X3", "  -1400"}, "\r\n"),
     {300, 2, 3, 1000, -10, 3, -1400}},
    {"limitsOf32Bits", lines({"2147483647", "-2147483648", "$FFFFFFFF", "0", "-0", "$80000000", "00001400"}, "\r\n"),
     {2147483647, -2147483647 - 1, -1, 0, 0, -2147483647 - 1, 1400}},
};

class GoodScenarioFile : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodScenarioFile, GivesTheValues) {
    EXPECT_EQ(parseScenarioFile(GetParam().bytes, "config.dat").scenario.values(), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(, GoodScenarioFile, ::testing::ValuesIn(kGoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, TextsAreKeptAsWritten) {
    const ScenarioFile f = parseScenarioFile(" 300\r\n+2\r\n$3\r\n0x3E8\r\n-10\r\nX3\r\n1400\r\n", "config.dat");
    const ScenarioTexts expected = {" 300", "+2", "$3", "0x3E8", "-10", "X3", "1400"};
    EXPECT_EQ(f.texts, expected);
}

// --- Bad files: the file and the line named ----------------------------------------------

struct BadCase {
    const char* name;
    std::string bytes;
    int line;
    std::string message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const BadCase kBadCases[] = {
    {"sixLines", lines({kInitial.begin(), kInitial.end() - 1}, "\r\n"), 7,
     "Файл «config.dat», строка 7: строки нет — в файле должно быть семь строк."},
    {"emptyFile", "", 1, "Файл «config.dat», строка 1: строки нет — в файле должно быть семь строк."},
    {"eightLines", lines(kInitial, "\r\n") + "5\r\n", 8,
     "Файл «config.dat», строка 8: лишняя строка — в файле должно быть ровно семь строк."},
    {"anEmptyLineAfterTheSeventh", lines(kInitial, "\r\n") + "\r\n", 8,
     "Файл «config.dat», строка 8: лишняя строка — в файле должно быть ровно семь строк."},
    {"crAloneEndsNoLine", lines(kInitial, "\r"), 2,
     "Файл «config.dat», строка 2: строки нет — в файле должно быть семь строк."},
    {"letters", lines(with(3, "abc"), "\r\n"), 3, "Файл «config.dat», строка 3: 'abc' is not a valid integer value."},
    {"anEmptyLine", lines(with(2, ""), "\r\n"), 2, "Файл «config.dat», строка 2: '' is not a valid integer value."},
    {"trailingBlank", lines(with(4, "1000 "), "\r\n"), 4,
     "Файл «config.dat», строка 4: '1000 ' is not a valid integer value."},
    {"decimalPoint", lines(with(1, "200.5"), "\n"), 1,
     "Файл «config.dat», строка 1: '200.5' is not a valid integer value."},
    {"beyond32Bits", lines(with(7, "2147483648"), "\r\n"), 7,
     "Файл «config.dat», строка 7: '2147483648' is not a valid integer value."},
    {"cyrillicText", lines(with(5, "десять"), "\r\n"), 5,
     "Файл «config.dat», строка 5: 'десять' is not a valid integer value."},
    {"theFirstInvalidLineIsNamed", lines({"200", "2", "x", "1000", "10", "y", "1400"}, "\r\n"), 3,
     "Файл «config.dat», строка 3: 'x' is not a valid integer value."},
    {"aByteOrderMarkIsNoBlank", "\xEF\xBB\xBF" + lines(kInitial, "\r\n"), 1,
     "Файл «config.dat», строка 1: '\xEF\xBB\xBF" "200' is not a valid integer value."},
    {"aRunawayLineIsQuotedInPart", lines(with(6, std::string(300, '7') + "x"), "\r\n"), 6,
     "Файл «config.dat», строка 6: '" + std::string(120, '7') + "…' is not a valid integer value."},
    {"aRunawayLineIsCutBetweenLetters", lines(with(6, "1" + std::string(118, 'x') + "дддд"), "\r\n"), 6,
     "Файл «config.dat», строка 6: '1" + std::string(118, 'x') + "…' is not a valid integer value."},
};

class BadScenarioFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScenarioFile, NamesTheFileAndTheLine) {
    const BadCase& c = GetParam();
    try {
        parseScenarioFile(c.bytes, "config.dat");
        FAIL() << "accepted";
    } catch (const ScenarioFileError& e) {
        EXPECT_EQ(e.what(), c.message);
        EXPECT_EQ(e.line(), c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(, BadScenarioFile, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
