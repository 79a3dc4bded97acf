// A harness for testing the replay door itself: an input's first word says how it fails.

#include "fuzzsupport.h"

#include <csignal>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    FUZZ_REQUIRE(!input.startsWith("property"));
    if (input.startsWith("crash"))
        std::raise(SIGSEGV);
    if (input.startsWith("hang"))
        for (;;)
            ::pause();
    return 0;
}
