// The Talmex reader on any bytes (it must neither crash nor overrun).

#include "fuzzsupport.h"

#include "core/memfile.h"
#include "core/memoryimage.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("talmex.mem"), data, size);
    MemoryImage image;
    const int currentBank = size > 0 ? data[0] % 12 : 0;
    readTalmexFile(image, path, currentBank);
    return 0;
}
