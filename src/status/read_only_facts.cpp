#include "status/read_only_facts.h"

#include "link/command_index.h"
#include "status/clock_record.h"

#include <QJsonValue>

#include <array>

namespace harlix {

namespace {

QJsonValue ClockFact(std::span<const std::uint8_t> data)
{
    const std::optional<QDateTime> time = ReportedClock(DecodeClockRecord(data.data(), int(data.size())));
    if (!time || *time == ClockEpoch())
        return QJsonValue::Null;
    // The controller's clock is a wall time with no zone of its own.
    return time->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A fact's row; its command must be one the slot can carry, or the table
// does not compile.
constexpr ReadOnlyFact Fact(std::uint8_t code, const char *caption, const char *jsonKey,
                            QJsonValue (*decode)(std::span<const std::uint8_t>))
{
    const CommandInfo &row = command_index::Rows[RowOf(code, Sender::PollCycle)];
    if (row.slot != Slot::WithoutData)
        throw "a fact is asked without data, from the slot";
    return {code, caption, jsonKey, decode};
}

constexpr std::array Facts = {
    Fact(cmd::Clock, "Clock", "clock", ClockFact),
};

} // namespace

std::span<const ReadOnlyFact> ReadOnlyFacts() { return Facts; }

} // namespace harlix
