// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <libintl.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef AIRDUEL_LOCALEDIR
#define AIRDUEL_LOCALEDIR "/usr/share/locale"
#endif

namespace airduel {

namespace {

constexpr const char* kDomain = "airduel";

constexpr const char* kEnglishFile = "en/LC_MESSAGES/airduel.mo";

std::atomic<Language> gLanguage{Language::Russian};
bool gPrepared = false;
std::string gBoundFolder;
std::string gOnlyFolder;  // lookForCatalogueIn

// The folders beside the running program: the build tree keeps the programs in bin/ beside
// locale/; an installed program finds share/locale beside its bin/.
std::vector<std::filesystem::path> besideProgram() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path prefix = program.parent_path().parent_path();
    return {prefix / "locale", prefix / "share" / "locale"};
}

// gettext chooses the catalogue from LANGUAGE, which it ignores in the plain C locale; the
// programs keep their own number formatting, so only the messages' category is moved off C.
// True when the catalogue is loaded: only a loaded one has the header entry, the
// translation of the empty text.
bool bindEnglish() {
    if (!gPrepared) {
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        ::setenv("LANGUAGE", "en", 1);
        ::bind_textdomain_codeset(kDomain, "UTF-8");
        gPrepared = true;
    }
    const std::string folder = catalogueFolder();
    if (folder != gBoundFolder) {
        ::bindtextdomain(kDomain, folder.c_str());
        gBoundFolder = folder;
    }
    const char* const empty = "";  // a variable, so that the extraction does not take it for a text
    const char* header = ::dgettext(kDomain, empty);
    return header != nullptr && *header != '\0';
}

}  // namespace

std::optional<Language> languageNamed(std::string_view name) {
    if (name == "ru") return Language::Russian;
    if (name == "en") return Language::English;
    return std::nullopt;
}

const char* languageCode(Language language) { return language == Language::English ? "en" : "ru"; }

bool setLanguage(Language language) {
    const bool loaded = language == Language::Russian || bindEnglish();
    // Without its catalogue, English would be Russian words in English grammar: stay Russian.
    gLanguage.store(loaded ? language : Language::Russian, std::memory_order_release);
    return loaded;
}

Language currentLanguage() { return gLanguage.load(std::memory_order_acquire); }

const char* translated(const char* source) {
    if (source == nullptr || *source == '\0' || currentLanguage() == Language::Russian) return source;
    return ::dgettext(kDomain, source);
}

std::string substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < arguments.size()) {
                out += *(arguments.begin() + (next - '1'));
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::optional<std::string> catalogueFolderUnder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& folder : {fs::path(prefix) / "locale", fs::path(prefix) / "share" / "locale"}) {
        if (fs::exists(folder / "en" / "LC_MESSAGES" / "airduel.mo", ec)) return folder.string();
    }
    return std::nullopt;
}

std::string catalogueFolder() {
    if (!gOnlyFolder.empty()) return gOnlyFolder;
    std::error_code ec;
    for (const std::filesystem::path& folder : besideProgram())
        if (std::filesystem::exists(folder / kEnglishFile, ec)) return folder.string();
    return AIRDUEL_LOCALEDIR;
}

std::vector<std::string> catalogueFiles() {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    if (!gOnlyFolder.empty()) {
        folders.emplace_back(gOnlyFolder);
    } else {
        folders = besideProgram();
        folders.emplace_back(AIRDUEL_LOCALEDIR);
    }
    std::vector<std::string> files;
    for (const fs::path& folder : folders) {
        const std::string file = (folder / kEnglishFile).lexically_normal().string();
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

void lookForCatalogueIn(const std::string& folder) { gOnlyFolder = folder; }

void useCatalogueFolder(std::string folder) { lookForCatalogueIn(folder); }

}  // namespace airduel
