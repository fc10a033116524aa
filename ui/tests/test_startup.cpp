// SPDX-License-Identifier: GPL-3.0-or-later
// The window program before its window: the command line (read without a display), the
// data folder that the desktop entry's start works in; and both window programs started
// without a display.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "airduel/version.h"
#include "language/language.h"
#include "tests/runprogram.h"
#include "tests/testfiles.h"
#include "ui/app/datafolder.h"
#include "ui/app/startoptions.h"
#include "ui/common/settings.h"

using namespace airduel;
using namespace airduel::testing;
using testfiles::TempDir;

namespace {

// Checks start-up at two levels: start() puts a program name before a row's words and calls
// readWindowStart in this process, while runProgram launches the two built programs with no
// display and judges exit status, output and error text. The later tests cover the desktop entry,
// the data folder and the folder for file dialogs. Path computations run directly; steps that
// change the environment, the working folder or the language run through testfiles::runInChild,
// whose lambda hands back one string for the parent to compare. Tables supply most cases, so a new
// case is usually a new row.
WindowStart start(std::vector<const char*> args) {
    // The vector was taken by value, so the table's row keeps its own words. The array passed on
    // holds exactly argc entries, with no null pointer after them as main's argv would have.
    args.insert(args.begin(), "airduel");
    return readWindowStart(static_cast<int>(args.size()), args.data());
}

struct StartCase {
    const char* name;
    std::vector<const char*> args;
    CommandLine::Action action;
    // No value means that no seed is reported, which differs from a seed of 0: the "desktop" row
    // expects 0, the "nothing" row std::nullopt.
    std::optional<std::uint64_t> seed;
    bool desktop;
    // Empty on each row that is not a usage error. The text has no program name; the whole-program
    // table below expects the same message after "airduel: " and before a hint line.
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

using A = CommandLine::Action;
// The seed's bounds are tested on both sides: 18446744073709551615 is 2^64 - 1 and is taken, one
// more is refused. Order matters for help: a malformed seed before -h still gives help, but an
// unknown option before --help is a usage error. In the Qt row "offscreen" and "gtk3" are values
// of the options before them, so they are not refused as arguments.
const StartCase kStartCases[] = {
    {"nothing", {}, A::Run, std::nullopt, false, ""},
    {"seed", {"--seed", "42"}, A::Run, 42, false, ""},
    {"seedAfterEquals", {"--seed=42"}, A::Run, 42, false, ""},
    {"largestSeed", {"--seed", "18446744073709551615"}, A::Run, 18446744073709551615u, false, ""},
    {"laterSeedWins", {"--seed", "1", "--seed", "2"}, A::Run, 2, false, ""},
    {"desktop", {"--desktop", "--seed", "0"}, A::Run, 0, true, ""},
    {"qtOptionsPassOn",
     {"-platform", "offscreen", "--style=fusion", "-reverse", "--platformtheme", "gtk3", "--seed", "5"}, A::Run, 5,
     false, ""},
    {"help", {"--help"}, A::Help, std::nullopt, false, ""},
    {"shortHelpWinsOverAMalformedSeed", {"--seed", "x", "-h"}, A::Help, std::nullopt, false, ""},
    {"helpBeforeAnUnknownOption", {"-h", "--bogus"}, A::Help, std::nullopt, false, ""},
    {"version", {"--version"}, A::Version, std::nullopt, false, ""},
    {"unknownOption", {"--bogus", "--help"}, A::UsageError, std::nullopt, false, "unknown option '--bogus'"},
    {"argument", {"config.dat"}, A::UsageError, std::nullopt, false, "unexpected argument 'config.dat'"},
    {"seedTooLarge", {"--seed", "18446744073709551616"}, A::UsageError, std::nullopt, false,
     "--seed: not an unsigned 64-bit number: '18446744073709551616'"},
    {"negativeSeed", {"--seed=-1"}, A::UsageError, std::nullopt, false, "--seed: not an unsigned 64-bit number: '-1'"},
    {"emptySeed", {"--seed="}, A::UsageError, std::nullopt, false, "--seed: not an unsigned 64-bit number: ''"},
    {"hexadecimalSeed", {"--seed", "0x10"}, A::UsageError, std::nullopt, false,
     "--seed: not an unsigned 64-bit number: '0x10'"},
    {"seedWithoutValue", {"--seed"}, A::UsageError, std::nullopt, false, "option --seed needs a value"},
    {"desktopWithValue", {"--desktop=yes"}, A::UsageError, std::nullopt, false, "option --desktop takes no value"},
    {"qtOptionWithoutValue", {"-platform"}, A::UsageError, std::nullopt, false, "option -platform needs a value"},
};

class CommandLineOfTheWindowProgram : public ::testing::TestWithParam<StartCase> {};

// Each row checks all four results, so a refused line must also leave the others at rest:
// "--desktop=yes" expects desktop to be false besides its error.
TEST_P(CommandLineOfTheWindowProgram, ActionSeedFolderAndError) {
    const StartCase& c = GetParam();
    const WindowStart s = start(c.args);
    EXPECT_EQ(s.line.action, c.action);
    EXPECT_EQ(s.seed, c.seed);
    EXPECT_EQ(s.desktop, c.desktop);
    EXPECT_EQ(s.line.error, c.error);
}

// The empty first argument leaves the suite without a prefix. The row's name becomes the end of
// the test's name, so it must be unique in the table and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, CommandLineOfTheWindowProgram, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both programs themselves, on a machine without any display: they must not try to open one.
struct NoDisplayCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    // 0 after version or help, 2 after a usage error.
    int status;
    std::string out;  // the whole output, or its start when ending in "..."
    // Compared whole on every row, so a successful run must write nothing here.
    std::string err;
    // The default empty string is found at position 0 of any output, so rows that leave it out
    // pass that check.
    const char* mentions = "";  // somewhere in the output as well
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

const char* const kWindow = AIRDUEL_WINDOW_PROGRAM;
const char* const kViewer = PANORAMA_PROGRAM;

// A usage error is expected as exactly two lines on the error stream and nothing on standard
// output. The viewer has no seed, so there "--seed" itself is the unknown option.
const NoDisplayCase kNoDisplayCases[] = {
    {"windowVersion", kWindow, {"--version"}, 0, std::string("airduel ") + kVersion + "\n", ""},
    {"windowHelp", kWindow, {"--help"}, 0, "Usage: airduel [--seed S] [--desktop] [--language ru|en] [Qt options]\n...", ""},
    {"windowHelpBeforeAMalformedSeed", kWindow, {"-h", "--seed", "x"}, 0, "Usage: airduel...", ""},
    {"windowUnknownOption", kWindow, {"--bogus"}, 2, "",
     "airduel: unknown option '--bogus'\nTry 'airduel --help' for more information.\n"},
    {"windowMalformedSeed", kWindow, {"--seed", "abc"}, 2, "",
     "airduel: --seed: not an unsigned 64-bit number: 'abc'\nTry 'airduel --help' for more information.\n"},
    {"windowArgument", kWindow, {"extra"}, 2, "",
     "airduel: unexpected argument 'extra'\nTry 'airduel --help' for more information.\n"},
    {"windowUnknownLanguage", kWindow, {"--seed", "7", "--language", "de"}, 2, "",
     "airduel: unknown language 'de' (ru or en)\nTry 'airduel --help' for more information.\n"},
    {"windowLanguageWithoutName", kWindow, {"--language"}, 2, "",
     "airduel: option --language needs a value\nTry 'airduel --help' for more information.\n"},
    {"viewerVersion", kViewer, {"--version"}, 0, std::string("Panorama (airduel) ") + kVersion + "\n", ""},
    {"viewerHelp", kViewer, {"--help"}, 0, "Usage: Panorama [--language ru|en] [Qt options]\n...", "", "config.dat"},
    {"viewerShortHelp", kViewer, {"-h"}, 0, "Usage: Panorama [--language ru|en] [Qt options]\n...", "", "config.dat"},
    {"viewerUnknownOption", kViewer, {"--seed"}, 2, "",
     "Panorama: unknown option '--seed'\nTry 'Panorama --help' for more information.\n"},
    {"viewerArgument", kViewer, {"config.dat"}, 2, "",
     "Panorama: unexpected argument 'config.dat'\nTry 'Panorama --help' for more information.\n"},
    // Refused before any window: the message quotes the name given.
    {"viewerUnknownLanguage", kViewer, {"--language", "de"}, 2, "",
     "Panorama: unknown language 'de' (ru or en)\nTry 'Panorama --help' for more information.\n"},
    {"viewerUnknownLanguageJoined", kViewer, {"--language=english"}, 2, "",
     "Panorama: unknown language 'english' (ru or en)\nTry 'Panorama --help' for more information.\n"},
};

class ProgramWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(ProgramWithoutDisplay, VersionHelpAndUsageErrors) {
    const NoDisplayCase& c = GetParam();
    // A Qt window application that cannot reach a display aborts, so a program that sets one up
    // before dealing with these options would miss the expected status of 0 or 2.
    const ProgramRun run = runProgram(c.program, c.args, withoutDisplay());
    EXPECT_EQ(run.status, c.status) << run.err;
    // The length test comes first because size() - 3 would wrap around on a shorter text, and
    // compare would then throw. "Usage: airduel..." has 17 characters, so the first 14 are
    // compared.
    if (c.out.size() > 3 && c.out.compare(c.out.size() - 3, 3, "...") == 0) {
        // substr cuts at the end of a shorter output, so too little output fails the comparison
        // instead of throwing.
        EXPECT_EQ(run.out.substr(0, c.out.size() - 3), c.out.substr(0, c.out.size() - 3));
    } else {
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_NE(run.out.find(c.mentions), std::string::npos) << c.mentions;
    EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(, ProgramWithoutDisplay, ::testing::ValuesIn(kNoDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowProgramHelp, NamesEveryOptionAndTheExitStatus) {
    const std::string help = windowHelp();
    for (const char* part : {"--seed S", "--desktop", "--language ru|en", "-h, --help", "--version", "XDG_DATA_HOME", "airduel-cli --seed S",
                             "Exit status: 0", " 2 "})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Walks the text line by line. After the last line start passes help.size(), which ends the
    // loop whether or not the text ends in a newline.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        // Measured in characters: the Cyrillic ones take two bytes each.
        std::size_t width = 0;
        // Counts each byte except UTF-8 continuation bytes, whose top two bits are 10. A Cyrillic
        // letter such as 0xD0 0x98 therefore adds 1, from its first byte.
        for (std::size_t i = start; i < end; ++i) width += (static_cast<unsigned char>(help[i]) & 0xC0) != 0x80;
        EXPECT_LE(width, 90u) << help.substr(start, end - start);
    }
}

// --- The desktop entry's start ---------------------------------------------------------

TEST(DesktopEntry, StartsTheProgramInItsDataFolder) {
    // If the entry cannot be opened the loop reads nothing, exec stays empty and the comparison
    // fails.
    std::ifstream entry(AIRDUEL_DESKTOP_ENTRY);
    std::string line, exec;
    while (std::getline(entry, line))
        if (line.rfind("Exec=", 0) == 0) exec = line;
    EXPECT_EQ(exec, "Exec=airduel --desktop");
}

struct FolderCase {
    // Null stands for an unset variable, "" for one set but empty; both fall back to the home
    // folder.
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataFolder, FromXdgDataHomeOrHome) {
    // A closing slash must not be doubled: "/srv/data/" and "/srv/data" give the same folder, and
    // "/" gives "/airduel".
    const FolderCase cases[] = {
        {"/srv/data", "/home/u", "/srv/data/airduel"},
        {"/srv/data/", "/home/u", "/srv/data/airduel"},
        {nullptr, "/home/u", "/home/u/.local/share/airduel"},
        {"", "/home/u/", "/home/u/.local/share/airduel"},
        {"relative/data", "/home/u", "/home/u/.local/share/airduel"},  // ignored, as the XDG rules say
        {"/", "/home/u", "/airduel"},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(dataFolderPath(c.xdgDataHome, c.home), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    // Without HOME the password database names the home folder.
    EXPECT_EQ(dataFolderPath(nullptr, nullptr).substr(0, 1), "/");
}

// In a child process: entering the folder changes the current folder and the environment.
std::string enterIn(const std::string& xdgDataHome, const std::string& home, bool unprivileged = false,
                    Language language = Language::Russian) {
    return testfiles::runInChild([&] {
        // This has to come before the folder is entered: root passes over permission bits, so a
        // read-only folder would not refuse it.
        if (unprivileged) {
            const std::string failed = testfiles::becomeUnprivileged();
            if (!failed.empty()) return failed;
        }
        // Set before entering, since the exception's text is worded in the language in force when
        // the failure happens.
        setLanguage(language);
        ::setenv("XDG_DATA_HOME", xdgDataHome.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        try {
            const std::string folder = enterDataFolder();
            // Gives both the folder reported and the one the process is really in, so a right
            // answer without the actual change of folder would fail.
            return folder + "|" + std::filesystem::current_path().string();
        } catch (const std::exception& e) {
            return std::string("error: ") + e.what();
        }
    });
}

TEST(DataFolder, CreatedPrivateWhenMissingThenEntered) {
    const TempDir root;
    // Not created here, so the whole chain down to airduel has to be made by the program.
    const std::string home = root.str() + "/home";
    const std::string folder = home + "/.local/share/airduel";
    EXPECT_EQ(enterIn("", home), folder + "|" + folder);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // Only the permission bits are compared; the file type in st_mode is masked off.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second start finds it there.
    EXPECT_EQ(enterIn("", home), folder + "|" + folder);
}

TEST(DataFolder, FailureIsReportedInTheChosenLanguage) {
    const TempDir root;
    // A regular file used as a parent folder, which makes the system refuse the path as not a
    // directory.
    testfiles::writeBytes(root.path() / "file", "");
    std::filesystem::create_directory(root.path() / "locked");
    // Readable and searchable but not writable, so airduel cannot be created inside. The case
    // using it sets unprivileged.
    std::filesystem::permissions(root.path() / "locked", std::filesystem::perms(0555));
    struct Case {
        const char* under;
        bool unprivileged;
        Language language;
        std::string said;
    };
    const Case cases[] = {
        {"file", false, Language::Russian,
         "error: Не удалось перейти в папку данных «" + root.str() +
             "/file/airduel»: часть пути не является папкой. Файл config.dat будет записан в текущую папку"},
        {"locked", true, Language::Russian,
         "error: Не удалось перейти в папку данных «" + root.str() +
             "/locked/airduel»: доступ запрещён. Файл config.dat будет записан в текущую папку"},
        {"file", false, Language::English,
         "error: Could not enter the data folder “" + root.str() +
             "/file/airduel”: a part of the path is not a folder. The file config.dat will be written to the current "
             "folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enterIn(root.str() + "/" + c.under, "/nonexistent", c.unprivileged, c.language), c.said) << c.under;
    // What the program says once its language is chosen, for a failure met before (in a child,
    // since choosing English sets the process's message locale).
    EXPECT_EQ(testfiles::runInChild([] {
                  // Worded before the language changes, so the same error code gives Russian first
                  // and English second. Swapping these steps would give English twice.
                  const std::string russian = dataFolderFailure("/x/airduel", EACCES);
                  setLanguage(Language::English);
                  return russian + "|" + dataFolderFailure("/x/airduel", EACCES);
              }),
              "Не удалось перейти в папку данных «/x/airduel»: доступ запрещён. Файл config.dat будет записан в текущую "
              "папку|Could not enter the data folder “/x/airduel”: permission denied. The file config.dat will be "
              "written to the current folder");
}

// The folder the file dialogs open in, kept as the file system's bytes: a working folder or
// a remembered one whose name is not valid text gives the nearest folder above it a dialog
// can open. Each case in a child, since it changes the working folder and the settings' home.
TEST(LastFolder, KeptAsBytesAndOpenableAbove) {
    TempDir root;
    const std::string ok = root.str() + "/ok";
    // The bytes 0xFF and 0xFE never occur in UTF-8, so this name cannot be turned into text and
    // back. The nearest folder above it is ok, which the second case expects.
    const std::string odd = ok + "/\xff\xfe-not-text";  // not UTF-8
    ASSERT_EQ(::mkdir(ok.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
    struct Case {
        const char* name;
        std::string cwd;
        std::string remembered;  // a file whose folder is remembered first; empty: none
        std::string expected;
    };
    // In the last case the remembered folder was never created. The expected answer is the working
    // folder "/", not root, the nearest existing folder above the missing one.
    const Case cases[] = {
        {"the working folder", ok, "", ok},
        {"a working folder that is not text", odd, "", ok},
        {"the folder remembered", "/", ok + "/scenario.dat", ok},
        {"a remembered folder gone", "/", root.str() + "/gone/scenario.dat", "/"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the row's index, giving config-0 to config-3. With separate
        // settings a folder remembered in one case cannot answer for the next.
        const std::string config = root.str() + "/config-" + std::to_string(&c - cases);
        const std::string got = testfiles::runInChild([&] {
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            // Returned as text, so a failed change of folder shows up as a mismatch in the parent.
            if (::chdir(c.cwd.c_str()) != 0) return std::string("chdir failed");
            if (!c.remembered.empty()) rememberFolderOf(QString::fromStdString(c.remembered));
            return lastFolder().toStdString();
        });
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

}  // namespace
