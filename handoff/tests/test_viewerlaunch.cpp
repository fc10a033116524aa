// SPDX-License-Identifier: GPL-3.0-or-later
// The "3D model" command: config.dat first, then the viewer by its bare name.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "tests/testfiles.h"
#include "handoff/viewerlaunch.h"
#include "language/language.h"

using namespace airduel;
using namespace testfiles;

namespace {

// Checks that config.dat is written before the viewer is asked for, that a failed write stops the
// launch, and that a failed launch leaves the file written. RecordingLauncher takes the place of
// the real launcher where just the request matters; the later tests run DetachedLauncher on stub
// files in temporary folders. PATH and the current folder belong to the whole process and are read
// at the time of the call, so each test sets them up before it resolves or launches. These bytes
// are the expected file for kInitialTexts.
const std::string kInitialBytes = "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n";

// Keeps each request together with config.dat as it stood when the launch was asked for.
class RecordingLauncher : public ViewerLauncher {
public:
    struct Seen {
        LaunchRequest request;
        std::string config;
    };
    std::vector<Seen> seen;

    // Reads the file during the call, because a look at it after exportAndLaunch returned could
    // not tell whether it was written before the request or after it.
    void launch(const LaunchRequest& request) override {
        const fs::path folder = request.workingDirectory.empty() ? fs::current_path() : fs::path(request.workingDirectory);
        seen.push_back({request, readBytes(folder / "config.dat")});
    }
};

// A set, because directory iteration has no fixed order and two listings are compared with each
// other.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

TEST(ExportAndLaunch, WritesTheFileThenAsksForTheViewer) {
    EXPECT_STREQ(kViewerName, "Panorama");
    const TempDir dir;
    const CurrentFolder here(dir.path());
    RecordingLauncher launcher;

    exportAndLaunch(kInitialTexts, launcher);
    ScenarioTexts changed = kInitialTexts;
    changed[0] = "35";  // shorter than before: nothing of the old line may remain
    changed[6] = "x";
    exportAndLaunch(changed, launcher);

    // Requests are compared as strings, so dir.str() must be spelled as the system reports the
    // current folder, with links resolved.
    const LaunchRequest expected{"Panorama", {}, dir.str()};
    // ASSERT and not EXPECT, since the lines below index both elements.
    ASSERT_EQ(launcher.seen.size(), 2u);
    EXPECT_EQ(launcher.seen[0].request, expected);
    EXPECT_EQ(launcher.seen[0].config, kInitialBytes);
    EXPECT_EQ(launcher.seen[1].request, expected);
    EXPECT_EQ(launcher.seen[1].config, "35\r\n2\r\n3\r\n1000\r\n10\r\n3\r\nx\r\n");
}

struct FailureCase {
    const char* name;
    std::function<void(const fs::path& dir)> prepare;
    bool unprivileged;          // permission bits do not stop root
    bool removeCurrentFolder;   // the current folder disappears under the program
    std::string expected;       // code|message|launch requests
    const char* fileAfter;      // config.dat afterwards; nullptr: absent
};
// The std::function members have no readable form, so a failure names the row instead.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailureCases[] = {
    {"folderNotWritable", [](const fs::path& d) { fs::permissions(d, fs::perms(0555)); }, true, false,
     "5|File access denied|0", nullptr},
    {"configReadOnly",
     [](const fs::path& d) {
         writeBytes(d / "config.dat", "old\r\n");
         fs::permissions(d / "config.dat", fs::perms(0444));
         // The folder is open to everyone, so just the file's own 0444 stands in the way.
         // Replacing a file by rename needs permission on the folder alone, and the export must
         // refuse all the same.
         fs::permissions(d, fs::perms(0777));
     },
     true, false, "5|File access denied|0", "old\r\n"},
    {"currentFolderRemoved", [](const fs::path&) {}, false, true, "3|Invalid filename|0", nullptr},
};

class ExportAndLaunchFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExportAndLaunchFailure, StopsBeforeTheLaunch) {
    const FailureCase& c = GetParam();
    const TempDir dir;
    c.prepare(dir.path());
    // Giving up root and removing the current folder would carry over to later tests, so this is
    // done in a child and the outcome comes back as one string.
    const std::string result = runInChild([&] {
        if (c.unprivileged) {
            const std::string failed = becomeUnprivileged();
            // A setup problem becomes the result, so it shows up in the comparison with the
            // expected text.
            if (!failed.empty()) return failed;
        }
        if (::chdir(dir.str().c_str()) != 0) return "chdir: " + std::string(std::strerror(errno));
        // The process stays in the removed folder, where creating a file fails with ENOENT, hence
        // code 3. rmdir works on empty folders only, so prepare must leave nothing there for this
        // row.
        if (c.removeCurrentFolder && ::rmdir(dir.str().c_str()) != 0) return std::string("rmdir failed");
        RecordingLauncher launcher;
        try {
            exportAndLaunch(kInitialTexts, launcher);
            // The number of requests is part of both results: 0 in the expected text proves that
            // the launcher was not called.
            return "no error|" + std::to_string(launcher.seen.size());
        } catch (const InOutError& e) {
            return std::to_string(e.code()) + "|" + e.what() + "|" + std::to_string(launcher.seen.size());
        }
    });
    EXPECT_EQ(result, c.expected);
    if (c.fileAfter != nullptr) {
        EXPECT_EQ(readBytes(dir.path() / "config.dat"), c.fileAfter);
    } else {
        // Also holds when the folder itself is gone.
        EXPECT_FALSE(fs::exists(dir.path() / "config.dat"));
    }
}

INSTANTIATE_TEST_SUITE_P(, ExportAndLaunchFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Looking up the bare name ----------------------------------------------------------

struct ResolveCase {
    const char* name;
    std::vector<std::string> viewers;  // folders holding an executable Panorama
    std::function<void(const fs::path& root)> obstacle;
    bool relativePathEntries;  // PATH also names the current folder, as "" and "."
    std::string expected;      // the folder it resolves into; empty: found nowhere
};
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

// The search order is program, path, working. In notExecutableIsPassedOver the file in program
// lacks the execute bit, so the search goes on and the executable in working wins. folderIsSkipped
// is there because folders normally have execute bits too, so a test of those bits alone would
// accept one.
const ResolveCase kResolveCases[] = {
    {"everywhere", {"working", "program", "path"}, nullptr, false, "program"},
    {"pathBeforeWorkingFolder", {"working", "path"}, nullptr, false, "path"},
    {"workingFolderLast", {"working"}, nullptr, false, "working"},
    {"relativePathEntriesDoNotPutTheWorkingFolderFirst", {"working", "path"}, nullptr, true, "path"},
    {"nowhere", {}, nullptr, false, ""},
    {"notExecutableIsPassedOver", {"working"},
     [](const fs::path& r) { writeBytes(r / "program" / "Panorama", "#!/bin/sh\n"); }, false, "working"},
    {"folderIsSkipped", {"working"}, [](const fs::path& r) { fs::create_directory(r / "program" / "Panorama"); },
     false, "working"},
    // With no program anywhere, the file that is there is tried, so the error says why.
    {"onlyANonExecutableFile", {}, [](const fs::path& r) { writeBytes(r / "path" / "Panorama", "#!/bin/sh\n"); },
     false, "path"},
};

class ViewerLookup : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ViewerLookup, ProgramFolderThenPathThenWorkingFolder) {
    const ResolveCase& c = GetParam();
    const TempDir root;
    for (const char* sub : {"working", "program", "path"}) fs::create_directory(root.path() / sub);
    for (const std::string& sub : c.viewers) writeScript(root.path() / sub / "Panorama", "exit 0\n");
    // Rows with nullptr hold an empty std::function, and calling that would throw.
    if (c.obstacle) c.obstacle(root.path());
    // With relativePathEntries, PATH starts with ":.:", that is an empty entry and ".", followed
    // by the path folder. Both name the current folder, so they could change the result of the
    // second lookup below, made from inside working.
    const EnvVar path("PATH", (c.relativePathEntries ? ":.:" : "") + (root.path() / "path").string());
    const DetachedLauncher launcher((root.path() / "program").string());

    const std::string expected = c.expected.empty() ? "" : (root.path() / c.expected / "Panorama").string();
    EXPECT_EQ(launcher.resolve("Panorama", (root.path() / "working").string()), expected) << "named folder";
    // From here working is the current folder, and the same answer is expected without naming it.
    const CurrentFolder here(root.path() / "working");
    EXPECT_EQ(launcher.resolve("Panorama"), expected) << "current folder";
}

INSTANTIATE_TEST_SUITE_P(, ViewerLookup, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Starting the viewer ---------------------------------------------------------------

TEST(DetachedLauncher, StartsTheViewerInTheCurrentFolderWithoutArguments) {
    const TempDir dir;
    const TempDir programFolder;
    const CurrentFolder here(dir.path());
    // The stub tells how it was started and what config.dat held when it looked.
    writeScript(programFolder.path() / "Panorama",
                "printf '%s|%s|' \"$#\" \"$(pwd -P)\" > seen.part\n"
                "cat config.dat >> seen.part\n"
                "mv seen.part seen\n");
    DetachedLauncher launcher(programFolder.str());

    exportAndLaunch(kInitialTexts, launcher);

    // The launch does not wait for the stub, so the test has to. The stub renames seen.part to
    // seen as its last step, so once seen exists its contents are complete.
    ASSERT_TRUE(waitForFile(dir.path() / "seen")) << "the stub viewer did not run";
    // The leading 0 is the stub's argument count. pwd -P prints the folder with links resolved,
    // which dir.str() must match.
    EXPECT_EQ(readBytes(dir.path() / "seen"), "0|" + dir.str() + "|" + kInitialBytes);
}

struct StartFailure {
    const char* name;
    std::function<void(const fs::path& dir)> setup;  // the current folder, searched last
    int err;
    Language language;
    const char* message;
};
void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }

// ENOENT arises in two ways: in foundNowhere the lookup finds no file and nothing is started,
// while in interpreterMissing the file exists and execve fails on its #! line. notAProgram expects
// ENOEXEC because no shell is tried as a fallback.
const StartFailure kStartFailures[] = {
    {"foundNowhere", [](const fs::path&) {}, ENOENT, Language::Russian,
     "Не удалось запустить программу просмотра Panorama: файл не найден"},
    // Root may run a file only if some execute bit is set, so this holds for root too.
    {"notExecutable", [](const fs::path& d) { writeBytes(d / "Panorama", "#!/bin/sh\n"); }, EACCES, Language::Russian,
     "Не удалось запустить программу просмотра Panorama: доступ запрещён"},
    {"notAProgram", [](const fs::path& d) { writeExecutable(d / "Panorama", "neither a script nor a binary\n"); },
     ENOEXEC, Language::Russian,
     "Не удалось запустить программу просмотра Panorama: файл не является программой, которую можно запустить"},
    {"interpreterMissing", [](const fs::path& d) { writeExecutable(d / "Panorama", "#!/nonexistent/sh\n"); }, ENOENT,
     Language::Russian, "Не удалось запустить программу просмотра Panorama: файл не найден"},
    {"notExecutableInEnglish", [](const fs::path& d) { writeBytes(d / "Panorama", "#!/bin/sh\n"); }, EACCES,
     Language::English, "Could not start the viewer Panorama: permission denied"},
};

// The window program's language for one test: its Qt catalogue from the build tree and the
// libraries' own, as the program sets them when English is chosen.
class ProgramLanguage {
public:
    explicit ProgramLanguage(Language language) {
        // The source texts are Russian, so this language needs neither a catalogue nor an
        // application object.
        if (language == Language::Russian) return;
        app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        // Installing a translator needs the application object, so app_ is created first.
        loaded_ = translator_.load(QStringLiteral("airduel_en"), QStringLiteral(AIRDUEL_QT_CATALOGUES)) &&
                  QCoreApplication::installTranslator(&translator_);
        setLanguage(language);
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    ~ProgramLanguage() { setLanguage(Language::Russian); }
    // Without app_ the language is Russian and there was nothing to load.
    bool loaded() const { return loaded_ || !app_; }

private:
    // QCoreApplication keeps references to argc and argv, so these three members are declared
    // before app_ and outlive it. The array size 22 is the 21 characters of the name and the
    // closing NUL.
    int argc_ = 1;
    char name_[22] = "airduel_handoff_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
    // Declared after app_, so it is destroyed while the application object still exists.
    QTranslator translator_;
    bool loaded_ = false;
};

class ViewerStartFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(ViewerStartFailure, IsReportedAndConfigStaysWritten) {
    const StartFailure& c = GetParam();
    const ProgramLanguage language(c.language);
    ASSERT_TRUE(language.loaded());
    const TempDir emptyFolder;
    // PATH and the program folder both point at an empty folder, so the current folder alone can
    // supply a Panorama, whatever is installed on the machine.
    const EnvVar path("PATH", emptyFolder.str());
    DetachedLauncher launcher(emptyFolder.str());
    const TempDir dir;
    const CurrentFolder here(dir.path());
    c.setup(dir.path());
    // Taken after setup, so the stub counts as present from the start and config.dat is the one
    // new entry allowed.
    const std::set<std::string> before = entries(dir.path());
    try {
        exportAndLaunch(kInitialTexts, launcher);
        FAIL() << "no error";
    } catch (const LaunchError& e) {
        EXPECT_EQ(e.error(), c.err);
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(readBytes(dir.path() / "config.dat"), kInitialBytes);
    std::set<std::string> after = entries(dir.path());
    after.erase("config.dat");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(, ViewerStartFailure, ::testing::ValuesIn(kStartFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetachedLauncher, ProgramOpenForWritingIsBusy) {
    const TempDir folder;
    writeScript(folder.path() / "Panorama", "exit 0\n");
    // Opened in append mode so that the script keeps its contents. Linux refuses to execute a file
    // that is open for writing, so writer must stay open until launch has returned.
    std::ofstream writer(folder.path() / "Panorama", std::ios::app);  // held open while starting
    ASSERT_TRUE(writer.is_open());
    DetachedLauncher launcher(folder.str());
    try {
        launcher.launch({"Panorama", {}, folder.str()});
        FAIL() << "no error";
    } catch (const LaunchError& e) {
        EXPECT_EQ(e.error(), ETXTBSY);
        EXPECT_STREQ(e.what(), "Не удалось запустить программу просмотра Panorama: файл программы открыт для записи "
                               "другим процессом");
    }
}

TEST(DetachedLauncher, WorkingFolderThatIsGoneIsReported) {
    const TempDir folder;
    writeScript(folder.path() / "Panorama", "exit 0\n");
    DetachedLauncher launcher(folder.str());
    try {
        // The program itself is found in its own folder by absolute path, so ENOENT here can come
        // only from changing to the missing working folder.
        launcher.launch({"Panorama", {}, (folder.path() / "gone").string()});
        FAIL() << "no error";
    } catch (const LaunchError& e) {
        EXPECT_EQ(e.error(), ENOENT);
    }
}

}  // namespace
