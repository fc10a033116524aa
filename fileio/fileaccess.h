// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the programs open, read and write their files: every failure becomes a
// FileError whose message names the file and says in Russian what is wrong with it (a
// folder, a missing folder, a dangling link, no permission, a device, a read or write
// error), and reading is bounded.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "language/language.h"

namespace airduel {

// What a program accepts under a file name. The window programs open nothing but regular
// files, so that a FIFO or a device can never block their window; the batch program reads
// and writes whatever the user named (a FIFO, /dev/stdin, /dev/full), waiting as a stream does.
enum class FileKinds { RegularOnly, AnyStream };

class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::string reason, int err)
        : std::runtime_error(message), reason_(std::move(reason)), error_(err) {}
    // Why, as a lower-case phrase without the file's name, for callers with a sentence of
    // their own: "это папка, а не файл", "доступ запрещён".
    const std::string& reason() const { return reason_; }
    // The errno value behind it; 0 for a refusal of the programs' own (not a regular file,
    // too large).
    int error() const { return error_; }

private:
    std::string reason_;
    int error_;
};

// A file open for reading. Messages: «Файл «X» не найден.», «Файл «X» — это папка, а не
// файл.», «Файл «X» не удалось открыть: <reason>.», «Файл «X» не удалось прочитать: <reason>.»
class InputFile {
public:
    InputFile(const std::string& path, const std::string& shownName, FileKinds kinds);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Everything up to end of file, or `tooLarge` (thrown as it stands) once more than
    // `limit` bytes arrive; never holds more than limit + 1 bytes.
    std::string readAtMost(std::size_t limit, const std::string& tooLarge);

private:
    int fd_;
    std::string shownName_;
};

// Said after a failed save of a file that existed: what it held is still there.
inline constexpr const char* kOldFileKept = TEXT_NOOP("Прежнее содержимое файла не изменено.");

// A file written whole or not at all. A regular file (or a new name, or a link, which is
// itself replaced) is written to a temporary file in the same folder, flushed to the disk
// and renamed over the old one by close(): a failure at any point removes the temporary
// file and leaves the old file as it was. A FIFO, a device or /dev/stdout is written as a
// stream. Every message is «Не удалось записать файл «X»: <reason>.», followed by
// kOldFileKept when the file existed.
class OutputFile {
public:
    OutputFile(const std::string& path, const std::string& shownName, FileKinds kinds);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Writes all of `bytes`.
    void writeAll(std::string_view bytes);
    // Finishes the file: flushes it to the disk and puts it in the old one's place,
    // reporting what fails on the way (a delayed write error).
    void close();
    // Gives up: the temporary file is removed and the old file stays as it was (also what
    // the destructor does when close() was never reached).
    void discard();
    // The descriptor to write to, for callers with a writer of their own; still owned here.
    int fd() const { return fd_; }
    // An existing file is being replaced: a failure leaves its old content (kOldFileKept).
    bool replacesOldFile() const { return replacesOld_ && !temporary_.empty(); }
    // Throws the FileError of a write that failed with `err`, after discarding the file.
    [[noreturn]] void fail(int err);

private:
    int fd_;
    bool regular_ = false;
    bool replacesOld_ = false;
    std::string path_;
    std::string temporary_;  // empty when written in place
    std::string shownName_;
};

// The whole file as InputFile::readAtMost gives it.
std::string readFile(const std::string& path, const std::string& shownName, FileKinds kinds, std::size_t limit,
                     const std::string& tooLarge);

// Writes the whole file as OutputFile does; a failed save leaves the old file unchanged.
void writeFile(const std::string& path, const std::string& shownName, std::string_view bytes, FileKinds kinds);

}  // namespace airduel
