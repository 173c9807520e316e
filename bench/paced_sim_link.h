#pragma once
// A link to harlix-sim on a pseudo-terminal, paced at 115200 baud 8N1, with
// the bytes counted both ways: what the benchmarks that measure against the
// real line's timing share. Start() it, then use `codec`; ByteMs converts a
// byte count into wire time.

#include "link/serial_driver.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace harlix::bench {

constexpr double ByteMs = 10.0 / 115200 * 1000;   // 8N1: ten bits a byte

// Counts the requests and the bytes both ways over the wrapped driver.
class CountingDriver final : public UsbDriver {
public:
    explicit CountingDriver(UsbDriver &inner) : inner_(inner) {}
    std::uint64_t writes = 0;
    std::uint64_t bytesOut = 0;
    std::uint64_t bytesIn = 0;

    FtStatus CountDevices(std::uint32_t &c) override { return inner_.CountDevices(c); }
    FtStatus ListByIndex(std::uint32_t i, std::uint32_t w, char *b, int s) override { return inner_.ListByIndex(i, w, b, s); }
    FtStatus Open(int i, FtHandle &h) override { return inner_.Open(i, h); }
    FtStatus Close(FtHandle h) override { return inner_.Close(h); }
    FtStatus Read(FtHandle h, std::uint8_t *b, std::uint32_t l, std::uint32_t &r) override
    {
        const FtStatus status = inner_.Read(h, b, l, r);
        bytesIn += r;
        return status;
    }
    FtStatus Write(FtHandle h, const std::uint8_t *b, std::uint32_t l, std::uint32_t &w) override
    {
        const FtStatus status = inner_.Write(h, b, l, w);
        ++writes;
        bytesOut += w;
        return status;
    }
    FtStatus SetBaudRate(FtHandle h, std::uint32_t b) override { return inner_.SetBaudRate(h, b); }
    FtStatus SetDataCharacteristics(FtHandle h, std::uint8_t a, std::uint8_t b, std::uint8_t c) override { return inner_.SetDataCharacteristics(h, a, b, c); }
    FtStatus SetFlowControl(FtHandle h, std::uint16_t f, std::uint8_t x, std::uint8_t y) override { return inner_.SetFlowControl(h, f, x, y); }
    FtStatus SetTimeouts(FtHandle h, std::uint32_t r, std::uint32_t w) override { return inner_.SetTimeouts(h, r, w); }

private:
    UsbDriver &inner_;
};

struct PacedSimLink {
    QProcess sim;
    QString path;
    std::unique_ptr<SerialDriver> serial;
    std::unique_ptr<CountingDriver> driver;
    std::unique_ptr<UsbPort> port;
    std::unique_ptr<WakeCodec> codec;

    // Starts `simProgram` (default: harlix-sim next to this program) with
    // --pace and `scenario`, and opens its pseudo-terminal. False, with a
    // line on standard error, when that fails.
    bool Start(QString simProgram, const QStringList &scenario)
    {
        if (simProgram.isEmpty())
            simProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/harlix-sim");
        sim.start(simProgram, QStringList{QStringLiteral("--pace")} + scenario);
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(simProgram));
            return false;
        }
        path = QString::fromLocal8Bit(sim.readLine()).trimmed();
        serial = std::make_unique<SerialDriver>(path);
        driver = std::make_unique<CountingDriver>(*serial);
        port = std::make_unique<UsbPort>(*driver);
        port->ReportErrors = false;
        codec = std::make_unique<WakeCodec>(*port);
        port->GetDeviceCount();
        if (port->OpenDevice(0) != FT_OK) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return false;
        }
        port->ConfigureLine();
        return true;
    }
};

} // namespace harlix::bench
