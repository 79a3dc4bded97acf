#pragma once
// Shared by the fuzz harnesses: a scratch folder that lives for the whole run and a file in it
// holding the input.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace korvel::fuzz {

inline const QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// A property that must hold for every input: a failure is a finding.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace korvel::fuzz
