// SPDX-License-Identifier: GPL-3.0-or-later
// Each way a file can be missing, of the wrong kind, forbidden or failing, through the one
// reader and writer of the programs, with the message the user sees.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "fileio/fileaccess.h"
#include "fileio/scenarioread.h"
#include "tests/testfiles.h"

using namespace airduel;
using namespace testfiles;

namespace {

// Exercises file reading and writing against real file system objects and compares the exact
// messages. Two tables of FaultCase rows feed the parameterised suites: a row's prepare builds the
// situation in a new scratch folder, then the call runs, under another user if the row asks for
// it, and its outcome comes back as a string. Strings are used because a child process cannot
// change the parent's variables. The separate tests cover what a row cannot express: resulting
// content, modes, names left in the folder, and streams with a thread at the other end.
const std::string kInitialFile = "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n";

// A scratch folder every user may enter, so that the cases run as "nobody" can reach it.
class OpenTempDir : public TempDir {
public:
    // Others may enter and list but not create. In a folder private to its owner, a case run as
    // "nobody" would be denied here, before reaching the permission it is about.
    OpenTempDir() { fs::permissions(path(), fs::perms(0755)); }
};

// `from` must not be empty: find would then match at every position and the loop would not advance
// towards an end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Stepping over the inserted text keeps a replacement that itself contains `from` from being
    // replaced again.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Runs `body` as the unprivileged user "nobody" (in a child process) when the tests run as
// root, whom permission bits do not stop; as it stands otherwise.
std::string asUnprivileged(bool unprivileged, const std::function<std::string()>& body) {
    if (!unprivileged) return body();
    return runInChild([&] {
        // A failed switch of user becomes the result, so the caller's comparison fails and shows
        // the reason instead of running the body with root's rights.
        const std::string failed = becomeUnprivileged();
        return failed.empty() ? body() : failed;
    });
}

// One row of either table, filled by position, so the order of the fields matters to every row
// below.
struct FaultCase {
    // Ends up in the test's name, so it must be unique within its table and made of letters and
    // digits.
    const char* name;
    // Makes the situation in `dir` and returns the path to open.
    std::function<std::string(const fs::path& dir)> prepare;
    // Can change the outcome for the same path: /dev/zero is refused as a device with RegularOnly,
    // but with AnyStream it is read until the size limit stops it.
    FileKinds kinds;
    // Set where permission bits decide the outcome; root would pass them and the expected refusal
    // would not come.
    bool unprivileged;
    // What the reader or writer says; {dir} stands for the scratch folder.
    const char* message;
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Writes first and sets the mode afterwards, so that a mode without write permission, such as
// 0444, does not get in the way of the preparation itself.
std::string regularFile(const fs::path& dir, const std::string& bytes, fs::perms perms = fs::perms(0644)) {
    writeBytes(dir / "s.dat", bytes);
    fs::permissions(dir / "s.dat", perms);
    return (dir / "s.dat").string();
}

// Creates only the name; neither end is open yet. A plain blocking open for reading would
// therefore wait until someone opens it for writing.
std::string fifo(const fs::path& dir) {
    if (::mkfifo((dir / "s.dat").c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
    return (dir / "s.dat").string();
}

// bind creates the socket's entry in the folder, and closing the descriptor does not remove it, so
// the path still names a socket when the test opens it.
std::string socketFile(const fs::path& dir) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir / "s.dat").string();
    // The structure was zeroed and the last byte is left alone, so the path stays terminated. The
    // scratch path has to fit into sun_path, which is short (108 bytes on Linux).
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
    ::close(fd);
    return path;
}

// The target is stored as given and need not exist. A relative one is resolved from the link's own
// folder; the link's own path as target makes a loop.
std::string link(const fs::path& dir, const fs::path& target) {
    fs::create_symlink(target, dir / "s.dat");
    return (dir / "s.dat").string();
}

std::string lockedFolder(const fs::path& dir) {
    fs::create_directory(dir / "locked");
    writeBytes(dir / "locked" / "s.dat", kInitialFile);
    // Locked only after the file is inside. The file's own mode plays no part: without search
    // permission on the folder the name cannot be reached.
    fs::permissions(dir / "locked", fs::perms::none);
    return (dir / "locked" / "s.dat").string();
}

// --- Reading ------------------------------------------------------------------------------

const FaultCase kReadFaults[] = {
    {"missing", [](const fs::path& d) { return (d / "s.dat").string(); }, FileKinds::RegularOnly, false,
     "Файл «s.dat» не найден."},
    {"missingFolder", [](const fs::path& d) { return (d / "gone" / "s.dat").string(); }, FileKinds::RegularOnly,
     false, "Файл «s.dat» не удалось открыть: нет папки «{dir}/gone»."},
    {"folder",
     [](const fs::path& d) {
         // Paired with AnyStream, the more permissive kind, to show that a folder is refused even
         // where streams are accepted.
         fs::create_directory(d / "s.dat");
         return (d / "s.dat").string();
     },
     FileKinds::AnyStream, false, "Файл «s.dat» — это папка, а не файл."},
    {"danglingLink", [](const fs::path& d) { return link(d, "nowhere.dat"); }, FileKinds::RegularOnly, false,
     "Файл «s.dat» не удалось открыть: это ссылка на несуществующий файл «nowhere.dat»."},
    {"linkToItself", [](const fs::path& d) { return link(d, d / "s.dat"); }, FileKinds::AnyStream, false,
     "Файл «s.dat» не удалось открыть: слишком много уровней символических ссылок."},
    {"pathThroughAFile",
     [](const fs::path& d) {
         // A regular file standing where the path needs a folder: the system reports ENOTDIR,
         // unlike the ENOENT of the missing folder above, and the message differs too.
         writeBytes(d / "plain", "");
         return (d / "plain" / "s.dat").string();
     },
     FileKinds::RegularOnly, false, "Файл «s.dat» не удалось открыть: часть пути не является папкой."},
    // A window must not wait for a writer that may never come.
    {"fifoInAWindow", fifo, FileKinds::RegularOnly, false,
     "Файл «s.dat» не удалось открыть: это именованный канал (FIFO), а не обычный файл."},
    {"deviceInAWindow", [](const fs::path&) { return std::string("/dev/zero"); }, FileKinds::RegularOnly, false,
     "Файл «s.dat» не удалось открыть: это устройство, а не обычный файл."},
    {"socket", socketFile, FileKinds::AnyStream, false,
     "Файл «s.dat» не удалось открыть: это сокет, а не обычный файл."},
    {"endlessDevice", [](const fs::path&) { return std::string("/dev/zero"); }, FileKinds::AnyStream, false,
     "Файл «s.dat» слишком велик для файла сценария (больше 64 КиБ)."},
    {"tooLarge", [](const fs::path& d) { return regularFile(d, kInitialFile + std::string(70000, ' ')); },
     FileKinds::RegularOnly, false, "Файл «s.dat» слишком велик для файла сценария (больше 64 КиБ)."},
    {"noReadPermission", [](const fs::path& d) { return regularFile(d, kInitialFile, fs::perms::owner_write); },
     FileKinds::RegularOnly, true, "Файл «s.dat» не удалось открыть: доступ запрещён."},
    {"folderNotEnterable", lockedFolder, FileKinds::RegularOnly, true,
     "Файл «s.dat» не удалось открыть: доступ запрещён."},
};

// Holds no state; it only carries the row, and the test body makes its own folder.
class ReadFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReadFault, IsAScenarioFileErrorSayingWhy) {
    const OpenTempDir dir;
    const FaultCase& c = GetParam();
    // Runs before any change of user, since "nobody" could neither create files in the folder nor
    // lock them.
    const std::string path = c.prepare(dir.path());
    const std::string result = asUnprivileged(c.unprivileged, [&] {
        try {
            // The shown name is fixed while the path varies, so even the /dev/zero rows expect
            // «s.dat» in the message.
            readScenarioFile(path, "s.dat", c.kinds);
            // Lacks the "0|" prefix of the expected text, so an accepted file cannot pass for a
            // match.
            return std::string("no error");
        } catch (const ScenarioFileError& e) {
            return std::to_string(e.line()) + "|" + e.what();
        }
    });
    EXPECT_EQ(result, "0|" + replaceAll(c.message, "{dir}", dir.str()));
}

INSTANTIATE_TEST_SUITE_P(, ReadFault, ::testing::ValuesIn(kReadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFile, ExactlyTheLimitIsReadAndMalformedContentNamesItsLine) {
    const OpenTempDir dir;
    const std::string exact = regularFile(dir.path(), kInitialFile + std::string(kMaxScenarioFileBytes - kInitialFile.size(), ' '));
    try {
        readScenarioFile(exact, "s.dat", FileKinds::RegularOnly);
        FAIL() << "accepted";
    } catch (const ScenarioFileError& e) {
        EXPECT_STREQ(e.what(), "Файл «s.dat», строка 8: лишняя строка — в файле должно быть ровно семь строк.");
        EXPECT_EQ(e.line(), 8);
    }
}

// An empty shown name makes the path stand in for it, so the message carries the full path as well
// as the missing folder.
TEST(ReadFile, WithoutAShownNameThePathIsNamed) {
    try {
        readScenarioFile("/nonexistent/config.dat", "", FileKinds::AnyStream);
        FAIL() << "accepted";
    } catch (const ScenarioFileError& e) {
        EXPECT_STREQ(e.what(), "Файл «/nonexistent/config.dat» не удалось открыть: нет папки «/nonexistent».");
    }
}

TEST(ReadFile, ALinkToAGoodFileAndAFifoTheBatchProgramWasGiven) {
    const OpenTempDir dir;
    writeBytes(dir.path() / "real.dat", kInitialFile);
    // The relative target is found from the link's folder, not from the working folder of the
    // tests.
    fs::create_symlink("real.dat", dir.path() / "link.dat");
    // RegularOnly judges what the link leads to, not the link. Index 6 is the seventh line, here
    // without its line ending.
    EXPECT_EQ(readScenarioFile((dir.path() / "link.dat").string(), "", FileKinds::RegularOnly).texts[6], "1400");

    // A stream is read as it arrives, in pieces, until its writer closes it.
    const std::string path = fifo(dir.path());
    // Opening a FIFO for writing waits for a reader, so doing it on the test's own thread would
    // block before the read below could start.
    std::thread writer([&] {
        std::ofstream out(path, std::ios::binary);
        for (char c : kInitialFile) {
            // Flushing after each character makes 30 separate writes, and the pause gives the
            // reader time to drain the pipe between them, so it has to cope with short reads.
            out << c << std::flush;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const ScenarioFile f = readScenarioFile(path, "", FileKinds::AnyStream);
    writer.join();
    // The first and last values together show that the content was not cut off after an early
    // piece.
    EXPECT_EQ(f.scenario.values()[0], 200);
    EXPECT_EQ(f.scenario.values()[6], 1400);
}

// --- Writing ------------------------------------------------------------------------------

const FaultCase kWriteFaults[] = {
    {"missingFolder", [](const fs::path& d) { return (d / "gone" / "s.csv").string(); }, FileKinds::RegularOnly,
     false, "Не удалось записать файл «s.csv»: нет папки «{dir}/gone»."},
    {"folder",
     [](const fs::path& d) {
         fs::create_directory(d / "s.csv");
         return (d / "s.csv").string();
     },
     FileKinds::AnyStream, false, "Не удалось записать файл «s.csv»: это папка, а не файл."},
    {"fifoWithoutReaderInAWindow", fifo, FileKinds::RegularOnly, false,
     "Не удалось записать файл «s.csv»: это именованный канал (FIFO), а не обычный файл."},
    {"deviceInAWindow", [](const fs::path&) { return std::string("/dev/full"); }, FileKinds::RegularOnly, false,
     "Не удалось записать файл «s.csv»: это устройство, а не обычный файл."},
    {"fullDisk", [](const fs::path&) { return std::string("/dev/full"); }, FileKinds::AnyStream, false,
     "Не удалось записать файл «s.csv»: нет места на устройстве."},
    {"readOnlyFile", [](const fs::path& d) { return regularFile(d, "old", fs::perms(0444)); }, FileKinds::RegularOnly,
     true, "Не удалось записать файл «s.csv»: доступ запрещён."},
    {"readOnlyFolder",
     [](const fs::path& d) {
         fs::create_directory(d / "ro");
         // Entering and listing stay allowed, creating does not. No s.csv exists here, so there is
         // no writable file to fall back on either.
         fs::permissions(d / "ro", fs::perms(0555));
         return (d / "ro" / "s.csv").string();
     },
     FileKinds::RegularOnly, true, "Не удалось записать файл «s.csv»: доступ запрещён."},
};

class WriteFault : public ::testing::TestWithParam<FaultCase> {};

// Works like the reading suite, except that FileError is caught and the expected text has no line
// number in front.
TEST_P(WriteFault, IsAFileErrorSayingWhy) {
    const OpenTempDir dir;
    const FaultCase& c = GetParam();
    const std::string path = c.prepare(dir.path());
    const std::string result = asUnprivileged(c.unprivileged, [&] {
        try {
            // Messages use this shown name, which is why rows whose helper creates s.dat still
            // expect «s.csv».
            writeFile(path, "s.csv", "a,b\n1,2\n", c.kinds);
            return std::string("no error");
        } catch (const FileError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(result, replaceAll(c.message, "{dir}", dir.str()));
}

INSTANTIATE_TEST_SUITE_P(, WriteFault, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// What a folder holds, sorted: a save must leave no temporary file behind.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// lstat does not follow links, so a link is reported as a link. A name that cannot be examined
// gives 0, which has no file type bits and equals none of the modes expected here.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(WriteFile, ReplacesTheWholeContentKeepingTheModeAndLeavesNothingBeside) {
    const OpenTempDir dir;
    const fs::path file = dir.path() / "s.csv";
    // Longer than the 8 bytes written next, so writing over the start without dropping the rest
    // would leave a visible tail.
    writeBytes(file, "an older and longer content\n");
    // Chosen to differ from the usual 0644 of a new file; otherwise a lost mode could go
    // unnoticed.
    fs::permissions(file, fs::perms(0640));
    writeFile(file.string(), "s.csv", "a,b\n1,2\n", FileKinds::RegularOnly);
    EXPECT_EQ(readBytes(file), "a,b\n1,2\n");
    EXPECT_EQ(modeOf(file), S_IFREG | 0640);

    // A new file gets the mode every new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    writeFile((dir.path() / "new.csv").string(), "new.csv", "x\n", FileKinds::RegularOnly);
    // With a umask of 022, 0666 becomes 0644. The mask can only be read by setting it, hence the
    // pair of calls above.
    EXPECT_EQ(modeOf(dir.path() / "new.csv"), S_IFREG | (0666 & ~mask));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.csv", "s.csv"}));
}

// A link planted under the name (config.dat pointing at another file of the user's) is
// itself replaced: its target is never written, a dangling one never created.
TEST(WriteFile, ALinkUnderTheNameIsReplacedAndItsTargetUntouched) {
    const OpenTempDir dir;
    writeBytes(dir.path() / "victim", "the user's own file\n");
    fs::create_symlink(dir.path() / "victim", dir.path() / "config.dat");
    writeFile((dir.path() / "config.dat").string(), "config.dat", "1\r\n", FileKinds::RegularOnly);
    EXPECT_EQ(readBytes(dir.path() / "victim"), "the user's own file\n");
    // Checked besides the victim's content: the name must now be a file of its own, not a link
    // left in place.
    EXPECT_FALSE(fs::is_symlink(dir.path() / "config.dat"));
    EXPECT_EQ(readBytes(dir.path() / "config.dat"), "1\r\n");

    // The folder "gone" does not exist, so following the link would fail; success means that the
    // link itself was replaced.
    fs::create_symlink("gone/s.csv", dir.path() / "dangling.csv");
    writeFile((dir.path() / "dangling.csv").string(), "dangling.csv", "x\n", FileKinds::RegularOnly);
    EXPECT_EQ(readBytes(dir.path() / "dangling.csv"), "x\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"config.dat", "dangling.csv", "victim"}));
}

// Streams are not files to replace: a FIFO stays a FIFO and its reader gets the bytes.
TEST(WriteFile, AFifoTheBatchProgramWasGivenIsWrittenAsAStream) {
    const OpenTempDir dir;
    const std::string path = fifo(dir.path());
    std::string received;
    // The reader needs its own thread because each end of a FIFO waits for the other to be opened.
    std::thread reader([&] { received = readBytes(path); });
    writeFile(path, "s.csv", "a,b\n", FileKinds::AnyStream);
    // `received` may be looked at only after the join, since the thread assigns it.
    reader.join();
    EXPECT_EQ(received, "a,b\n");
    EXPECT_TRUE(S_ISFIFO(modeOf(path)));
}

// /dev/stdout onto a regular file (a redirected run): still the descriptor, written as a
// stream; the link in /dev is never replaced.
TEST(WriteFile, StandardOutputByNameIsAStreamEvenOntoAFile) {
    const OpenTempDir dir;
    const fs::path file = dir.path() / "out.txt";
    // In a child, because dup2 redirects standard output for the whole process and would swallow
    // the test run's own output.
    const std::string result = runInChild([&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return std::string("redirect failed");
        writeFile("/dev/stdout", "/dev/stdout", "a line\n", FileKinds::AnyStream);
        return std::string(fs::is_symlink("/dev/stdout") ? "link" : "replaced");
    });
    EXPECT_EQ(result, "link");
    EXPECT_EQ(readBytes(file), "a line\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.txt"});
}

// A full disk part-way through a save (a file size limit lets the first 10 bytes through,
// then refuses): the old file keeps its content, a new name stays free, and no temporary
// file is left behind. Also when the folder is writable but the name is not.
TEST(WriteFile, AFailedSaveLeavesTheOldFileAsItWas) {
    struct Case {
        const char* name;
        bool existed;
        const char* message;
    };
    // The extra sentence is expected only where an old file existed; under a new name there is
    // nothing that could have been kept.
    const std::string kept = std::string(" ") + kOldFileKept;
    const Case cases[] = {
        {"overAnOldFile", true, "Не удалось записать файл «s.csv»: файл превысил допустимый размер."},
        {"underANewName", false, "Не удалось записать файл «s.csv»: файл превысил допустимый размер."},
    };
    for (const Case& c : cases) {
        const OpenTempDir dir;
        const fs::path file = dir.path() / "s.csv";
        if (c.existed) writeBytes(file, "old contents\n");
        const std::string result = runWithFileSizeLimit(10, [&] {
            try {
                // 30 bytes against a limit of 10: the write starts well and fails midway, with
                // EFBIG as the error.
                writeFile(file.string(), "s.csv", std::string(30, 'x'), FileKinds::RegularOnly);
                return std::string("no error");
            } catch (const FileError& e) {
                return std::to_string(e.error()) + "|" + e.what();
            }
        });
        EXPECT_EQ(result, std::to_string(EFBIG) + "|" + c.message + (c.existed ? kept : "")) << c.name;
        // Under a new name the folder must end up empty: neither a partial s.csv nor a temporary
        // file.
        EXPECT_EQ(namesIn(dir.path()), c.existed ? std::vector<std::string>{"s.csv"} : std::vector<std::string>{})
            << c.name;
        if (c.existed) {
            EXPECT_EQ(readBytes(file), "old contents\n") << c.name;
        }
    }
}

// A file the user may write in a folder they may not create files in: written in place,
// as before, rather than refused.
TEST(WriteFile, AWritableFileInALockedFolderIsWrittenInPlace) {
    const OpenTempDir dir;
    fs::create_directory(dir.path() / "ro");
    const fs::path file = dir.path() / "ro" / "s.csv";
    writeBytes(file, "old\n");
    fs::permissions(file, fs::perms(0666));
    // The folder forbids a temporary file beside the target while the file's 0666 allows writing,
    // so only writing in place can succeed.
    fs::permissions(dir.path() / "ro", fs::perms(0555));
    const std::string result = asUnprivileged(true, [&] {
        try {
            writeFile(file.string(), "s.csv", "new\n", FileKinds::RegularOnly);
            return std::string("written");
        } catch (const FileError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(result, "written");
    EXPECT_EQ(readBytes(file), "new\n");
}

TEST(FileNames, ControlCharactersInANameAreShownEscaped) {
    const OpenTempDir dir;
    try {
        // The length 7 is given explicitly because the literal contains a NUL; without it the
        // string would end after "c". Nothing of that name exists in the folder, so the name
        // appears in a "not found" message.
        readScenarioFile((dir.path() / "a\rb\nc").string(), std::string("a\rb\nc\0d", 7), FileKinds::AnyStream);
        FAIL() << "accepted";
    } catch (const ScenarioFileError& e) {
        // The doubled backslashes stand for one visible backslash each: the user sees \r, \n and
        // \0 as text and the message stays on one line.
        EXPECT_STREQ(e.what(), "Файл «a\\rb\\nc\\0d» не найден.");
    }
}

}  // namespace
