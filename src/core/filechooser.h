#pragma once
// File and folder choices go through a FileChooser. Filters are given as the program writes
// them ("KORVEL Data Files|*.mem|All Files|*.*"); the widget implementation translates them.

#include <QList>
#include <QString>

#include "dialogowner.h"

namespace korvel {

class FileChooser : public DialogOwned
{
public:
    virtual ~FileChooser() = default;
    // An empty result means the user cancelled.
    virtual QString openFile(const QString &title, const QString &folder, const QString &filter) = 0;
    // Asks before replacing an existing file. A name typed without a suffix gets the suffix
    // of the filter's first pattern (defaultSuffixOf) before that question is asked.
    virtual QString saveFile(const QString &title, const QString &folder, const QString &filter,
                             const QString &fileName = QString()) = 0;
    virtual QString chooseFolder(const QString &title, const QString &folder) = 0;
};

// "KORVEL data files|*.mem" -> "mem"; "" when the first pattern has no plain suffix ("*.*").
QString defaultSuffixOf(const QString &filter);

// Answers from a queue (empty text = cancel) and records each request.
class ScriptedFileChooser : public FileChooser
{
public:
    struct Request
    {
        QString kind; // "open", "save", "folder"
        QString title;
        QString folder;
        QString filter;
        QObject *owner = nullptr; // the window it was asked over (nullptr: the main window)
        QString fileName; // the name a save dialog suggests
    };
    QString openFile(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &title, const QString &folder, const QString &filter,
                     const QString &fileName) override;
    QString chooseFolder(const QString &title, const QString &folder) override;

    QList<QString> answers;
    QList<Request> requests;

private:
    QString next(Request r);
};

} // namespace korvel
