// SPDX-License-Identifier: GPL-3.0-or-later
// Strict conversion of a field's text to a 32-bit integer, of a seed, and list items.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenariotext/intconv.h"
#include "scenariotext/lists.h"
#include "scenariotext/quotedtext.h"

using namespace airduel;

namespace {

// Table-driven checks of how field text becomes numbers and how bad text is shown back to the
// user. The tests cover two ways of refusing: parseInteger and parseUnsigned64 hand back an empty
// optional, while toInteger throws a ConvertError whose message quotes the text. That quoting
// escapes control characters and cuts long text, rules which the last test checks directly through
// quotedText. List splitting is tested apart from conversion, so its items stay plain text here.
// The tests share no state and can run in any order.
struct ConvCase {
    const char* text;
    std::optional<std::int32_t> value;
};

// Hexadecimal digits give a 32-bit pattern, so $FFFFFFFF is -1, while decimal text must fit the
// signed range, so 2147483648 is refused. Leading zeros do not count towards overflow: $000000001
// has nine digits and is 1, but $100000000 is too large. Spaces may lead but not follow, a tab may
// do neither, and a sign goes before the prefix: -$10 is -16 and $-1 is refused.
const ConvCase kCases[] = {
    {"42", 42}, {"  42", 42}, {"+42", 42}, {"007", 7}, {"-0", 0}, {"0", 0},
    {"$1F", 31}, {"x1F", 31}, {"X1f", 31}, {"0x1F", 31}, {"0X1F", 31}, {"-$10", -16},
    {"$FFFFFFFF", -1}, {"$7FFFFFFF", 2147483647}, {"$80000000", -2147483648}, {"-$80000000", -2147483648},
    {"$000000001", 1}, {"0x0000000FFFFFFFF", -1},
    {"2147483647", 2147483647}, {"-2147483648", -2147483648}, {"0002147483647", 2147483647},
    {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999", std::nullopt},
    {"$100000000", std::nullopt}, {"21474836470", std::nullopt},
    {"42 ", std::nullopt}, {"4 2", std::nullopt}, {"- 42", std::nullopt}, {"+-42", std::nullopt},
    {"--42", std::nullopt}, {"4.2", std::nullopt}, {"4e2", std::nullopt}, {"-", std::nullopt},
    {"+", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt}, {"x", std::nullopt}, {"   ", std::nullopt},
    {"", std::nullopt}, {"\t42", std::nullopt}, {"abc", std::nullopt}, {"сто", std::nullopt},
    {"$G", std::nullopt}, {"0x1G", std::nullopt}, {" -$", std::nullopt}, {"$-1", std::nullopt},
};

class IntegerConversion : public ::testing::TestWithParam<ConvCase> {};

TEST_P(IntegerConversion, ValueOrInvalid) {
    const ConvCase& c = GetParam();
    EXPECT_EQ(parseInteger(c.text), c.value) << "text '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(, IntegerConversion, ::testing::ValuesIn(kCases));

TEST(IntegerConversionError, QuotesTheTextAsItMayStandInAMessage) {
    // The text with a zero byte needs its explicit length of 3, or the string would end after the
    // 1. Its literal is split in two because \02 would be read as one octal escape.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {" 12 ", "' 12 ' is not a valid integer value"},
        {"\t10", "'\t10' is not a valid integer value"},
        {std::string("1\0" "2", 3), "'1\\02' is not a valid integer value"},
        {"12\r34", "'12\\r34' is not a valid integer value"},
        {std::string(1000000, '7') + "x", "'" + std::string(120, '7') + "…' is not a valid integer value"},
    };
    for (auto [text, message] : cases) {
        try {
            toInteger(text);
            // Without this line a text that converts by mistake would pass unnoticed. The message
            // takes 20 characters at most, since one case is a million characters long.
            ADD_FAILURE() << "no error for '" << text.substr(0, 20) << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

// Stricter than parseInteger: leading spaces, signs and prefixes are refused too. The largest
// value taken is 2^64 - 1, and one more gives an empty result instead of wrapping to 0.
TEST(Unsigned64, DecimalDigitsOnly) {
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {"0x1F", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseUnsigned64(text), value) << '\'' << text << '\'';
}

TEST(ListItems, EverySeparatorStartsAnItem) {
    using Items = std::vector<std::string_view>;
    EXPECT_EQ(splitList("400,800,1000"), (Items{"400", "800", "1000"}));
    EXPECT_EQ(splitList(""), (Items{""}));
    // Three commas give four items, the last one empty because nothing follows the final comma.
    EXPECT_EQ(splitList("1,,2,"), (Items{"1", "", "2", ""}));
    EXPECT_EQ(splitList(",1"), (Items{"", "1"}));
    EXPECT_EQ(splitList("500:5000:45", ':'), (Items{"500", "5000", "45"}));
    // A separator passed in replaces the comma, which then is ordinary text.
    EXPECT_EQ(splitList("1,2:3", ':'), (Items{"1,2", "3"}));
}

TEST(QuotedText, CutsRunawayTextsAndEscapesControlCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, три слова", "plain text, три слова"},
        {std::string("a\0b", 3), "a\\0b"},
        {"line\rover", "line\\rover"},
        {"two\nlines", "two\\nlines"},
        {"tab\tstays", "tab\tstays"},
        {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
        {std::string(120, 'x'), std::string(120, 'x')},
        {std::string(121, 'x'), std::string(120, 'x') + "…"},
        // Never half a letter: the cut falls before the letter that would straddle it.
        {std::string(119, 'x') + "дд", std::string(119, 'x') + "…"},
        {std::string(118, 'x') + "дд", std::string(118, 'x') + "д…"},
        // Bytes that are not UTF-8 are shown, never passed on: a file name from another
        // encoding, a stray byte, an overlong form, a surrogate, a character cut short.
        {"t\xff", "t\\xFF"},
        {"\xcf\xf0\xe8", "\\xCF\\xF0\\xE8"},
        {"\xc0\xaf", "\\xC0\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"д\xd0", "д\\xD0"},
        {"\xe2\x82", "\\xE2\\x82"},
        {"€ 𝄞 \xef\xbb\xbf", "€ 𝄞 \xef\xbb\xbf"},
        {std::string(200, '\x80'), [] {
             // The limit counts bytes of the source text, not of what is shown: 120 of the 200
             // bytes are kept, and their escapes take 480 characters before the ellipsis.
             std::string s;
             for (int i = 0; i < 120; ++i) s += "\\x80";
             return s + "…";
         }()},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(quotedText(text), shown) << text.substr(0, 20);
    // With npos as the limit nothing is cut, however long the text.
    EXPECT_EQ(quotedText(std::string(5000, 'n'), std::string::npos), std::string(5000, 'n'));
}

}  // namespace
