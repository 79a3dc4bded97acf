#pragma once
// File > New, Open, Save, Save As and "Open TALMEX mem file", with their questions, filters
// and messages (through the session's Prompter and FileChooser).

#include <QString>

namespace korvel {

class Session;
class EditorServices;

class DocumentCommands
{
public:
    DocumentCommands(Session &session, EditorServices &services);

    void newDocument();
    // Each returns true when a file was read or written.
    bool open();
    bool openTalmex();
    bool openPath(const QString &path); // reader only (start-up argument, last file, recent file)
    // The question before the image is replaced ("Save data?"); false when the user cancelled.
    bool confirmClear() { return askSaveBeforeClearing(); }
    bool save();
    bool saveAs();

    // True when the last save or save-as chose a file but could not write it (the user has
    // seen why). Callers that were about to drop the image stop then.
    bool lastSaveFailed() const { return m_saveFailed; }

private:
    bool askSaveBeforeClearing(); // false = cancelled
    bool confirmReplace(const QString &path);
    void startNewHistory();
    bool writeTo(const QString &path);
    bool saveAsDialogAndWrite();
    void checkBeforeWriting();
    bool readKorvel(const QString &path);
    bool readTalmex(const QString &path);
    void showMessage(const QString &text);

    Session &m_session;
    EditorServices &m_services;
    bool m_saveFailed = false;
};

} // namespace korvel
