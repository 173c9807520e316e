/*
 * Builds a numbered list of bridges from one fixed device or from the system's ports, and answers
 * listing calls from it. A bridge's number is its position after sorting, so it holds only until
 * SetFixed or SetPorts replaces the list.
 */
#include "link/bridge_list.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cstring>

namespace harlix {

namespace {

// Text that fills the buffer exactly gets no terminator: 8 characters into 8 bytes leave no room,
// into 9 they do.
void CopyText(const QString &text, char *buffer, int size)
{
    const QByteArray bytes = text.toLatin1();
    const int n = std::min<int>(bytes.size(), size);
    std::memcpy(buffer, bytes.constData(), n);
    if (n < size)
        buffer[n] = '\0';
}

} // namespace

QList<SerialPortListing> SystemSerialPorts(QString (*nameOf)(const QSerialPortInfo &))
{
    QList<SerialPortListing> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        ports.append({nameOf(info),
                      info.hasVendorIdentifier() ? std::optional<quint16>(info.vendorIdentifier()) : std::nullopt,
                      info.serialNumber(), info.description()});
    }
    return ports;
}

void BridgeList::SetFixed(const QString &name, const QString &serialNumber)
{
    bridges_ = {{name, serialNumber, QStringLiteral("Serial device ") + name}};
}

void BridgeList::SetPorts(const QList<SerialPortListing> &ports, Order order)
{
    bridges_.clear();
    for (const SerialPortListing &port : ports) {
        // A port without a vendor id compares unequal and is left out.
        if (port.vendorId == FtdiVendorId)
            bridges_.append({port.name, port.serialNumber, port.description});
    }
    // By plain text COM10 would precede COM3, since '1' sorts before '3'; comparing lengths first,
    // 4 against 5, puts COM3 ahead.
    std::sort(bridges_.begin(), bridges_.end(), [order](const Bridge &a, const Bridge &b) {
        if (order == Order::ByPortNumber && a.name.size() != b.name.size())
            return a.name.size() < b.name.size();
        return a.name < b.name;
    });
}

const BridgeList::Bridge *BridgeList::At(std::uint32_t index) const
{
    if (index >= Count())
        return nullptr;
    return &bridges_[static_cast<qsizetype>(index)];
}

FtStatus BridgeList::ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) const
{
    const Bridge *bridge = At(index);
    if (!bridge)
        return FT_DEVICE_NOT_FOUND;
    if (!buffer || size <= 0)
        return FT_INVALID_PARAMETER;
    // With both flags set, the serial number wins.
    if (what & FT_OPEN_BY_SERIAL_NUMBER)
        CopyText(bridge->serialNumber, buffer, size);
    else if (what & FT_OPEN_BY_DESCRIPTION)
        CopyText(bridge->description, buffer, size);
    else
        return FT_INVALID_PARAMETER;
    return FT_OK;
}

} // namespace harlix
