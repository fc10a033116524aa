// SPDX-License-Identifier: GPL-3.0-or-later
#include "languagechoice.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTranslator>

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

// Loads a catalogue; null where it is missing.
QTranslator* load(const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

// Installs a loaded catalogue; null where there is none or it cannot be installed.
QTranslator* install(QTranslator* translator) {
    if (translator != nullptr && !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

// What the last applyLanguage could not load: the files looked for, per kind of text.
struct Missing {
    QStringList texts;     // the gettext side
    QString qtTexts;       // Qt's own
    QString windowTexts;  // the programs' Qt catalogue
};

Missing& missing() {
    static Missing m;
    return m;
}

// The language last applied, whatever of it could be loaded.
Language& chosen() {
    static Language language = Language::Russian;
    return language;
}

// How long the status line keeps the message: it covers the window's own lines meanwhile.
constexpr int kSayForMs = 60000;
constexpr auto kSaidProperty = "airduelLanguageProblem";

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

QString translationsFolder() { return QStringLiteral(":/i18n"); }

bool applyLanguage(Language language) {
    // The gettext side first: windows look those texts up again when the event arrives.
    Missing now;
    if (!setLanguage(language)) {
        for (const std::string& file : catalogueFiles()) now.texts << QString::fromStdString(file);
    }
    // Loaded before any translator changes, since every change makes the windows retranslate
    // and they say what is missing as they do.
    QTranslator* qt = nullptr;
    QTranslator* own = nullptr;
    if (language == Language::Russian) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        qt = load(QStringLiteral("qtbase_ru"), folder);
        if (qt == nullptr) now.qtTexts = QDir(folder).filePath(QStringLiteral("qtbase_ru.qm"));
    } else {
        const QString name = QStringLiteral("%1_%2").arg(QLatin1String(kCatalogue), QLatin1String(languageCode(language)));
        own = load(name, translationsFolder());
        if (own == nullptr) now.windowTexts = translationsFolder() + u'/' + name + QStringLiteral(".qm");
    }
    missing() = now;
    chosen() = language;
    const bool complete = now.texts.isEmpty() && now.qtTexts.isEmpty() && now.windowTexts.isEmpty();

    Translators& t = translators();
    bool changed = drop(t.qt);
    changed = drop(t.own) || changed;
    t.qt = install(qt);
    t.own = install(own);
    changed = changed || t.qt != nullptr || t.own != nullptr;
    // Installing or removing a translator tells every widget; without either, tell them here.
    if (!changed && QCoreApplication::instance() != nullptr) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    return complete;
}

Language appliedLanguage() { return chosen(); }

QString languageProblem() {
    const Missing& m = missing();
    QStringList said;
    if (!m.windowTexts.isEmpty())
        said << QCoreApplication::translate("airduel::LanguageMenu",
                                            "Английские тексты окон не загружены (искали %1): они остаются на русском.")
                    .arg(QDir::toNativeSeparators(m.windowTexts));
    if (!m.texts.isEmpty()) {
        QStringList files;
        for (const QString& file : m.texts) files << QDir::toNativeSeparators(file);
        said << QCoreApplication::translate("airduel::LanguageMenu",
                                            "Английские тексты результатов, отчетов и сообщений не загружены "
                                            "(искали %1): они остаются на русском.")
                    .arg(files.join(QStringLiteral(", ")));
    }
    if (!m.qtTexts.isEmpty())
        said << QCoreApplication::translate("airduel::LanguageMenu",
                                            "Русские тексты Qt (меню полей ввода, диалоги файлов) не загружены "
                                            "(искали %1): они остаются на английском.")
                    .arg(QDir::toNativeSeparators(m.qtTexts));
    return said.join(u' ');
}

void sayLanguageProblem(QMainWindow& window) {
    const QString problem = languageProblem();
    QStatusBar* bar = window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (problem.isEmpty()) {
        if (bar != nullptr && !bar->currentMessage().isEmpty() &&
            bar->currentMessage() == bar->property(kSaidProperty).toString())
            bar->clearMessage();
        return;
    }
    bar = window.statusBar();
    bar->setProperty(kSaidProperty, problem);
    bar->showMessage(problem, kSayForMs);
}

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
