// The INI reader on any bytes (any encoding it tells apart): it reads them
// without fault, names match whatever their letter case, and no value runs
// over a line end.

#include "journal/ini_file.h"
#include "journal/text_decoding.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace harlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)DecodeWindows1251(bytes);
    const IniFile ini = IniFile::FromBytes(bytes);
    for (const char *section : {"EVNT", "PIN", "REJ"}) {
        for (const char *key : {"NAME", "H00", "F000", "Type"}) {
            const QString value = ini.Value(QLatin1String(section), QLatin1String(key));
            if (value != ini.Value(QString::fromLatin1(section).toLower(), QString::fromLatin1(key).toLower()))
                __builtin_trap();
            if (value.contains(u'\n'))
                __builtin_trap();
        }
    }
    return 0;
}
