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
    bool openPath(const QString &path);   // reader only (start-up argument, last file)
    bool save();
    bool saveAs();

private:
    bool askSaveBeforeClearing();         // false = cancelled
    bool writeTo(const QString &path);

    Session &m_session;
    EditorServices &m_services;
};

} // namespace korvel
