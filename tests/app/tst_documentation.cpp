// The lists a person reads (the manual pages, the bash completion, the
// READMEs) name every entry of the tables the programs are made from: every
// option of harlix and of the virtual controller, every fault kind, every
// guard mode harlix-sim takes. A new entry cannot be forgotten there.

#include "app/options.h"
#include "link/guard_modes.h"
#include "sim/scenario.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace harlix;

namespace {

QString Source(const char *path)
{
    QFile file(QStringLiteral(HARLIX_SOURCE_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// An option or word as a manual page writes it: every dash escaped.
QString InManPage(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
}

struct Document {
    const char *path;
    // How the document writes `name` where it lists it.
    QString (*written)(const QString &name);
};

QString AsOption(const QString &name) { return QStringLiteral("--") + name; }
QString AsManOption(const QString &name) { return InManPage(AsOption(name)); }
QString AsMarkdownOption(const QString &name) { return QStringLiteral("`--") + name; }
QString AsWord(const QString &name) { return name; }
QString AsManWord(const QString &name) { return InManPage(name); }
QString AsMarkdownWord(const QString &name) { return QLatin1Char('`') + name; }

void AddRows(const QString &table, const QStringList &names, const QList<Document> &documents)
{
    for (const Document &document : documents)
        for (const QString &name : names)
            QTest::addRow("%s: %s in %s", qPrintable(table), qPrintable(name), document.path)
                << QString::fromLatin1(document.path) << document.written(name);
}

} // namespace

class DocumentationTest : public QObject {
    Q_OBJECT
private slots:
    void everyEntryOfTheTablesIsNamedWherePeopleLook_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("written");

        QStringList own;
        for (const OptionRow &row : OwnOptions())
            own << QLatin1String(row.name);
        AddRows(QStringLiteral("harlix option"), own,
                {{"packaging/man/harlix.1", AsManOption},
                 {"packaging/completion/harlix", AsOption},
                 {"README.md", AsMarkdownOption}});

        AddRows(QStringLiteral("scenario option"), sim::ScenarioOptionNames(),
                {{"packaging/man/harlix-sim.1", AsManOption},
                 {"packaging/completion/harlix", AsOption},
                 {"sim/README.md", AsMarkdownOption},
                 {"README.md", AsMarkdownOption}});

        AddRows(QStringLiteral("fault kind"), sim::FaultKindNames(),
                {{"packaging/man/harlix-sim.1", AsManWord},
                 {"packaging/completion/harlix", AsWord},
                 {"sim/README.md", AsMarkdownWord}});

        QStringList modes;
        for (const guard_mode::Name &mode : guard_mode::Names)
            modes << QStringLiteral("%1 %2").arg(mode.number).arg(QLatin1String(mode.name));
        AddRows(QStringLiteral("guard mode"), modes, {{"packaging/man/harlix-sim.1", AsManWord}});
    }
    void everyEntryOfTheTablesIsNamedWherePeopleLook()
    {
        QFETCH(QString, document);
        QFETCH(QString, written);
        const QString text = Source(qPrintable(document));
        QVERIFY2(!text.isEmpty(), qPrintable(document + QStringLiteral(" cannot be read")));
        // The whole name: "--journal" is not named by "--journal-file".
        const QRegularExpression whole(QRegularExpression::escape(written) + QStringLiteral("(?![A-Za-z0-9-]|\\\\-)"));
        QVERIFY2(text.contains(whole), qPrintable(document + QStringLiteral(" does not name ") + written));
    }

    // The completion offers every guard mode harlix-sim takes.
    void theCompletionOffersEveryGuardMode()
    {
        const QString completion = Source("packaging/completion/harlix");
        const QRegularExpression words(QStringLiteral("--mode\\)\\s*COMPREPLY=\\(\\$\\(compgen -W \"([^\"]*)\""));
        const QRegularExpressionMatch match = words.match(completion);
        QVERIFY(match.hasMatch());
        const QStringList offered = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const guard_mode::Name &mode : guard_mode::Names)
            QVERIFY2(offered.contains(QString::number(mode.number)), qPrintable(QString::number(mode.number)));
    }

    // The completion offers exactly the fault kinds harlix-sim takes: a kind
    // written into the documents but missing from the table would be
    // refused by both programs while every document names it.
    void theCompletionOffersTheFaultKindsOfTheTable()
    {
        const QString completion = Source("packaging/completion/harlix");
        const QRegularExpression words(QStringLiteral("--fault\\)\\s*COMPREPLY=\\(\\$\\(compgen -W \"([^\"]*)\""));
        const QRegularExpressionMatch match = words.match(completion);
        QVERIFY(match.hasMatch());
        QStringList offered = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &word : offered)
            word.remove(QRegularExpression(QStringLiteral(":$")));   // "late:" takes its milliseconds
        offered.sort();
        QStringList kinds = sim::FaultKindNames();
        kinds.sort();
        QCOMPARE(offered, kinds);
    }
};

QTEST_GUILESS_MAIN(DocumentationTest)
#include "tst_documentation.moc"
