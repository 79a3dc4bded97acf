// The MEM reader on any bytes, and the writer's round trip: whatever the reader accepts, the
// writer writes, and the reader reads that file back into the same file again.
//
// Inputs that start with "KORVEL" are read as a whole file. Any other input is spliced into a
// valid file at an offset taken from its first four bytes, so the sections deep in a file (ID
// lists, trunk settings, search data) are reached as well.

#include "fuzzsupport.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"

#include <QFile>

using namespace korvel;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray &validFile()
{
    static const QByteArray bytes = [] {
        MemoryImage image;
        image.clearAllChannels();
        image.at(0, 1, Frequency) = QStringLiteral("0162.5500");
        image.at(0, 1, Tag) = QStringLiteral("Weather");
        image.bankTags[0] = QStringLiteral("Police");
        Settings settings;
        const QString path = fuzz::scratch().filePath(QStringLiteral("valid.mem"));
        fuzz::require(writeMemFile(image, settings, path).ok);
        return readAll(path);
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), int(size));
    if (!input.startsWith("KORVEL") && size >= 4) {
        const QByteArray &valid = validFile();
        const quint32 at = (quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3]) %
                           quint32(valid.size());
        input = valid.left(int(at)) + input.mid(4) + valid.mid(int(at) + input.size() - 4);
    }
    const QString in = fuzz::writeInput(QStringLiteral("in.mem"), reinterpret_cast<const uint8_t *>(input.constData()),
                                        size_t(input.size()));
    MemoryImage image;
    if (readMemFile(image, in).status != MemReadResult::Ok)
        return 0;
    Settings settings;
    const QString first = fuzz::scratch().filePath(QStringLiteral("first.mem"));
    const QString second = fuzz::scratch().filePath(QStringLiteral("second.mem"));
    fuzz::require(writeMemFile(image, settings, first).ok);
    MemoryImage back;
    fuzz::require(readMemFile(back, first).status == MemReadResult::Ok);
    fuzz::require(writeMemFile(back, settings, second).ok);
    fuzz::require(readAll(first) == readAll(second));
    return 0;
}
