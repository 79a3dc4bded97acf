// The MEM reader on any bytes, and the writer's round trip: whatever the reader accepts, the
// writer writes, and the reader reads that file back into the same file again.
//
// Inputs that start with "KORVEL" are read as a whole file. Any other input is spliced into a
// valid file at an offset taken from its first four bytes, so the sections deep in a file (ID
// lists, trunk settings, search data) are reached as well.

#include "memsplice.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::spliceIntoMemFile(data, size);
    const QString in = fuzz::writeInput(QStringLiteral("in.mem"), reinterpret_cast<const uint8_t *>(input.constData()),
                                        size_t(input.size()));
    MemoryImage image;
    if (readMemFile(image, in).status != MemReadResult::Ok)
        return 0;
    Settings settings;
    const QString first = fuzz::scratch().filePath(QStringLiteral("first.mem"));
    const QString second = fuzz::scratch().filePath(QStringLiteral("second.mem"));
    FUZZ_REQUIRE(writeMemFile(image, settings, first).ok);
    MemoryImage back;
    FUZZ_REQUIRE(readMemFile(back, first).status == MemReadResult::Ok);
    FUZZ_REQUIRE(writeMemFile(back, settings, second).ok);
    FUZZ_REQUIRE(fuzz::readFile(first) == fuzz::readFile(second));
    return 0;
}
