// The Russian translation against the program's texts: lupdate reads the
// sources into a copy of translations/harlix_ru.ts, and every text a window
// shows must come back translated (a new text arrives unfinished, a text
// gone from the sources vanished), with the same placeholders.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of a .ts file with the context it stands in. An empty type marks a finished
// translation that is still in use.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;   // "unfinished", "vanished", "obsolete", or none
};

// Relies on the order of a .ts file: a context's name comes before its messages, and a message's
// source before its translation. The message is therefore complete, and added, at its translation.
// A file that cannot be opened gives an empty list, and malformed XML ends the loop with what was
// read so far.
QList<Message> ReadMessages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("context")) {
            context.clear();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // A fresh value, so nothing of the previous message is left over.
            message = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // Read before the text, because readElementText() moves the reader on to the closing
            // tag, which has no attributes.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural's forms, one after the other.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages << message;
        }
    }
    return messages;
}

// Sorted and without repeats, so two texts compare equal whatever the order of their placeholders:
// "%2 of %1" and "%1: %2" both give %1, %2.
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.removeDuplicates();   // a plural's forms each carry them
    found.sort();
    return found;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextOfTheSourcesHasItsFinishedRussian()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("harlix_ru.ts"));
        // lupdate rewrites the file it is given, so it works on a copy and the translation in the
        // source tree stays as it is.
        QVERIFY(QFile::copy(QStringLiteral(HARLIX_SOURCE_DIR "/translations/harlix_ru.ts"), copy));
        // The copy takes over the original's permissions; from a read-only source tree lupdate
        // could not write to it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.start(QStringLiteral(HARLIX_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(HARLIX_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
        // Also false when lupdate cannot be started, so the exit code below is read only after a
        // real run.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

        const QList<Message> messages = ReadMessages(copy);
        // An empty or cut-short list would give the loop below nothing to object to, and the test
        // would pass.
        QVERIFY(messages.size() > 100);
        // Gathered rather than failed one by one, so a single run names every text that needs
        // work.
        QStringList faults;
        for (const Message &m : messages) {
            const QString where = m.context + QStringLiteral(": \"") + m.source + QLatin1Char('"');
            // The order matters: a text reported here or as gone from the sources is not compared
            // for placeholders, so each message gives one fault at most.
            if (m.type == QLatin1String("unfinished") || m.translation.isEmpty())
                faults << where + QStringLiteral(" has no finished translation");
            else if (!m.type.isEmpty())
                faults << where + QStringLiteral(" is ") + m.type + QStringLiteral(" (gone from the sources)");
            else if (Placeholders(m.source) != Placeholders(m.translation))
                faults << where + QStringLiteral(" is translated with other placeholders: ") + m.translation;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("cmake --build build --target harlix_lupdate, then "
                                                             "translate:\n")
                                              + faults.join(QLatin1Char('\n'))));
    }
};

// No window is opened here, so the test runs without a display.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
