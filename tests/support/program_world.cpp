/*
 * Wires a whole program to a virtual controller in a temporary folder and drives it by hand. Ticks
 * needs a program that Build or Start has made; Start keeps one already built.
 */
#include "support/program_world.h"

#include "link/command_codes.h"

#include <QFile>

namespace harlix::test {

ProgramWorld::ProgramWorld()
{
    files.dictionaryPath = Path(QStringLiteral("kvlogo.lst"));
    files.journalPath = Path(QStringLiteral("kv_data.kvf"));
    QFile::copy(QStringLiteral(HARLIX_SAMPLE_DICTIONARY), files.dictionaryPath);
}

ProgramWorld::~ProgramWorld()
{
    program.reset();
}

void ProgramWorld::Build()
{
    // The old program is destroyed first, so it never runs on the blanked link and poll state.
    program.reset();
    link = {};
    poll = {};
    program = std::make_unique<Program>(codec, link, poll, prompts, clock, options);
}

void ProgramWorld::Start()
{
    if (!program)
        Build();
    program->Window().show();
}

void ProgramWorld::Ticks(int n)
{
    for (int i = 0; i < n; ++i)
        program->Cycle().Tick();
}

QList<int> ProgramWorld::Requests()
{
    QList<int> codes;
    for (const sim::Frame &frame : Controller().Model().Requests())
        if (frame.command != cmd::Identify)
            codes << frame.command;
    return codes;
}

} // namespace harlix::test
