#include "textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace korvel {

QByteArray toLatin1Text(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return out;
}

namespace {

// The reason of a failed write. A full disk often comes back from the file layer as "Unknown
// error"; it is named for what it is (the old file is still there: the new one is written
// beside it and only then put in its place).
QString writeError(const QSaveFile &file, int err, const QString &path, qint64 size)
{
    if (err == ENOSPC || err == EDQUOT)
        return QStringLiteral("The disk is full.");
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() < size)
        return QStringLiteral("The disk is full.");
    return file.errorString();
}

} // namespace

WriteResult writeFileBytes(const QString &path, const QByteArray &bytes)
{
    WriteResult r;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = writeError(file, errno, path, bytes.size());
        return r;
    }
    if (file.write(bytes) != bytes.size()) {
        r.error = writeError(file, errno, path, bytes.size());
        file.cancelWriting();
        return r;
    }
    if (!file.commit()) {
        r.error = writeError(file, errno, path, bytes.size());
        return r;
    }
    r.ok = true;
    return r;
}

WriteResult writeTextLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines) {
        bytes += toLatin1Text(l);
        bytes += "\r\n";
    }
    return writeFileBytes(path, bytes);
}

bool readFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    bytes = f.readAll();
    return true;
}

QStringList readTextLines(const QString &path)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes))
        return {};
    QStringList lines;
    int start = 0;
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines << QString::fromLatin1(bytes.constData() + start, i - start);
            if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines << QString::fromLatin1(bytes.constData() + start, n - start);
    return lines;
}

} // namespace korvel
