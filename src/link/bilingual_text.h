#pragma once
// A sentence that a window shows and standard error or the trace repeats:
// the console keeps the English that scripts and whoever reads a trace
// expect, the window says it in its language. Both come from one source
// text, so they cannot say different things; with no translation installed
// (the runs without a window) they are the same.
//
//   constexpr char Context[] = "harlix::SerialDriver";
//   const BilingualText why = BilingualText(Context, QT_TRANSLATE_NOOP("harlix::SerialDriver", "No such device: %1")).arg(path);
//   std::fprintf(stderr, "%s\n", qUtf8Printable(why.English()));
//   dialog.SetProblemText(why.Shown());

#include <QCoreApplication>
#include <QString>

namespace harlix {

class BilingualText {
public:
    BilingualText() = default;
    // `source` is marked with QT_TRANSLATE_NOOP(context, ...) where it is
    // written, so that lupdate finds it.
    BilingualText(const char *context, const char *source)
        : english_(QString::fromUtf8(source)), shown_(QCoreApplication::translate(context, source))
    {
    }
    // What has no translation: a name, or what the system itself said.
    static BilingualText Untranslated(const QString &text) { return {text, text}; }

    const QString &English() const { return english_; }
    const QString &Shown() const { return shown_; }
    bool IsEmpty() const { return english_.isEmpty(); }

    // QString::arg on both.
    template <typename... Args>
    BilingualText arg(const Args &...args) const
    {
        return {english_.arg(args...), shown_.arg(args...)};
    }
    // A sentence within a sentence: each language takes its own.
    BilingualText arg(const BilingualText &text) const { return {english_.arg(text.english_), shown_.arg(text.shown_)}; }
    BilingualText arg(const BilingualText &first, const BilingualText &second) const
    {
        return {english_.arg(first.english_, second.english_), shown_.arg(first.shown_, second.shown_)};
    }

private:
    BilingualText(QString english, QString shown) : english_(std::move(english)), shown_(std::move(shown)) {}

    QString english_;
    QString shown_;
};

} // namespace harlix
