// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "language/language.h"
#include "report/systemerror.h"

namespace airduel {

namespace {

std::string homeFromPasswordDatabase() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : std::string();
}

[[noreturn]] void fail(const std::string& folder, int err) { throw DataFolderError(folder, err); }

// mkdir -p with mode 0700 for the folders it creates.
int makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) return 0;
    }
}

}  // namespace

// Through the libraries' catalogue rather than Qt's: the folder is entered before the
// application object exists.
std::string dataFolderFailure(const std::string& folder, int err) {
    return substitute(
        translated("Не удалось перейти в папку данных «%1»: %2. Файл config.dat будет записан в текущую папку"),
        {folder, systemErrorText(err)});
}

DataFolderError::DataFolderError(const std::string& folder, int err)
    : std::runtime_error(dataFolderFailure(folder, err)), folder_(folder), error_(err) {}

std::string dataFolderPath(const char* xdgDataHome, const char* home) {
    // The XDG base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
    std::string base;
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        base = xdgDataHome;
    } else {
        base = home != nullptr && home[0] != '\0' ? home : homeFromPasswordDatabase();
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (!base.empty()) base += (base == "/" ? "" : "/") + std::string(".local/share");
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? "" : base) + "/airduel";
}

std::string enterDataFolder() {
    const std::string folder = dataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder[0] != '/') fail(folder, ENOENT);  // no home folder to be found
    if (const int err = makeFolders(folder); err != 0) fail(folder, err);
    if (::chdir(folder.c_str()) != 0) fail(folder, errno);
    return folder;
}

}  // namespace airduel
