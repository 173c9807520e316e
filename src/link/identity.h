#pragma once
// The controller's answer to the identity request, as plain values.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace harlix {

inline constexpr char RequiredFirmware[] = "008.50";

struct Identity {
    static constexpr int MinimumLength = 27;

    std::uint8_t type = 0;
    std::uint8_t mode = 0;
    QByteArray code;        // 4 characters
    QByteArray firmware;    // 6 characters, compared byte for byte
    QByteArray version;     // 11 characters
    std::array<std::uint8_t, 4> serial{};

    QString TypeName() const;     // "Vantrel 9", "Vantrel 16" or "Unknown"
    QString SerialText() const;   // "01 2A FF 3C"
    bool HasRequiredFirmware() const { return firmware == RequiredFirmware; }

    // Character fields are single-byte texts; shown one character per byte.
    static QString Text(const QByteArray &field) { return QString::fromLatin1(field); }
};

// What tells one controller from another: an engineer who confirmed a
// command for the controller the window showed meant this one.
struct ControllerId {
    QByteArray serial;       // 4 bytes
    std::uint8_t type = 0;
    QByteArray firmware;     // 6 characters

    static ControllerId Of(const Identity &identity);
    bool Known() const { return !serial.isEmpty(); }
    bool operator==(const ControllerId &) const = default;
    // "serial number 01 2A FF 3C, Vantrel 9, firmware 008.50"
    QString Text() const;
};

// Decodes an identity reply's data. A reply shorter than the record is no
// identity at all (nothing is read past the received bytes).
std::optional<Identity> DecodeIdentity(const std::uint8_t *data, int count);

// What the "Device ID" box and the window show of a connection attempt.
class IdentityView {
public:
    virtual ~IdentityView() = default;
    // An attempt starts: "Not Found!", device and firmware captions emptied.
    virtual void ShowSearching() = 0;
    // A controller was accepted: window opaque, identity captions shown,
    // module panels reset.
    virtual void ShowAccepted(const Identity &identity) = 0;
};

} // namespace harlix
