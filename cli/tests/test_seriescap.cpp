// SPDX-License-Identifier: GPL-3.0-or-later
// At most 1000 series in one command: the 1000th is taken, the 1001st refused as a usage
// error before anything runs, whichever way the shares are found.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "clirun.h"

namespace {

using nlohmann::json;
using namespace airduel::testing;

// The list begins with one entry, so count has to be at least 1: 3 gives 1,1,1. Series of a single
// trial keep the runs short even at the cap.
std::string ones(int count) {
    std::string list = "1";
    for (int i = 1; i < count; ++i) list += ",1";
    return list;
}

struct CapCase {
    const char* name;
    int series;
    const char* method;
    int status;
    // An empty prefix matches whatever was written, so the cases that succeed do not check
    // standard error.
    const char* err;  // a prefix of standard error
};

// Both sides of the limit for each method, and one count far above it. The names become part of
// the test names, so they have to be unique and made of letters, digits or underscores.
const CapCase kCapCases[] = {
    {"thousandExact", 1000, "exact", 0, ""},
    {"thousandTrials", 1000, "trials", 0, ""},
    {"thousandBoth", 1000, "both", 0, ""},
    {"thousandOneExact", 1001, "exact", 2, "--trials: at most 1000 series in one command\n"},
    {"thousandOneTrials", 1001, "trials", 2, "--trials: at most 1000 series in one command\n"},
    {"thousandOneBoth", 1001, "both", 2, "--trials: at most 1000 series in one command\n"},
    {"farBeyond", 5000, "exact", 2, "--trials: at most 1000 series in one command\n"},
};

class SeriesCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(SeriesCap, TakesAThousandAndRefusesMore) {
    const CapCase& c = GetParam();
    const CliRun r = cli(std::string("--seed 1 --format json --method ") + c.method + " --trials " + ones(c.series));
    // Ends the case on a wrong status, before output that may not be JSON is parsed.
    ASSERT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    if (c.status == 0) {
        const json out = json::parse(r.out);
        ASSERT_EQ(out["series"].size(), static_cast<std::size_t>(c.series));
        // Each series is looked at, so none of the thousand may be dropped or merged with its
        // equal neighbours.
        for (const json& s : out["series"]) EXPECT_EQ(s["trials"], 1);
    } else {
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: airduel-cli"), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(, SeriesCap, ::testing::ValuesIn(kCapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
