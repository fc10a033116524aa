// SPDX-License-Identifier: GPL-3.0-or-later
#include "languagechoice.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QSettings>
#include <QTranslator>

#ifndef AIRDUEL_TRANSLATIONSDIR
#define AIRDUEL_TRANSLATIONSDIR "/usr/share/airduel/translations"
#endif

namespace airduel {

namespace {

// The window program's settings file, which already remembers its folders.
QSettings settings() { return QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")); }
constexpr auto kLanguageKey = "interface/language";

// The catalogue of the window programs' own texts, per language.
constexpr auto kCatalogue = "airduel";

struct Translators {
    QTranslator* qt = nullptr;   // Qt's own texts
    QTranslator* own = nullptr;  // the programs' texts
};

Translators& translators() {
    static Translators t;
    return t;
}

// Takes `translator` out of the application and drops it; true if it was installed.
bool drop(QTranslator*& translator) {
    if (translator == nullptr) return false;
    const bool removed = QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
    return removed;
}

// Loads and installs a catalogue; null where it is missing.
QTranslator* install(const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace

std::optional<Language> rememberedLanguage() {
    return languageNamed(settings().value(QLatin1String(kLanguageKey)).toString().toStdString());
}

bool rememberLanguage(Language language) {
    QSettings s = settings();
    s.setValue(QLatin1String(kLanguageKey), QString::fromLatin1(languageCode(language)));
    s.sync();
    return s.status() == QSettings::NoError;
}

QString settingsFile() { return settings().fileName(); }

Language startLanguage(std::optional<Language> fromCommandLine) {
    if (fromCommandLine) return *fromCommandLine;
    return rememberedLanguage().value_or(Language::Russian);
}

QString translationsFolder() {
    const QString name = QStringLiteral("%1_en.qm").arg(QLatin1String(kCatalogue));
    const QDir prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (const QString& folder : {QStringLiteral("translations"), QStringLiteral("share/airduel/translations")}) {
        if (QFileInfo::exists(prefix.filePath(folder + u'/' + name))) return QDir::cleanPath(prefix.filePath(folder));
    }
    return QStringLiteral(AIRDUEL_TRANSLATIONSDIR);
}

bool applyLanguage(Language language) {
    // The gettext side first: windows look those texts up again when the event arrives.
    setLanguage(language);
    Translators& t = translators();
    bool changed = drop(t.qt);
    changed = drop(t.own) || changed;
    bool complete = true;
    if (language == Language::Russian) {
        t.qt = install(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        complete = t.qt != nullptr;
    } else {
        t.own = install(QStringLiteral("%1_%2").arg(QLatin1String(kCatalogue), QLatin1String(languageCode(language))),
                        translationsFolder());
        complete = t.own != nullptr;
    }
    changed = changed || t.qt != nullptr || t.own != nullptr;
    // Installing or removing a translator tells every widget; without either, tell them here.
    if (!changed && QCoreApplication::instance() != nullptr) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    return complete;
}

Language appliedLanguage() { return currentLanguage(); }

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(QStringLiteral("Язык / Language"), parent) {
    setObjectName(QStringLiteral("languageMenu"));
    group_ = new QActionGroup(this);
    group_->setExclusive(true);
    const std::pair<Language, const char*> items[] = {{Language::Russian, "Русский"}, {Language::English, "English"}};
    for (const auto& [language, name] : items) {
        QAction* a = addAction(QString::fromUtf8(name));
        a->setObjectName(language == Language::Russian ? QStringLiteral("languageRussian")
                                                       : QStringLiteral("languageEnglish"));
        a->setCheckable(true);
        a->setData(static_cast<int>(language));
        group_->addAction(a);
        connect(a, &QAction::triggered, this, [this, language] {
            if (language != appliedLanguage()) applyLanguage(language);
            if (!rememberLanguage(language)) emit notRemembered();
        });
    }
    syncChecks();
}

QAction* LanguageMenu::action(Language language) const {
    for (QAction* a : group_->actions())
        if (a->data().toInt() == static_cast<int>(language)) return a;
    return nullptr;
}

void LanguageMenu::changeEvent(QEvent* event) {
    QMenu::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) syncChecks();
}

void LanguageMenu::syncChecks() {
    if (QAction* a = action(appliedLanguage())) a->setChecked(true);
}

LanguageMenu* addLanguageMenu(QMenuBar* bar) {
    auto* menu = new LanguageMenu(bar);
    bar->addMenu(menu);
    return menu;
}

}  // namespace airduel
