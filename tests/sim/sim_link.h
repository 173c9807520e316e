#pragma once
// The program's own link (WakeCodec over UsbPort) on an in-process virtual
// controller and a manual clock, opened and configured like ConnectDevice does.
// Set link.State() before talking; Exchange() sends one request and receives one reply.

#include "link/command_codes.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"

#include <QByteArray>

namespace harlix::test {

struct SimLink {
    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    sim::SimulatedController &controller;
    UsbPort port{driver};
    WakeCodec codec{port};

    explicit SimLink(sim::ControllerState state = {}) : controller(driver.AddController(std::move(state)))
    {
        port.ReportErrors = false;
        port.GetDeviceCount();
        port.OpenDevice(0);
        port.ConfigureLine();
    }

    sim::ControllerState &State() { return controller.State(); }

    bool Send(std::uint8_t command, const QByteArray &data = {})
    {
        std::copy(data.begin(), data.end(), codec.TxData.begin());
        return codec.SendFrame(command, static_cast<std::uint8_t>(data.size()));
    }
    bool Receive(std::uint32_t timeoutMs = timeout::Poll) { return codec.ReceiveFrame(timeoutMs); }
    // One request and its reply; false when no good frame came back.
    bool Exchange(std::uint8_t command, const QByteArray &data = {}, std::uint32_t timeoutMs = timeout::Poll)
    {
        return Send(command, data) && Receive(timeoutMs);
    }
    QByteArray Reply() const
    {
        return QByteArray(reinterpret_cast<const char *>(codec.RxData.data()), codec.RxCount);
    }
    int ReplyByte(int offset) const { return codec.RxData[static_cast<std::size_t>(offset)]; }
};

} // namespace harlix::test
