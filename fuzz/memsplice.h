#pragma once
// For harnesses that read MEM files: a valid file written by the program, and the splice that
// lets a short input reach deep into one. Inputs that start with "KORVEL" are whole files; any
// other input of four bytes or more is spliced into the valid file at an offset taken from its
// first four bytes, so the sections far into a file (ID lists, trunk settings, search data)
// are reached as well.

#include "fuzzsupport.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"

#include <QFile>

namespace korvel::fuzz {

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline const QByteArray &validMemFile()
{
    static const QByteArray bytes = [] {
        auto image = std::make_unique<MemoryImage>();
        image->clearAllChannels();
        image->at(0, 1, Frequency) = QStringLiteral("0162.5500");
        image->at(0, 1, Tag) = QStringLiteral("Weather");
        image->bankTags[0] = QStringLiteral("Police");
        image->idEntries[2][0][0] = QStringLiteral("01234");
        Settings settings;
        const QString path = scratch().filePath(QStringLiteral("valid.mem"));
        FUZZ_REQUIRE(writeMemFile(*image, settings, path).ok);
        return readFile(path);
    }();
    return bytes;
}

inline QByteArray spliceIntoMemFile(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.startsWith("KORVEL") || size < 4)
        return input;
    const QByteArray &valid = validMemFile();
    const quint32 at = (quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3]) %
                       quint32(valid.size());
    return valid.left(qsizetype(at)) + input.mid(4) + valid.mid(qsizetype(at) + input.size() - 4);
}

} // namespace korvel::fuzz
