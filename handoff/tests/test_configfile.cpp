// SPDX-License-Identifier: GPL-3.0-or-later
// config.dat as the viewer reads it, and the I/O errors of writing it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "handoff/configfile.h"
#include "tests/testfiles.h"

using namespace airduel;
using namespace testfiles;

namespace {

// --- Content ---------------------------------------------------------------------------

struct ContentCase {
    const char* name;
    ScenarioTexts texts;
    // Each of the seven texts is followed by CR LF even when it is empty, so the allEmpty row
    // expects 7 × 2 = 14 bytes.
    std::string bytes;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ContentCase. A failing case is then shown by its name and not as a dump of the struct.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

// In the nulByte row the literal is split as "2\0" "0" because "\00" would be read as one octal
// escape. The explicit lengths 3 and 30 are needed since a std::string built from a bare literal
// stops at the first NUL. The 30 is 5 + 3 + 3 + 6 + 4 + 3 + 6, each line counted with its CR LF.
const ContentCase kContentCases[] = {
    {"initialTexts", kInitialTexts,
     "\x32\x30\x30\x0D\x0A\x32\x0D\x0A\x33\x0D\x0A\x31\x30\x30\x30\x0D\x0A\x31\x30\x0D\x0A\x33\x0D\x0A"
     "\x31\x34\x30\x30\x0D\x0A"},
    {"letters", {"abc", "2x", "три", "1000", "$1F", "3", "1e3"},
     "abc\r\n2x\r\n\xD1\x82\xD1\x80\xD0\xB8\r\n1000\r\n$1F\r\n3\r\n1e3\r\n"},
    {"blanks", {" 200", "2 ", " 3 ", "1 000", "\t10", "3", "1400  "},
     " 200\r\n2 \r\n 3 \r\n1 000\r\n\t10\r\n3\r\n1400  \r\n"},
    {"signs", {"-200", "+2", "-0", "1000", "+10", "-3", "--1400"},
     "-200\r\n+2\r\n-0\r\n1000\r\n+10\r\n-3\r\n--1400\r\n"},
    {"emptyFields", {"200", "", "3", "1000", "10", "", ""}, "200\r\n\r\n3\r\n1000\r\n10\r\n\r\n\r\n"},
    {"allEmpty", {}, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
    {"nulByte", {std::string("2\0" "0", 3), "2", "3", "1000", "10", "3", "1400"},
     std::string("2\0" "0\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n", 30)},
};

class ConfigFileContent : public ::testing::TestWithParam<ContentCase> {};

// The comparison is between std::string values, which carry their length, so a NUL inside a field
// does not cut the check short.
TEST_P(ConfigFileContent, EachTextAsItStandsThenCrLf) {
    const TempDir dir;
    const fs::path file = dir.path() / "config.dat";
    writeConfigFile(GetParam().texts, file.string());
    EXPECT_EQ(readBytes(file), GetParam().bytes);
}

// With an empty prefix the tests are called ConfigFileContent.EachTextAsItStandsThenCrLf/letters
// and so on. The row names become part of test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, ConfigFileContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Appending would give 60 bytes after the second write instead of 30.
TEST(ConfigFile, IsRewrittenNeverAppendedTo) {
    const TempDir dir;
    const fs::path file = dir.path() / "config.dat";
    const std::string initial = "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n";

    writeConfigFile(kInitialTexts, file.string());
    writeConfigFile(kInitialTexts, file.string());
    EXPECT_EQ(readBytes(file), initial) << "pressed twice";

    // The old 100 bytes are longer than the 30 new ones, so writing over them without truncation
    // would leave 70 x's at the end.
    writeBytes(file, std::string(100, 'x'));
    writeConfigFile(kInitialTexts, file.string());
    EXPECT_EQ(readBytes(file), initial) << "over a longer file";
}

TEST(ConfigFile, DefaultsToConfigDatInTheCurrentFolder) {
    const TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder still exists.
    const CurrentFolder here(dir.path());
    writeConfigFile({"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(readBytes(dir.path() / "config.dat"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
}

// --- Errors ----------------------------------------------------------------------------

struct PathErrorCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> prepare;  // returns the path to write
    int code;
    const char* message;
};
void PrintTo(const PathErrorCase& c, std::ostream* os) { *os << c.name; }

// A missing parent and a parent that is a plain file both give 3. The rows with 5 add a reason
// that names just the last part of the path. The /dev/full row expects 5 and not the 112 that
// ENOSPC maps to, so the device has to be refused for what it is, not after a failed write.
const PathErrorCase kPathErrorCases[] = {
    {"missingFolder", [](const fs::path& d) { return (d / "nowhere" / "config.dat").string(); }, 3,
     "Invalid filename"},
    {"fileInPlaceOfFolder",
     [](const fs::path& d) {
         writeBytes(d / "plain", "x");
         return (d / "plain" / "config.dat").string();
     },
     3, "Invalid filename"},
    {"folderInPlaceOfFile",
     [](const fs::path& d) {
         fs::create_directory(d / "config.dat");
         return (d / "config.dat").string();
     },
     5, "File access denied: «config.dat» — это папка, а не файл"},
    // Neither may block the window: a FIFO nobody reads, a device.
    {"fifoInPlaceOfFile",
     [](const fs::path& d) {
         // prepare runs outside the try block of the test, so a failure here ends the test as an
         // unexpected exception and is not mistaken for a write error.
         if (::mkfifo((d / "config.dat").c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
         return (d / "config.dat").string();
     },
     5, "File access denied: «config.dat» — это именованный канал (FIFO), а не обычный файл"},
    {"deviceInPlaceOfFile", [](const fs::path&) { return std::string("/dev/full"); }, 5,
     "File access denied: «full» — это устройство, а не обычный файл"},
};

class ConfigFileError : public ::testing::TestWithParam<PathErrorCase> {};

TEST_P(ConfigFileError, IsAnInOutErrorWithItsMessage) {
    const TempDir dir;
    const std::string path = GetParam().prepare(dir.path());
    try {
        writeConfigFile(kInitialTexts, path);
        // FAIL returns from the test without throwing, so a write that succeeds never reaches the
        // checks in the catch block.
        FAIL() << "no error writing " << path;
    } catch (const InOutError& e) {
        EXPECT_EQ(e.code(), GetParam().code);
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(, ConfigFileError, ::testing::ValuesIn(kPathErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigFile, FailedWriteLeavesTheOldFile) {
    const TempDir dir;
    const fs::path file = dir.path() / "config.dat";
    writeBytes(file, "old contents\r\n");
    // A 10-byte file size limit lets the first 10 of the 30 bytes through, then refuses.
    const std::string result = runWithFileSizeLimit(10, [&] {
        try {
            writeConfigFile(kInitialTexts, file.string());
            return std::string("no error");
        } catch (const InOutError& e) {
            return std::to_string(e.code()) + "|" + e.what();
        }
    });
    // Code and message are joined into one text, so this comparison covers both. A write beyond
    // the limit fails with EFBIG, which maps to 27.
    EXPECT_EQ(result, "27|I/O error 27");
    EXPECT_EQ(readBytes(file), "old contents\r\n");
    // config.dat must be the sole entry, so a count of 2 means that the failed write left
    // something behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "a temporary file left";
}

// `ln -s ~/victim config.dat` in the folder the window writes to: the link is replaced by
// the new config.dat and the file it pointed at is never written.
TEST(ConfigFile, APlantedLinkIsReplacedAndItsTargetUntouched) {
    const TempDir dir;
    writeBytes(dir.path() / "victim", "someone's file\n");
    fs::create_symlink(dir.path() / "victim", dir.path() / "config.dat");
    writeConfigFile(kInitialTexts, (dir.path() / "config.dat").string());
    EXPECT_EQ(readBytes(dir.path() / "victim"), "someone's file\n");
    // is_symlink looks at the entry itself, while the read below would follow a link.
    EXPECT_FALSE(fs::is_symlink(dir.path() / "config.dat"));
    EXPECT_EQ(readBytes(dir.path() / "config.dat"), "200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n");
}

struct ErrnoCase {
    int err;
    int code;
    const char* message;
};

// Several errno values share one code: EACCES, EROFS and EPERM all become 5. Others keep their
// Linux number, such as EFBIG with 27. ENOSPC becomes 112, which has no text of its own and so
// falls back to the numbered form.
TEST(InOutError, ErrnoToCodeAndMessage) {
    const ErrnoCase cases[] = {
        {EACCES, 5, "File access denied"},   {EROFS, 5, "File access denied"},
        {EPERM, 5, "File access denied"},    {ENOENT, 3, "Invalid filename"},
        {ENOTDIR, 3, "Invalid filename"},    {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},  {ENOSPC, 112, "I/O error 112"},
        {ETXTBSY, 32, "I/O error 32"},       {EBUSY, 32, "I/O error 32"},
        {EISDIR, 21, "I/O error 21"},        {EFBIG, 27, "I/O error 27"},
        {EINVAL, 22, "I/O error 22"},        {EDQUOT, 122, "I/O error 122"},
    };
    for (const ErrnoCase& c : cases) {
        // Adds the errno to the report of a failure in this round, since the checks below look
        // alike for all rows.
        SCOPED_TRACE("errno " + std::to_string(c.err));
        EXPECT_EQ(inOutCodeFromErrno(c.err), c.code);
        const InOutError e = InOutError::fromErrno(c.err);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_STREQ(e.what(), c.message);
    }
}

// Codes without a text, 0 among them, give "I/O error" and the number.
TEST(InOutError, MessageForEachCode) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},        {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"},    {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {0, "I/O error 0"},             {1, "I/O error 1"},
        {6, "I/O error 6"},           {32, "I/O error 32"},             {102, "I/O error 102"},
        {1117, "I/O error 1117"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(inOutErrorMessage(code), message) << code;
        const InOutError e(code);
        // Read through the base class, so code that catches std::runtime_error gets the same
        // message.
        const std::runtime_error& base = e;
        EXPECT_STREQ(base.what(), message) << code;
        EXPECT_EQ(e.code(), code);
    }
}

}  // namespace
