#pragma once
// "Sitegrab Info:": a small window telling how to copy a web page, and a button that opens
// the Advanced Data Import and harvests the clipboard at once.

#include <QDialog>

namespace korvel {

class EditorServices;
class Session;

class WebCatcherWindow : public QDialog
{
    Q_OBJECT
public:
    WebCatcherWindow(Session &session, EditorServices *services, QWidget *parent = nullptr);

signals:
    // The Advanced Data Import opened by "Press To Import" (before it runs), for tests.
    void importDialogOpened(QDialog *dialog);

public slots:
    void pressToImport();

private:
    Session &m_session;
    EditorServices *m_services;
};

} // namespace korvel
