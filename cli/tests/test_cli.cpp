// SPDX-License-Identifier: GPL-3.0-or-later
// The batch program end to end: one process per run.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "airduel/version.h"
#include "clirun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using namespace airduel::testing;

// A scratch file named for this process, removed when the test ends.
struct ScratchFile {
    fs::path path;
    explicit ScratchFile(const std::string& name)
        : path(fs::temp_directory_path() / ("airduel-" + name + "-" + std::to_string(::getpid()))) {}
    ~ScratchFile() { fs::remove(path); }
    void write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
};

TEST(BatchProgram, TextReportIsTheEighteenLinesAndRepeatsForASeed) {
    const CliRun a = cli("--seed 42");
    ASSERT_EQ(a.status, 0) << a.err;
    const auto l = lines(a.out);
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(l[0], "------------------------ Количество испытаний: 400 ------------------------");
    EXPECT_EQ(l[6], "------------------------ Количество испытаний: 800 ------------------------");
    EXPECT_EQ(l[12], "------------------------ Количество испытаний: 1000 ------------------------");
    EXPECT_EQ(l[1], "1. Батарея ПВО гибнет - самолет выживает: 0.000%") << "never with the initial inputs";
    EXPECT_EQ(l[17], "");
    EXPECT_EQ(cli("--seed 42").out, a.out);
    EXPECT_NE(cli("--seed 43").out, a.out);
}

TEST(BatchProgram, DecimalSymbolFollowsTheLocale) {
    if (shell("locale -a | grep -qi '^ru_RU.utf8$'").status != 0)
        GTEST_SKIP() << "ru_RU.UTF-8 is not generated on this machine";
    const CliRun r = cli("--seed 42 --trials 400", "LC_ALL=ru_RU.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(lines(r.out)[1].find(": 0,000%"), std::string::npos) << r.out;
}

TEST(BatchProgram, JsonCarriesSeedInputsCountsAndIntervals) {
    const CliRun r = cli("--seed 7 --format json --inputs '200,2,3,1000,$A, +3,1400' --trials 400,800");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["seed"], 7u);
    EXPECT_EQ(doc["inputs"], json({200, 2, 3, 1000, 10, 3, 1400}));
    ASSERT_EQ(doc["series"].size(), 2u);
    for (const json& s : doc["series"]) {
        const int n = s["trials"];
        int total = 0;
        for (const char* name : {"batteryDestroyedOnly", "aircraftDestroyedOnly", "bothDestroyed", "bothIntact"}) {
            const int c = s["counts"][name];
            total += c;
            EXPECT_EQ(s["percent"][name].get<double>(), c * 100.0 / n);
            const double low = s["ci95"][name][0], high = s["ci95"][name][1];
            EXPECT_LE(low, c * 100.0 / n);
            EXPECT_GE(high, c * 100.0 / n);
        }
        EXPECT_LE(total, n);
    }
    EXPECT_FALSE(doc.contains("error"));
}

TEST(BatchProgram, CsvHasARowPerSeriesAndOutcome) {
    const CliRun r = cli("--seed 7 --format csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto l = lines(r.out);
    ASSERT_EQ(l.size(), 13u);
    EXPECT_EQ(l[0], "series,trials,outcome,count,percent,ci95low,ci95high");
    EXPECT_EQ(l[1].rfind("0,400,batteryDestroyedOnly,0,0", 0), 0u) << l[1];
    EXPECT_EQ(l[12].rfind("2,1000,bothIntact,", 0), 0u) << l[12];
}

TEST(BatchProgram, ConfigFileGivesTheSameAsInputs) {
    const ScratchFile file("config.dat");
    file.write("300\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n");
    const CliRun a = cli("--seed 5 --config " + file.path.string());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, cli("--seed 5 --inputs 300,2,3,1000,10,3,1400").out);
}

// Each fault of a file's content is in the reader's own table; here the way one reaches the user.
TEST(BatchProgram, MalformedConfigIsNamedWithItsLine) {
    const ScratchFile file("malformed.dat");
    file.write("300\r\n2\r\nabc\r\n1000\r\n10\r\n3\r\n1400\r\n");
    const CliRun r = cli("--seed 5 --config " + file.path.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Файл «" + file.path.string() + "», строка 3: 'abc' is not a valid integer value.\n");
    EXPECT_EQ(r.out, "");
}

TEST(BatchProgram, TraceFileHoldsWhatStandardOutputWouldShow) {
    const ScratchFile trace("trace.jsonl");
    trace.write(std::string(5000, 'x'));  // an older, longer file is replaced, not appended to
    const std::string args = "--seed 3 --trials 2 --inputs 200,2,3,1000,10,3,1400";
    const CliRun toFile = cli(args + " --trace " + trace.path.string());
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, cli(args).out) << "the report alone on standard output";
    // One series: on standard output its trace comes first, then its report lines.
    EXPECT_EQ(slurp(trace.path) + toFile.out, cli(args + " --trace -").out);
    EXPECT_EQ(json::parse(lines(slurp(trace.path)).at(0))["seed"], 3u);
}

TEST(BatchProgram, VersionAndHelpNeedNothingElse) {
    const CliRun version = cli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("airduel-cli ") + airduel::kVersion + "\n");
    const CliRun help = cli("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"--inputs", "--vary", "aircraftSpeed           200", "batteryMissileRange     1400",
                             "Exit status: 0 success; 1 an invalid input", "2 a usage error",
                             "aircraftSpeed (1): 'abc' is not a valid integer value.", "followed by z: the estimate minus",
                             "|z| > 3 is unlikely by chance.", "expected count E is below 1/9, z misleads",
                             "about 1/sqrt(E), above 3"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// Help and version are output like a report: written in full or the status says otherwise.
TEST(BatchProgram, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* args : {"--help", "--version", "-h"}) {
        const CliRun r = cli(args, "LC_ALL=C", "/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err.rfind("Ошибка записи в стандартный вывод: ", 0), 0u) << args << "\n" << r.err;
        const CliRun english = cli(std::string(args) + " --language en", "LC_ALL=C", "/dev/full");
        EXPECT_EQ(english.status, 1) << args;
        EXPECT_NE(english.err, "") << args;
    }
}

// A copy away from its build or install tree finds no English catalogue: one line on standard
// error says so and names where it looked; the report, the other messages and the exit status
// are the Russian run's.
TEST(BatchProgram, AnEnglishThatCannotBeLoadedIsSaid) {
    const fs::path folder = fs::temp_directory_path() / ("airduel-copy-" + std::to_string(::getpid()));
    fs::create_directories(folder / "bin");
    const fs::path copy = folder / "bin" / "airduel-cli";
    fs::copy_file(AIRDUEL_CLI, copy, fs::copy_options::overwrite_existing);
    struct Removed {
        fs::path folder;
        ~Removed() { fs::remove_all(folder); }
    } removed{folder};
    const std::string said = "airduel-cli: the English catalogue could not be loaded (looked for " +
                             (folder / "locale/en/LC_MESSAGES/airduel.mo").string() + ", " +
                             (folder / "share/locale/en/LC_MESSAGES/airduel.mo").string() + ", ";
    const char* const runs[] = {"--seed 1 --trials 400", "--seed 1 --method both --trials 5",
                                "--inputs 200,2,abc,1000,10,3,1400", "--inputs 200,2,3,1000,10,1001,1400",
                                "--vary 6=1:3 --method exact --format json", "--vary 1=1:2 --trace -"};
    for (const char* args : runs) {
        SCOPED_TRACE(args);
        const CliRun russian = cli(std::string(args) + " --language ru");
        const CliRun english = shell("LC_ALL=C " + copy.string() + " " + args + " --language en");
        if (english.out.find("Number of trials") != std::string::npos)
            GTEST_SKIP() << "an installed catalogue serves the copy: " << english.err;
        EXPECT_EQ(english.status, russian.status);
        EXPECT_EQ(english.out, russian.out);
        const auto l = lines(english.err);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l[0].rfind(said, 0), 0u) << l[0];
        const std::string end = "); the output stays in Russian.";
        EXPECT_EQ(l[0].substr(l[0].size() - std::min(l[0].size(), end.size())), end) << l[0];
        EXPECT_EQ(english.err.substr(l[0].size() + 1), russian.err);
        // In its own tree the same run is English and says nothing of the kind.
        EXPECT_EQ(cli(std::string(args) + " --language en").err.find("catalogue"), std::string::npos);
    }
}

TEST(BatchProgram, TraceThatCannotBeWrittenInFullIsAnError) {
    const std::string args = "--seed 3 --trials 400 --trace /dev/full";
    const char* message = "Ошибка записи в файл трассировки '/dev/full': нет места на устройстве.";
    const CliRun text = cli(args);
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, std::string(message) + "\n");
    EXPECT_EQ(text.out, cli("--seed 3 --trials 400").out) << "the report still printed";

    const CliRun doc = cli(args + " --format json");
    EXPECT_EQ(doc.status, 1);
    EXPECT_EQ(json::parse(doc.out)["error"], message);
}

// Only the text report and the messages speak the chosen language: JSON and CSV, which scripts
// read, are the same in both, and Russian is what a run without the option prints.
TEST(BatchProgram, LanguageChangesTheTextOnly) {
    for (const char* args : {"--seed 1 --format json", "--seed 1 --format csv", "--seed 1 --method both --format csv",
                             "--seed 1 --method exact --format json", "--seed 1 --vary 1=100,200 --trials 50 --format csv"}) {
        const CliRun plain = cli(args);
        EXPECT_EQ(plain.status, 0) << args;
        EXPECT_EQ(cli(std::string(args) + " --language en").out, plain.out) << args;
        EXPECT_EQ(cli(std::string(args) + " --language ru").out, plain.out) << args;
    }
    const CliRun english = cli("--seed 1 --trials 10 --language en", "LC_ALL=ru_RU.UTF-8 LANGUAGE=ru");
    EXPECT_EQ(lines(english.out).at(0), "------------------------ Number of trials: 10 ------------------------");
    const CliRun russian = cli("--seed 1 --trials 10", "LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 LANGUAGE=en");
    EXPECT_EQ(lines(russian.out).at(0), "------------------------ Количество испытаний: 10 ------------------------");
}

TEST(BatchProgram, StandardOutputThatCannotBeWrittenIsAnError) {
    // A full disk under a redirected run: the caller's script must not see success.
    for (const char* args : {"--seed 1", "--seed 1 --format csv", "--seed 1 --format json",
                             "--seed 1 --trials 5 --trace -", "--seed 1 --trials 3,3 --trace /dev/null"}) {
        const CliRun r = cli(args, "LC_ALL=C", "/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err, "Ошибка записи в стандартный вывод: нет места на устройстве.\n") << args;
    }
    const CliRun english = cli("--seed 1 --language en", "LC_ALL=C", "/dev/full");
    EXPECT_EQ(english.err, "Error writing to standard output: no space left on the device.\n");
}

// A disk that fills up while the trace is written (a file size limit of 8 KiB, its
// signal ignored as a full disk sends none): the old trace stays as it was, whole.
TEST(BatchProgram, ATraceThatFailsPartWayLeavesTheOldFile) {
    const ScratchFile trace("old.jsonl");
    trace.write("{\"an\":\"older trace\"}\n");
    const CliRun r = shell("trap '' XFSZ; ulimit -f 8; LC_ALL=C " AIRDUEL_CLI " --seed 3 --trials 400 --format json --trace " +
                           trace.path.string());
    EXPECT_EQ(r.status, 1);
    const json doc = json::parse(r.out);
    const std::string error = doc["error"];
    EXPECT_EQ(error.rfind("Ошибка записи в файл трассировки '" + trace.path.string() + "': ", 0), 0u) << error;
    EXPECT_NE(error.find("Прежнее содержимое файла не изменено."), std::string::npos) << error;
    EXPECT_EQ(slurp(trace.path), "{\"an\":\"older trace\"}\n");
    for (const auto& entry : fs::directory_iterator(trace.path.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".airduel-old.jsonl"), std::string::npos) << entry.path();
}

// A name that is no UTF-8 (a file from another system's encoding) goes into the JSON
// document's error text shown as \xNN: the document stays valid, the program ends as usual.
TEST(BatchProgram, ANameThatIsNotUtf8IsShownEscaped) {
    const ScratchFile link(std::string("t\xff"));
    fs::create_symlink("/dev/full", link.path);
    const CliRun r = cli("--seed 1 --trials 5 --format json --trace '" + link.path.string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_NE(doc["error"].get<std::string>().find("t\\xFF-"), std::string::npos) << doc["error"];
    EXPECT_NE(r.err.find("t\\xFF-"), std::string::npos) << r.err;
}

// A closed standard output is said with its reason, not as a bare error number.
TEST(BatchProgram, AClosedStandardOutputSaysWhy) {
    struct Case {
        const char* args;
        const char* said;
    };
    const Case cases[] = {
        {"--seed 1 --trials 1",
         "Ошибка записи в стандартный вывод: дескриптор файла закрыт или не открыт для этой операции.\n"},
        {"--seed 1 --trials 1 --language en",
         "Error writing to standard output: the file descriptor is closed or not open for this operation.\n"},
        {"--method exact --vary 7=500:600:50 --format csv",
         "Ошибка записи в стандартный вывод: дескриптор файла закрыт или не открыт для этой операции.\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args, "LC_ALL=C", "&-");
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.err, c.said) << c.args;
    }
}

// Started with standard output closed, the program must not let the trace take its
// descriptor: the report lines would land in the trace and the run pass for a success.
TEST(BatchProgram, AClosedStandardOutputIsAWriteError) {
    const ScratchFile trace("closed.jsonl");
    for (const char* format : {"text", "json"}) {
        const CliRun r = cli(std::string("--seed 1 --trials 1 --format ") + format + " --trace " + trace.path.string(),
                             "LC_ALL=C", "&-");
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_EQ(r.err.rfind("Ошибка записи в стандартный вывод: ", 0), 0u) << r.err;
        const auto l = lines(slurp(trace.path));
        ASSERT_FALSE(l.empty()) << format;
        for (const std::string& line : l) EXPECT_TRUE(json::accept(line)) << format << ": " << line;
    }
}

TEST(BatchProgram, TraceShowsEveryLaunch) {
    const CliRun r = cli("--seed 3 --trials 2 --format json --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto l = lines(r.out);
    ASSERT_GE(l.size(), 5u);
    const json head = json::parse(l[0]);
    EXPECT_EQ(head["seed"], 3u);
    const json series = json::parse(l[1]);
    EXPECT_EQ(series["turnTime"], 6);
    EXPECT_EQ(series["horizon"], 12);
    EXPECT_EQ(series["batteryMissileLimit"], 3);
    const json first = json::parse(l[2]);
    EXPECT_EQ(first["side"], "battery");
    EXPECT_EQ(first["k"], 1);
    EXPECT_EQ(first["clock"], 0);
    EXPECT_EQ(first["launchTime"], 0);
    EXPECT_EQ(first["range"], 1400);
    EXPECT_EQ(first["speed"], 1030);
    EXPECT_EQ(first["probability"], 0.7);
    int trials = 0;
    for (const auto& line : l) {
        const json j = json::parse(line);
        if (j.contains("outcome")) ++trials;
    }
    EXPECT_EQ(trials, 2);
}

TEST(BatchProgram, SeriesFinishedBeforeAFaultStayPrinted) {
    // Battery missile 1 divides by zero when it hits (range 5, speed 751, V = -3755); with
    // seed 2 the first two one-trial series miss and the third one hits.
    const std::string args = "--seed 2 --trials 1,1,1 --inputs=-3755,10,2,0,10,3,5";
    const CliRun text = cli(args);
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "Floating point division by zero.\n");
    EXPECT_EQ(lines(text.out).size(), 12u);

    const CliRun doc = cli(args + " --format json");
    EXPECT_EQ(doc.status, 1);
    const json j = json::parse(doc.out);
    EXPECT_EQ(j["series"].size(), 2u);
    EXPECT_EQ(j["error"], "Floating point division by zero.");
}

// A config.dat the reader meets in bad shape: each fault with its reason, nothing printed.
// The faults the file reader's own table cannot make: failing reads and a memory limit.
struct ConfigFault {
    const char* name;
    const char* env;      // before the program
    const char* prepare;  // shell commands run first in the scratch folder, $F naming the file
    const char* err;      // after "Файл «$F» "
};

const ConfigFault kConfigFaults[] = {
    // A disk that fails after 20 bytes: half a battery range is no scenario.
    {"readError", "FAILREAD_AFTER=20", "printf '200\\r\\n2\\r\\n3\\r\\n1000\\r\\n10\\r\\n3\\r\\n1400\\r\\n' > $F",
     "не удалось прочитать: ошибка ввода-вывода.\n"},
    {"vanishedFromAShare", "FAILREAD_AFTER=0 FAILREAD_ERRNO=116", "printf '1\\n2\\n3\\n4\\n5\\n6\\n7\\n' > $F",
     "не удалось прочитать: файл исчез: его удалили или заменили, пока он был открыт.\n"},
    // 100 MB of digits (sparse) is refused after its first 64 KiB.
    {"hugeFile", "", "truncate -s 100M $F", "слишком велик для файла сценария (больше 64 КиБ).\n"},
};

class ConfigFaults : public ::testing::TestWithParam<ConfigFault> {};

TEST_P(ConfigFaults, AreErrorsWithTheirReason) {
    const ConfigFault& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("airduel-config-fault-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "config.dat").string();
    ASSERT_EQ(shell("F=" + file + "; " + c.prepare).status, 0);
    // The preloaded library fails reads of config.dat; the sanitizers' runtime must not
    // insist on being loaded first. A memory limit shows that the reader holds no more than
    // a scenario file's worth (the sanitizers reserve far more address space than that).
    std::string env = std::string("LC_ALL=C ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" AIRDUEL_FAILREAD
                                  " FAILREAD_FILE=/config.dat ") + c.env;
#if !defined(__SANITIZE_ADDRESS__)
    env = "ulimit -v 262144; " + env;
#endif
    const CliRun r = cli("--seed 1 --config " + file, env);
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Файл «" + file + "» " + c.err);
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(, ConfigFaults, ::testing::ValuesIn(kConfigFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BatchProgram, ConfigFromAFifoIsReadAsAStream) {
    const fs::path fifo = fs::temp_directory_path() / ("airduel-config-fifo-" + std::to_string(::getpid()));
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CliRun r = shell("(printf '300\\n2\\n3\\n' > " + fifo.string() + "; sleep 0.1; printf '1000\\n10\\n3\\n1400\\n') > " +
                           fifo.string() + " & LC_ALL=C " AIRDUEL_CLI " --seed 5 --config " + fifo.string());
    fs::remove(fifo);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, cli("--seed 5 --inputs 300,2,3,1000,10,3,1400").out);
}

// One row per way an error reaches the user; the messages of the conversions, the file
// reader and the quoting are in their own tables.
struct ErrorCase {
    const char* name;
    const char* args;
    int status;
    const char* err;  // expected on stderr (a prefix)
    const char* out;  // expected stdout
};

const ErrorCase kErrorCases[] = {
    // Which of the seven texts is wrong, by name and position, before the conversion's own
    // sentence; the first invalid one in field order.
    {"invalidText", "--inputs 200,2,abc,1000,10,3,1400", 1,
     "aircraftMissileCount (3): 'abc' is not a valid integer value.\n", ""},
    {"invalidFirstText", "--inputs x1G,2,3,1000,10,3,1400", 1, "aircraftSpeed (1): 'x1G' is not a valid integer value.\n",
     ""},
    {"invalidLastText", "--inputs 200,2,3,1000,10,3,1400.5", 1,
     "batteryMissileRange (7): '1400.5' is not a valid integer value.\n", ""},
    {"invalidEmptyText", "--inputs 200,2,3,1000,,3,1400", 1,
     "batteryLaunchInterval (5): '' is not a valid integer value.\n", ""},
    {"firstOfTwoInvalidTexts", "--inputs '200,2,3,1000,10, 3 ,x'", 1,
     "batteryMissileCount (6): ' 3 ' is not a valid integer value.\n", ""},
    {"invalidTextInJson", "--format json --inputs 200,-,3,1000,10,3,1400", 1,
     "aircraftLaunchInterval (2): '-' is not a valid integer value.\n", ""},
    {"refused", "--inputs 200,2,3,1000,10,1001,1400", 1, "Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000", ""},
    {"faultInSeries", "--seed 1 --inputs 0,2,3,1000,10,3,1400", 1, "Floating point division by zero.\n", ""},
    {"faultInJson", "--seed 1 --format json --inputs 0,2,3,1000,10,3,1400", 1, "Floating point division by zero.\n",
     "{\"error\":\"Floating point division by zero.\",\"inputs\":[0,2,3,1000,10,3,1400],\"seed\":1,\"series\":[]}\n"},
    {"trialsZero", "--trials 0", 2, "", ""},
    // --trials is as strict as the other numbers (the conversion of seeds, whose own table
    // has the texts it refuses), and given once.
    {"trialsEmptyItem", "--trials 1,,2", 2, "--trials: not a trial count from 1 to 2147483647: ''\n", ""},
    {"trialsHex", "--trials 0x10", 2, "--trials: not a trial count from 1 to 2147483647: '0x10'\n", ""},
    {"trialsBeyond32Bits", "--trials 2147483648", 2, "--trials: not a trial count", ""},
    {"trialsTwice", "--trials 5 --trials 6", 2, "--trials: ", ""},
    {"sixInputs", "--inputs 1,2,3,4,5,6", 2, "", ""},
    {"bothSources", "--inputs 1,2,3,4,5,6,7 --config x", 2, "", ""},
    {"unknownFormat", "--format xml", 2, "", ""},
    {"negativeSeed", "--seed -1", 2, "", ""},
    // The viewer's wording: the batch program and the viewer read config.dat alike.
    {"missingConfig", "--config /nonexistent/config.dat", 1,
     "Файл «/nonexistent/config.dat» не удалось открыть: нет папки «/nonexistent».\n", ""},
    // Nothing runs when the trace cannot be written: a run that cannot be traced as asked
    // would look complete.
    {"traceCannotBeCreated", "--seed 1 --trace /nonexistent/trace.jsonl", 1,
     "Не удалось создать файл трассировки '/nonexistent/trace.jsonl': нет папки «/nonexistent».\n", ""},
    {"traceCannotBeCreatedJson", "--seed 1 --format json --trace /nonexistent/trace.jsonl", 1,
     "Не удалось создать файл трассировки '/nonexistent/trace.jsonl': нет папки «/nonexistent».\n", ""},
    // An empty value never takes the next argument as its own.
    {"emptyTrace", "--trace= --version", 2, "--trace: the value is empty\n", ""},
    {"emptyTraceApart", "--trace '' --seed 1", 2, "--trace: the value is empty\n", ""},
    {"emptyShard", "--shard= --seed 1", 2, "--shard: the value is empty\n", ""},
    {"emptyInputs", "--inputs= --seed 1", 2, "--inputs: the value is empty\n", ""},
    {"emptyConfig", "--config=", 2, "--config: the value is empty\n", ""},
    {"emptySeed", "--seed= 1", 2, "--seed: the value is empty\n", ""},
    {"emptyStream", "--stream=", 2, "--stream: the value is empty\n", ""},
    {"emptyTrials", "--trials= 5", 2, "--trials: the value is empty\n", ""},
    {"emptyFormat", "--format= json", 2, "--format: the value is empty\n", ""},
    {"emptyVary", "--vary= 7=1:2", 2, "--vary: the value is empty\n", ""},
    {"emptyThreads", "--vary 7=1:2 --threads= 2", 2, "--threads: the value is empty\n", ""},
    // After "--" nothing is an option; the parser itself refuses what follows.
    {"emptyAfterTheEnd", "-- --trace=", 2, "", ""},
    // In English the messages are English; the parser's own, already English, stay as they are.
    {"refusedEnglish", "--language en --inputs 200,2,3,1000,10,1001,1400", 1,
     "Battery missiles carried (1001) is more than 1000: such a calculation is impossible.\n", ""},
    {"missingConfigEnglish", "--language en --config /nonexistent/config.dat", 1,
     "Could not open the file “/nonexistent/config.dat”: there is no folder “/nonexistent”.\n", ""},
    {"traceCannotBeCreatedEnglish", "--language en --seed 1 --trace /nonexistent/trace.jsonl", 1,
     "Could not create the trace file '/nonexistent/trace.jsonl': there is no folder “/nonexistent”.\n", ""},
    {"invalidTextEnglish", "--language en --inputs 200,2,abc,1000,10,3,1400", 1,
     "aircraftMissileCount (3): 'abc' is not a valid integer value.\n", ""},
    {"unknownLanguage", "--language de", 2, "--language: de not in {ru,en}", ""},
    // A number the option cannot read is not a number, one beyond its limits out of range;
    // every text the user gave comes back escaped alike, raw bytes as \xNN.
    {"bootstrapNotANumber", "--method exact --sobol 8 --vary 6=1:6 --bootstrap abc", 2,
     "--bootstrap: not a number: 'abc'\n", ""},
    {"bootstrapRawByte", "--method exact --sobol 8 --vary 6=1:6 --bootstrap \"$(printf '\\3777')\"", 2,
     "--bootstrap: not a number: '\\xFF7'\n", ""},
    {"bootstrapOutOfRange", "--method exact --sobol 8 --vary 6=1:6 --bootstrap 100001", 2,
     "--bootstrap: not in range 0 to 100000: '100001'\n", ""},
    {"threadsNotANumber", "--vary 6=1:6 --threads 0x10", 2, "--threads: not a number: '0x10'\n", ""},
    {"threadsOutOfRange", "--vary 6=1:6 --threads 4097", 2, "--threads: not in range 1 to 4096: '4097'\n", ""},
    {"threadsZero", "--vary 6=1:6 --threads 0", 2, "--threads: not in range 1 to 4096: '0'\n", ""},
    {"goalRawByte", "--vary 6=1:6 --method exact --goal \"$(printf 'a\\377b>=3')\"", 2,
     "--goal: нет показателя «a\\xFFb»\n", ""},
    {"goalControlCharacter", "--vary 6=1:6 --method exact --goal \"$(printf 'bothDestroyed>=\\033')\"", 2,
     "--goal: доля «\\x1B» не число процентов от 0 до 100\n", ""},
    {"formatRawByte", "--format \"$(printf 'a\\377\\033')\"", 2, "--format: a\\xFF\\x1B not in {text,csv,json}\n", ""},
    {"methodRawByte", "--method \"$(printf '\\377')\"", 2, "--method: \\xFF not in {trials,exact,both}\n", ""},
    {"languageRawByte", "--language \"$(printf 'e\\377')\"", 2, "--language: e\\xFF not in {ru,en}\n", ""},
    {"seedRawByte", "--seed \"$(printf '1\\377')\"", 2, "--seed: not an unsigned 64-bit number: 1\\xFF\n", ""},
    {"streamControlCharacter", "--stream \"$(printf '1\\r')\"", 2, "--stream: not an unsigned 64-bit number: 1\\r\n", ""},
    {"goalShapeRawByte", "--vary 6=1:6 --method exact --goal \"$(printf '\\377')\"", 2,
     "--goal: цель «\\xFF» не в виде ПОКАЗАТЕЛЬ>=P или ПОКАЗАТЕЛЬ<=P\n", ""},
    {"emptyLanguage", "--language= --seed 1", 2, "--language: the value is empty\n", ""},
};

class BatchErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BatchErrors, StatusAndMessages) {
    const ErrorCase& c = GetParam();
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(r.out, c.out);
    if (c.status == 2) {
        EXPECT_NE(r.err.find("usage: airduel-cli"), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(, BatchErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
