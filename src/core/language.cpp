#include "core/language.h"

#include <QCoreApplication>

namespace harlix {

namespace {

// Built into the program (src/core/CMakeLists.txt): ours from
// translations/harlix_ru.ts, Qt's from its own translations package.
constexpr const char *RussianFiles[] = {":/translations/harlix_ru.qm", ":/translations/qtbase_ru.qm"};

} // namespace

std::optional<Language> LanguageNamed(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("en"))
        return Language::English;
    if (lower == QLatin1String("ru"))
        return Language::Russian;
    return std::nullopt;
}

QString LanguageName(Language language)
{
    return language == Language::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

Language ChooseLanguage(const QString &optionValue, const QString &environmentValue, const QLocale &system,
                        QString *refused)
{
    for (const QString &value : {optionValue, environmentValue}) {
        if (value.isEmpty())
            continue;
        if (const std::optional<Language> named = LanguageNamed(value))
            return *named;
        if (refused && refused->isEmpty())
            *refused = value;
    }
    // The languages the user reads, in their order (Windows' display
    // language, LANGUAGE and LC_MESSAGES on Linux), not the number format.
    const QStringList spoken = system.uiLanguages();
    const QLocale first = spoken.isEmpty() ? system : QLocale(spoken.first());
    return first.language() == QLocale::Russian ? Language::Russian : Language::English;
}

Translations::Translations(Language language)
{
    if (language == Language::English)
        return;
    for (const char *file : RussianFiles) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QLatin1String(file))) {
            qWarning("the Russian translation %s is missing from the program; the windows stay English", file);
            translators_.clear();   // a translator removes itself from the application as it goes
            return;
        }
        QCoreApplication::installTranslator(translator.get());
        translators_.push_back(std::move(translator));
    }
    language_ = language;
}

} // namespace harlix
