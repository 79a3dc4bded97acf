/*
 * Writes each recorded entry as one escaped Latin-1 text line and flushes it at once.
 */
#include "linetrace.h"

namespace korvel {

bool LineTraceWriter::open(const QString &path)
{
    m_file.setFileName(path);
    m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return m_ok;
}

void LineTraceWriter::record(LineEntry entry)
{
    // Without an open file, entries are dropped.
    if (!m_file.isOpen())
        return;
    const QByteArray line = formatEntry(entry, VisibleStyle::Escapes).toLatin1() + '\n';
    if (m_file.write(line) != line.size() || !m_file.flush())
        m_ok = false;
}

} // namespace korvel
