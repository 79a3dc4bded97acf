#pragma once
// The range editor's own port session: it opens the port with the wake-up sequence when the
// editor opens, identifies the scanner with "SI" before each Read and Send, runs the search
// transfer with the editor's pacing, and closes the port when the editor closes. Runs on the
// editor's job thread; the rows it reads go back to the editor, nothing here touches the
// memory image.

#include "searchranges.h"

#include "core/values.h"

namespace korvel {

class LineTransport;
class JobUi;

class SearchEditorSession
{
public:
    enum class Result { Done, Stopped, NoScanner, Refused };

    SearchEditorSession(LineTransport &transport, JobUi &ui, const ModelFlags &flags);

    // Opens the port, discards input, "MA001", the hold key, "IDF", "CDF", "QUF" 0.1 s
    // apart, discards input. False when the port cannot be opened.
    bool open();
    Result read(SearchRows &rows);
    // Refuses (with the editor's message) rows whose step the detected model lacks.
    Result send(const SearchRows &rows);
    void close();

    // The model flags, as the last "SI" check found them.
    ModelFlags flags() const { return m_flags; }

    static QString noScannerReadMessage();
    static QString noScannerSendMessage();

private:
    bool detect(const QString &failure);

    LineTransport &m_t;
    JobUi &m_ui;
    ModelFlags m_flags;
};

} // namespace korvel
