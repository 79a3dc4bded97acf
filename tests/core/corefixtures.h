#pragma once
// Small fixtures shared by the core tests: a filled memory image, a file-size limit that makes
// writes fail even for root, and file helpers.

#include "core/memoryimage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvel::test {

// An image with data in every table a MEM file carries, plus dummy-bank and search-range
// data that a file must not bring back. Values differ per bank so misplaced data shows.
MemoryImage filledImage();

// While alive, files of the process cannot grow beyond the given size (writes fail with EFBIG
// instead of raising SIGXFSZ).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();

private:
    long long m_oldSoft = 0;
    long long m_oldHard = 0;
};

QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
QStringList fileLines(const QString &path); // split at CR LF

} // namespace korvel::test
