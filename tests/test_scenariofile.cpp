// SPDX-License-Identifier: GPL-3.0-or-later
// config.dat: its seven texts, their conversion, and a message naming the file and the line
// for anything else.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "scenariotext/intconv.h"
#include "scenariotext/scenariofile.h"

using namespace airduel;

namespace {

using Values = std::array<std::int32_t, Scenario::kFieldCount>;
const Values kInitialValues{200, 2, 3, 1000, 10, 3, 1400};

// The line end follows every text, the last one included, so a file without its final line end has
// to be spelled out by hand.
std::string lines(const std::vector<std::string>& texts, const std::string& end) {
    std::string out;
    for (const std::string& t : texts) out += t + end;
    return out;
}

// Has to stay above the case tables: objects at namespace scope in one file are initialized in
// order of definition, and the tables call lines() and with() on this vector while they are being
// built.
const std::vector<std::string> kInitial(kInitialTexts.begin(), kInitialTexts.end());

// The initial texts with line `line` (1-based) replaced.
std::vector<std::string> with(int line, const std::string& text) {
    std::vector<std::string> t = kInitial;
    // Operator [] does not check the index, so `line` must be 1 to 7; 0 would wrap to a huge
    // index.
    t[static_cast<std::size_t>(line - 1)] = text;
    return t;
}

// Conversion goes field by field and stops at the first bad text: 1 and 2 are stored, "x" raises
// the error, and the later "4", "6" and "7" are not stored although they are valid. The bad "y" is
// not reported.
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

// --- Good files: the seven texts as written, and their values ------------------------------

const ScenarioTexts kWrittenAsTheyStand = {" 300", "+2", "$3", "0x3E8", "-10", "X3", "  -1400"};
// Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is the smallest value,
// while decimal 2147483648 is refused among the bad files. Leading zeros do not mean octal:
// 00001400 is 1400.
const ScenarioTexts kLimitsOf32Bits = {"2147483647", "-2147483648", "$FFFFFFFF", "0", "-0", "$80000000", "00001400"};

struct GoodCase {
    const char* name;
    std::string bytes;
    Values values;
    // Rows that differ only in line ends or a leading mark leave this out and expect the initial
    // texts.
    ScenarioTexts texts = kInitialTexts;
};
// GoogleTest finds this overload through the argument's type and prints the case name in place of
// a dump of the whole struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// LF and CR LF both end a line, even mixed in one file, and the seventh line counts without its
// line end. The smallest 32-bit value is written as -2147483647 - 1 because 2147483648 does not
// fit in an int.
const GoodCase kGoodCases[] = {
    {"asTheWindowWritesItCrLf", lines(kInitial, "\r\n"), kInitialValues},
    {"lfLineEnds", lines(kInitial, "\n"), kInitialValues},
    {"lastLineWithoutItsLineEnd", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400", kInitialValues},
    {"mixedLineEnds", "200\n2\r\n3\n1000\r\n10\n3\r\n1400", kInitialValues},
    // As some editors save UTF-8: the mark before the first line is no part of it.
    {"aLeadingByteOrderMark", "\xEF\xBB\xBF" + lines(kInitial, "\r\n"), kInitialValues},
    {"blanksSignsAndHexadecimal", lines({kWrittenAsTheyStand.begin(), kWrittenAsTheyStand.end()}, "\r\n"),
     {300, 2, 3, 1000, -10, 3, -1400}, kWrittenAsTheyStand},
    {"limitsOf32Bits", lines({kLimitsOf32Bits.begin(), kLimitsOf32Bits.end()}, "\r\n"),
     {2147483647, -2147483647 - 1, -1, 0, 0, -2147483647 - 1, 1400}, kLimitsOf32Bits},
};

class GoodScenarioFile : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodScenarioFile, GivesTheTextsAsWrittenAndTheirValues) {
    const GoodCase& c = GetParam();
    // The texts must come back as written, blanks, signs and prefixes included: " 300" keeps its
    // blank here and becomes 300 only in the scenario below.
    EXPECT_EQ(parseScenarioTexts(c.bytes, "config.dat"), c.texts);
    const ScenarioFile f = parseScenarioFile(c.bytes, "config.dat");
    EXPECT_EQ(f.texts, c.texts);
    EXPECT_EQ(f.scenario.values(), c.values);
}

INSTANTIATE_TEST_SUITE_P(, GoodScenarioFile, ::testing::ValuesIn(kGoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Bad files: the file and the line named ----------------------------------------------

struct BadCase {
    const char* name;
    std::string bytes;
    // Counted from 1. For a file that is too short it is the first line that is missing: 7 after
    // six lines, 1 for an empty file. For a file that is too long it is 8.
    int line;
    // The bad text is quoted with a carriage return, a NUL and bytes that are not UTF-8 shown as
    // escapes. The quote is cut at 120 bytes and ends in "…". The cut does not split a letter:
    // after "1" and 118 times 'x', 119 bytes, a two-byte 'д' would reach 121, so it is left out
    // whole.
    std::string message;
    // The seven texts when the file has seven lines and only a text is at fault; without
    // them the split itself fails with the message.
    std::optional<ScenarioTexts> texts = std::nullopt;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Seven lines, of which a text is at fault.
BadCase badText(const char* name, const std::vector<std::string>& texts, const std::string& end, int line,
                std::string message) {
    // std::copy does not check the size of the target, so `texts` must hold no more than seven;
    // fewer would leave empty texts at the end.
    ScenarioTexts seven;
    std::copy(texts.begin(), texts.end(), seven.begin());
    return {name, lines(texts, end), line, std::move(message), seven};
}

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
    // Split as they stand: blanks, an empty line and a lone CR stay in the texts.
    {"textsAsTheyStand", " 200 \r\nabc\r\n\r\n+3\r\n$A\r\n-1\r\n1 4\r\n", 1,
     "Файл «config.dat», строка 1: ' 200 ' is not a valid integer value.",
     ScenarioTexts{" 200 ", "abc", "", "+3", "$A", "-1", "1 4"}},
    {"loneCrStays", "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r", 7,
     "Файл «config.dat», строка 7: '1400\\r' is not a valid integer value.",
     ScenarioTexts{"200", "2", "3", "1000", "10", "3", "1400\r"}},
    badText("letters", with(3, "abc"), "\r\n", 3, "Файл «config.dat», строка 3: 'abc' is not a valid integer value."),
    badText("anEmptyLine", with(2, ""), "\r\n", 2, "Файл «config.dat», строка 2: '' is not a valid integer value."),
    badText("trailingBlank", with(4, "1000 "), "\r\n", 4,
            "Файл «config.dat», строка 4: '1000 ' is not a valid integer value."),
    badText("decimalPoint", with(1, "200.5"), "\n", 1,
            "Файл «config.dat», строка 1: '200.5' is not a valid integer value."),
    badText("beyond32Bits", with(7, "2147483648"), "\r\n", 7,
            "Файл «config.dat», строка 7: '2147483648' is not a valid integer value."),
    badText("cyrillicText", with(5, "десять"), "\r\n", 5,
            "Файл «config.dat», строка 5: 'десять' is not a valid integer value."),
    badText("theFirstInvalidLineIsNamed", {"200", "2", "x", "1000", "10", "y", "1400"}, "\r\n", 3,
            "Файл «config.dat», строка 3: 'x' is not a valid integer value."),
    badText("nulBytesStayInTheText", with(1, std::string("2\0" "0", 3)), "\n", 1,
            "Файл «config.dat», строка 1: '2\\00' is not a valid integer value."),
    {"aByteOrderMarkIsNoLineOfItsOwn", "\xEF\xBB\xBF" + lines(with(1, "x"), "\r\n"), 1,
     "Файл «config.dat», строка 1: 'x' is not a valid integer value.",
     ScenarioTexts{"x", "2", "3", "1000", "10", "3", "1400"}},
    badText("aByteOrderMarkInsideIsNoBlank", with(2, "\xEF\xBB\xBF" "2"), "\r\n", 2,
            "Файл «config.dat», строка 2: '\xEF\xBB\xBF" "2' is not a valid integer value."),
    badText("bytesThatAreNotUtf8AreShown", with(5, "\xE4\xE5\xF1\xFF\xF2\xFC"), "\r\n", 5,
            "Файл «config.dat», строка 5: '\\xE4\\xE5\\xF1\\xFF\\xF2\\xFC' is not a valid integer value."),
    badText("aRunawayLineIsQuotedInPart", with(6, std::string(300, '7') + "x"), "\r\n", 6,
            "Файл «config.dat», строка 6: '" + std::string(120, '7') + "…' is not a valid integer value."),
    badText("aRunawayLineIsCutBetweenLetters", with(6, "1" + std::string(118, 'x') + "дддд"), "\r\n", 6,
            "Файл «config.dat», строка 6: '1" + std::string(118, 'x') + "…' is not a valid integer value."),
};

class BadScenarioFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScenarioFile, NamesTheFileAndTheLine) {
    const BadCase& c = GetParam();
    // Having texts means that the split has to succeed and only the conversion may fail. Without
    // them the split alone must already raise the same message and line.
    if (c.texts) {
        EXPECT_EQ(parseScenarioTexts(c.bytes, "config.dat"), *c.texts);
    } else {
        try {
            parseScenarioTexts(c.bytes, "config.dat");
            // ADD_FAILURE records the failure and goes on, so parseScenarioFile below is still
            // checked; FAIL would leave the test here.
            ADD_FAILURE() << "split into seven texts";
        } catch (const ScenarioFileError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.line(), c.line);
        }
    }
    // Runs for both kinds of case: a fault in the split and one in the conversion reach the caller
    // as the same ScenarioFileError type, with the file and the line in the message.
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
