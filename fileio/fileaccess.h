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

// A file created or truncated for writing. Every message is «Не удалось записать файл «X»:
// <reason>.»
class OutputFile {
public:
    OutputFile(const std::string& path, const std::string& shownName, FileKinds kinds);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Writes all of `bytes`. On a regular file a failed write empties the file rather than
    // leaving it half-written.
    void writeAll(std::string_view bytes);
    // Closes the file, reporting what the close reports (a delayed write error).
    void close();
    // Hands the open descriptor over to the caller, who closes it from then on.
    int release();

private:
    [[noreturn]] void fail(int err) const;

    int fd_;
    bool regular_ = false;
    std::string shownName_;
};

// The whole file as InputFile::readAtMost gives it.
std::string readFile(const std::string& path, const std::string& shownName, FileKinds kinds, std::size_t limit,
                     const std::string& tooLarge);

// Creates or truncates the file and writes `bytes` as OutputFile does; a file whose writing
// failed part-way is left empty rather than half-written.
void writeFile(const std::string& path, const std::string& shownName, std::string_view bytes, FileKinds kinds);

}  // namespace airduel
