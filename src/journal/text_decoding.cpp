/*
 * Picks an encoding by trial: a UTF-16LE mark decides at once, otherwise the bytes are tried as
 * UTF-8, and any decoding error sends the whole text through the Windows-1251 table.
 */
#include "journal/text_decoding.h"

#include <QStringDecoder>

#include <array>

namespace harlix {
namespace {

// Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are А..я in order, and 0x98 has
// no character in the code page.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t Cp1251Char(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kCp1251High[byte - 0x80];
    // Works because both ranges are contiguous: 0xC0 gives 0x0410 and 0xFF gives 0x044F.
    return static_cast<char16_t>(0x0410 + (byte - 0xC0));
}

bool StartsWith(const QByteArray &bytes, const char *prefix)
{
    return bytes.startsWith(QByteArray(prefix));
}

} // namespace

QString DecodeWindows1251(const QByteArray &bytes)
{
    // Can stay uninitialized because each byte becomes exactly one UTF-16 unit, so the loop fills
    // it all.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(Cp1251Char(static_cast<unsigned char>(byte)));
    return text;
}

QString DecodeWindowsText(const QByteArray &bytes)
{
    if (StartsWith(bytes, "\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    const QByteArray body = StartsWith(bytes, "\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Stateless makes a sequence cut off at the end an error instead of input awaiting more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming the type QString runs the decoding here; the call alone returns a lazy proxy, and
    // hasError() would be asked too early.
    const QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1251(body);
}

} // namespace harlix
