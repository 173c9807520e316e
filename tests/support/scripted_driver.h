#pragma once
// A scripted set of bridges for unit tests of the link and the connection.
// Add bridges, queue the bytes each one sends (or give it a responder that
// answers what is written), run the code under test, then look at `written`.
// Read time-outs move `clock` on instead of sleeping.

#include "link/clock.h"
#include "link/usb_driver.h"

#include <QByteArray>
#include <deque>
#include <functional>
#include <vector>

namespace harlix::test {

class ScriptedDriver final : public UsbDriver {
public:
    struct Bridge {
        QByteArray serialNumber = "FT000001";
        QByteArray description = "Scripted bridge";
        std::deque<std::uint8_t> incoming;    // bytes the device will send
        QByteArray written;                   // every byte the program wrote
        int writes = 0;                       // write calls that reached the device
        // Called with each buffer the program writes; returns bytes the
        // device sends back.
        std::function<QByteArray(const QByteArray &)> responder;
        FtStatus openStatus = FT_OK;
        QString openProblem;                  // what the driver says when opening fails
        bool unplugged = false;               // reads and writes fail
        // The line stops for `pauseMs` once `pauseAfter` more bytes were
        // read, as a stalled controller or USB path does in a frame.
        int pauseAfter = -1;
        std::int64_t pauseMs = 0;
        std::int64_t pauseEndsMs = -1;
        // The program stops for `stallMs` (a busy computer) once `stallAfter`
        // more bytes were read; the bytes wait for it meanwhile.
        int stallAfter = -1;
        std::int64_t stallMs = 0;
        int opens = 0;
        int closes = 0;

        void Send(const QByteArray &bytes);
    };

    Bridge &AddBridge();
    Bridge &bridge(int index) { return bridges_.at(index); }
    int OpenIndex() const { return openIndex_; }
    std::uint32_t LastReadTimeout() const { return readTimeoutMs_; }

    ManualClock clock;
    QString name = QStringLiteral("scripted bridges");
    FtStatus countStatus = FT_OK;
    int timeoutCalls = 0;

    FtStatus CountDevices(std::uint32_t &count) override;
    FtStatus ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) override;
    FtStatus Open(int index, FtHandle &handle) override;
    QString OpenProblem() const override { return openProblem_; }
    QString Name() const override { return name; }
    FtStatus Close(FtHandle handle) override;
    FtStatus Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override;
    FtStatus Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written) override;
    FtStatus SetBaudRate(FtHandle handle, std::uint32_t baud) override;
    FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    FtStatus SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override;
    FtStatus SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    Clock &LinkClock() override { return clock; }

    // Line settings last applied, for checks of ConfigureLine.
    std::uint32_t baud = 0;
    std::uint8_t wordLength = 0, stopBits = 0xFF, parity = 0xFF;
    std::uint16_t flow = 0xFFFF;

private:
    QString openProblem_;
    Bridge *Active(FtHandle handle);

    std::deque<Bridge> bridges_;   // AddBridge hands out references that stay valid
    int openIndex_ = -1;
    FtHandle handle_ = 0;
    FtHandle nextHandle_ = 0x100;
    std::uint32_t readTimeoutMs_ = 0;
};

// Bytes of a frame the way a controller would put it on the wire.
QByteArray WireFrame(std::uint8_t command, const QByteArray &data);

} // namespace harlix::test
