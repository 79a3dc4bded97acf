#pragma once
// A trace file: the lines of the line monitor, one per text line (formatEntry with \r \n for the
// control characters), written as they happen and flushed after each, so that a trace of a run
// that hangs or crashes still holds everything up to that point. Text lines end with LF.

#include "linemonitor.h"

#include <QFile>

namespace korvel {

class LineTraceWriter : public LineRecorder
{
public:
    // Creates or truncates the file; false with errorString() when it cannot be written.
    bool open(const QString &path);
    QString errorString() const { return m_file.errorString(); }
    // Whether every line so far was written.
    bool ok() const { return m_ok; }

protected:
    void record(LineEntry entry) override;

private:
    QFile m_file;
    bool m_ok = true;
};

} // namespace korvel
