#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace harlix {

namespace {

CommandLine Failure(const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = text;
    return line;
}

// Scenario options set without --simulate would be silently ignored.
QStringList ScenarioOptionsUsed(const QCommandLineParser &parser, const QStringList &own)
{
    QStringList used;
    for (const QString &name : parser.optionNames())
        if (!own.contains(name))
            used << name;
    return used;
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vantrel dev tools: live state, journal and service commands of a Vantrel controller.\n"
        "Without options harlix looks for the controller on the FTDI USB bridges attached\n"
        "(through the D2XX library when it is installed, else the serial driver)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the program's version."));
    const QCommandLineOption simulate(QStringLiteral("simulate"),
                                      QStringLiteral("Run on the built-in virtual controller (scenario options below)."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Use this serial device as the only bridge (e.g. /dev/ttyUSB0, COM3, "
                                                 "or the path harlix-sim prints)."),
                                  QStringLiteral("path"));
    const QCommandLineOption exportJournal(QStringLiteral("export-journal"),
                                           QStringLiteral("Write the journal of kv_data.kvf in the current folder to a "
                                                          "CSV file and exit; no window opens."),
                                           QStringLiteral("file"));
    const QCommandLineOption factoryButtons(
        QStringLiteral("factory-buttons"),
        QStringLiteral("Also offer the factory's commands, each behind a confirmation: \"Button11\" (0x20, reads "
                       "the clock), \"SetProdact\" (0x71), \"SetService\" (0x72), \"ActClear\" (0x73), \"0..127\" "
                       "(0x21), \"128..255\" (0x22). They are known by their captions alone and meant for the "
                       "factory."));
    parser.addOptions({help, version, simulate, port, exportJournal, factoryButtons});
    sim::AddScenarioOptions(parser);

    if (!parser.parse(arguments))
        return Failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Failure(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    CommandLine line;
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        // Without an application object the parser cannot know our name.
        line.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("harlix"));
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    const QStringList own{QStringLiteral("simulate"), QStringLiteral("port"), QStringLiteral("export-journal"),
                          QStringLiteral("factory-buttons")};
    const QStringList scenarioOptions = ScenarioOptionsUsed(parser, own);
    if (parser.isSet(simulate) && parser.isSet(port))
        return Failure(QStringLiteral("--simulate and --port exclude each other."));
    if (!parser.isSet(simulate) && !scenarioOptions.isEmpty())
        return Failure(QStringLiteral("--%1 describes the virtual controller and needs --simulate.")
                           .arg(scenarioOptions.first()));
    if (parser.isSet(exportJournal)) {
        if (parser.isSet(simulate) || parser.isSet(port))
            return Failure(QStringLiteral("--export-journal works on the journal file alone."));
        line.action = CommandLine::Action::ExportJournal;
        line.exportFile = parser.value(exportJournal);
        return line;
    }
    line.simulate = parser.isSet(simulate);
    line.port = parser.value(port);
    line.factoryButtons = parser.isSet(factoryButtons);
    if (line.simulate) {
        QString error;
        line.scenario = sim::ScenarioFromParser(parser, &error);
        if (!error.isEmpty())
            return Failure(error);
    }
    return line;
}

} // namespace harlix
