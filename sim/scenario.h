#pragma once
// What the virtual controller looks like when it starts: the same command
// line options for `harlix --simulate` and `harlix-sim`, so
// `harlix --simulate --locked` and `harlix-sim --locked` mean the same.
//
//   QCommandLineParser parser;
//   AddScenarioOptions(parser);
//   parser.process(app);
//   QString error;
//   const Scenario scenario = ScenarioFromParser(parser, &error);
//   if (!error.isEmpty()) { /* tell the user, exit 2 */ }

#include "sim/controller_state.h"
#include "sim/faults.h"
#include "sim/simulated_controller.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCommandLineParser;

namespace harlix::sim {

struct Scenario {
    bool locked = false;
    QByteArray password;                    // empty: the factory password
    QByteArray factoryPassword = "000000";
    QByteArray firmware = "008.50";
    int journalRecords = 40;
    int furtherDevices = 1;                 // 0..3
    int modules = 3;                        // 0..9
    int mode = 2;                           // guard mode number
    bool onBattery = false;
    bool live = true;                       // demo liveliness
    bool paced = false;                     // 115200 baud 8N1 timing
    std::uint32_t seed = 1;
    std::optional<QDateTime> clock;         // none: the computer's local time
    std::optional<BatteryTimerState> batteryTimer;   // none: the controller's default
    std::vector<Fault> faults;
};

// A plausible installation as the scenario describes it.
ControllerState BuildState(const Scenario &scenario);
// Its controller on `clock`, with the scenario's liveliness, faults and seed.
std::unique_ptr<SimulatedController> MakeController(const Scenario &scenario, Clock &clock);

void AddScenarioOptions(QCommandLineParser &parser);
// Their names, without the dashes, in the order the help lists them.
QStringList ScenarioOptionNames();
// On a bad value, *error (when given) names it and the defaults come back.
Scenario ScenarioFromParser(const QCommandLineParser &parser, QString *error);

// "silence", "bad-crc:3", ...: a fault kind with an optional count of frames.
std::optional<Fault> ParseFault(const QString &text);
// The fault kinds' names as --fault takes them, in the order its help gives.
QStringList FaultKindNames();

// "MAX:CURRENT" in hours (CURRENT not above MAX, both 0..255), or "off" for a
// controller that offers no battery timer.
std::optional<BatteryTimerState> ParseBatteryTimer(const QString &text);

} // namespace harlix::sim
