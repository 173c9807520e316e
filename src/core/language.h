#pragma once
// The language the windows speak: English, the program's own texts, or
// Russian through Qt's translations built into the program. The runs
// without a window install no translation, so everything a script reads
// (messages, JSON, CSV, the trace) stays English.
//
//   const auto language = ChooseLanguage(line.language, qEnvironmentVariable("HARLIX_LANGUAGE"), QLocale::system());
//   Translations translations(*language);   // before the first window is built

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <optional>
#include <vector>

namespace harlix {

enum class Language { English, Russian };

// "en" or "ru" (any case); nothing for anything else.
std::optional<Language> LanguageNamed(const QString &name);
QString LanguageName(Language language);

// The command line's choice first, then HARLIX_LANGUAGE's, then the
// system's (Russian on a Russian system, else English). A name that is
// neither is passed over; `refused` is told which one.
Language ChooseLanguage(const QString &optionValue, const QString &environmentValue, const QLocale &system,
                        QString *refused = nullptr);

// harlix's own translation and Qt's (its buttons, "OK", "Cancel"), installed
// on the application while this lives. English installs none.
class Translations {
public:
    explicit Translations(Language language);
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    Language Installed() const { return language_; }

private:
    Language language_ = Language::English;
    std::vector<std::unique_ptr<QTranslator>> translators_;
};

} // namespace harlix
