// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the programs' own texts. Russian is the source language: every text in the
// code is Russian, and translated() gives it back unchanged until English is chosen, when it
// looks it up in the gettext catalogue "airduel" (po/en.po, compiled to en/LC_MESSAGES/airduel.mo).
// No Qt: the batch program and the libraries it shares with the window programs use it alike.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue where it stands in a table; translated() looks it up later.
#define TEXT_NOOP(text) text

namespace airduel {

enum class Language { Russian, English };

// "ru" or "en", as --language takes them.
std::optional<Language> languageNamed(std::string_view name);
const char* languageCode(Language language);

// Chooses the language of translated(). Call it from one thread, before other threads look
// texts up or while none does. Returns false when English was chosen but its catalogue could
// not be loaded: the texts then stay Russian, and catalogueFiles() says what was looked for.
bool setLanguage(Language language);
// The language the texts are in.
Language currentLanguage();

// The text in the current language: the source text itself in Russian, its English
// translation from the catalogue (or the source text where the catalogue has none).
const char* translated(const char* source);
inline std::string translatedString(const char* source) { return translated(source); }

// The pattern with %1 ... %9 replaced by the arguments, so that a translation can put them in
// its own order; "%%" stands for a percent sign.
std::string substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The folder holding <language>/LC_MESSAGES/airduel.mo: the build tree's or the installed one,
// found from the running program's place.
std::string catalogueFolder();

// The English catalogue files looked for, in order: beside the running program (a build
// tree's or an installation's), then the folder the program was built to be installed in.
std::vector<std::string> catalogueFiles();

// Looks for the catalogue in `folder` alone instead; empty goes back to the program's place.
// For the tests, which cannot move the running program.
void lookForCatalogueIn(const std::string& folder);

// The catalogue's folder under an installation or build prefix (prefix/share/locale, or the
// build tree's prefix/locale), if it holds the English catalogue.
std::optional<std::string> catalogueFolderUnder(const std::string& prefix);

// Where English is looked up from now on, instead of catalogueFolder(): for code loaded into
// another program (the Python module), whose running program says nothing of where it lies.
void useCatalogueFolder(std::string folder);

}  // namespace airduel
