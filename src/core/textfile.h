#pragma once
// The program's own text files: Latin-1, CR LF line ends. Writing goes through a temporary
// file that replaces the target only when it is complete, so a failed write never leaves a
// half-written file nor destroys the old one.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvel {

struct WriteResult
{
    bool ok = false;
    QString error; // the system's reason when !ok
};

// Writes the lines, each followed by CR LF.
WriteResult writeTextLines(const QString &path, const QStringList &lines);
// Writes the bytes as they are.
WriteResult writeFileBytes(const QString &path, const QByteArray &bytes);

// Whole file as bytes; false when it cannot be read.
bool readFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);
// Lines of a text file without their line ends; empty when the file cannot be read.
QStringList readTextLines(const QString &path);

// Text with every character outside Latin-1 replaced by '?', as the files hold 8-bit text.
QByteArray toLatin1Text(const QString &text);

} // namespace korvel
