// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <libintl.h>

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

std::atomic<Language> gLanguage{Language::Russian};
bool gBound = false;
std::optional<std::string> gFolder;  // useCatalogueFolder's

// gettext chooses the catalogue from LANGUAGE, which it ignores in the plain C locale; the
// programs keep their own number formatting, so only the messages' category is moved off C.
void bindEnglish() {
    if (gBound) return;
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    ::setenv("LANGUAGE", "en", 1);
    ::bindtextdomain(kDomain, gFolder ? gFolder->c_str() : catalogueFolder().c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
    gBound = true;
}

}  // namespace

std::optional<Language> languageNamed(std::string_view name) {
    if (name == "ru") return Language::Russian;
    if (name == "en") return Language::English;
    return std::nullopt;
}

const char* languageCode(Language language) { return language == Language::English ? "en" : "ru"; }

void setLanguage(Language language) {
    if (language == Language::English) bindEnglish();
    gLanguage.store(language, std::memory_order_release);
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
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The build tree keeps the programs in bin/ beside locale/; an installed program
        // finds share/locale beside its bin/.
        if (auto folder = catalogueFolderUnder(program.parent_path().parent_path().string())) return *folder;
    }
    return AIRDUEL_LOCALEDIR;
}

void useCatalogueFolder(std::string folder) {
    gFolder = std::move(folder);
    if (gBound) ::bindtextdomain(kDomain, gFolder->c_str());
}

}  // namespace airduel
