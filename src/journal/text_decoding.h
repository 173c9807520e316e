#pragma once
// Bytes of a text file written on Windows, turned into text: UTF-8 with or
// without BOM, UTF-16LE with BOM, and Windows-1251 when the bytes are not
// valid UTF-8 (the code page Cyrillic files are saved in by default there).

#include <QByteArray>
#include <QString>

namespace harlix {

QString DecodeWindowsText(const QByteArray &bytes);
QString DecodeWindows1251(const QByteArray &bytes);

} // namespace harlix
