// The system information decoder and its texts on any reply data: nothing
// is read past the data, a field is there only when all its bytes came, and
// the texts come out for any bytes (invalid dates included).

#include "dialogs/system_info_record.h"
#include "dialogs/system_info_texts.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>

using namespace harlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const SystemInfoRecord record = DecodeSystemInfoRecord(data, static_cast<int>(size));
    const SystemInfoTexts texts = DescribeSystemInfo(record, QLocale::c());
    if (size >= 131 && !texts.incompleteNote.isEmpty())
        __builtin_trap();
    if (size < 131 && texts.incompleteNote.isEmpty())
        __builtin_trap();
    return 0;
}
