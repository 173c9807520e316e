#include "status/indicator_rows.h"

#include "journal/event_dictionary.h"

namespace harlix {

namespace {
constexpr int InputBits = 8;
constexpr std::array<const char *, 3> InPortExtraNames{"PROX1", "PROX2", QT_TRANSLATE_NOOP("harlix::MainWindow", "AKB work")};
constexpr std::array<int, 3> InPortExtraBits{0, 1, 6};
constexpr int OutputBits = 6;
constexpr int OutPortExtraBit = 7;
} // namespace

QString InPortName(int row, const EventDictionary &dictionary)
{
    return row < InputBits ? dictionary.PinName(row) : ShownRowName(InPortExtraNames[row - InputBits]);
}

QString ShownRowName(const char *name)
{
    return QCoreApplication::translate("harlix::MainWindow", name);
}

bool InPortState(const DeviceStatus &device, int row)
{
    return row < InputBits ? device.InputBit(row) : device.ExtraBit(InPortExtraBits[row - InputBits]);
}

bool OutPortState(const DeviceStatus &device, int row)
{
    return row < OutputBits ? device.OutputBit(row) : device.ExtraBit(OutPortExtraBit);
}

} // namespace harlix
