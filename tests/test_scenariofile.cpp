// Reading the seven texts of a config.dat-style file.

#include <gtest/gtest.h>

#include "sim/intconv.h"
#include "sim/scenariofile.h"

using namespace airduel;

namespace {

struct FileCase {
    const char* name;
    std::string bytes;
    ScenarioTexts texts;  // when valid
    int errorLine;        // 0 when valid
};

const FileCase kCases[] = {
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

class ScenarioFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ScenarioFile, TextsOrError) {
    const FileCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioFile, ::testing::ValuesIn(kCases),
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
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(s.values(), (std::array<std::int32_t, 7>{1, 2, 9, 9, 9, 9, 9}));
}

TEST(ScenarioFile, MissingFileNamesIt) {
    try {
        readScenarioFile("/nonexistent/config.dat");
        FAIL() << "accepted";
    } catch (const ScenarioFileError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/config.dat"), std::string::npos);
    }
}

}  // namespace
