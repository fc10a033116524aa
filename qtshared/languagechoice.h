// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the window programs: Russian unless English is chosen, on the command line
// (--language), in the menu «Язык / Language», or remembered from an earlier choice; never
// from the system's locale. Switching takes effect at once: every widget gets a LanguageChange
// event and sets its texts again.

#include <QMenu>
#include <QString>

#include <optional>

#include "language/language.h"

class QActionGroup;
class QMainWindow;
class QMenuBar;

namespace airduel {

// The choice kept between runs (both programs share it, so the viewer speaks as the window
// program that starts it).
std::optional<Language> rememberedLanguage();
// False when the settings file cannot be written (the choice then holds for this run only).
bool rememberLanguage(Language language);
// Where the window programs keep their settings.
QString settingsFile();

// The command line's choice, else the remembered one, else Russian.
Language startLanguage(std::optional<Language> fromCommandLine);

// Makes `language` the language of every text: the programs' Qt catalogue (translations/),
// Qt's own texts (qtbase_ru in Russian; Qt's built-in English otherwise) and the gettext side
// (translated()). Returns false when a catalogue it wanted was not found; those texts then
// stay in their source language, and languageProblem() says so.
bool applyLanguage(Language language);
// The language last applied (the menu's check mark), even where its texts could not all be
// loaded; currentLanguage() is the one the gettext texts are in.
Language appliedLanguage();

// The compiled Qt catalogues, carried inside the programs (Qt's resource system), so that a
// copy of a program anywhere still has them.
QString translationsFolder();

// Which texts of the applied language could not be loaded and the files looked for, a
// sentence in that language; empty when nothing is missing. Known before the windows hear of
// the change, so they can say it as they retranslate.
QString languageProblem();

// Says languageProblem() in the window's status line for a while, or takes back what it said
// once nothing is missing. A window without a status line gets one only to say it.
void sayLanguageProblem(QMainWindow& window);

// «Язык / Language» with «Русский» and «English»: the names stay the same in either language,
// so whoever cannot read the current one still finds their own. Choosing one applies and
// remembers it; the check mark follows the language however it was changed.
class LanguageMenu : public QMenu {
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget* parent = nullptr);
    QAction* action(Language language) const;

signals:
    void notRemembered();  // a choice could not be written to the settings file

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncChecks();

    QActionGroup* group_ = nullptr;
};

// Adds the language menu to the end of `bar`.
LanguageMenu* addLanguageMenu(QMenuBar* bar);

}  // namespace airduel
