#pragma once
// One running program's state: the memory image, its undo history, the settings record,
// the document state and the program folder. Windows receive the Session by reference;
// there are no globals.

#include "memoryimage.h"
#include "settings.h"
#include "undohistory.h"

#include <QString>
#include <QStringList>

namespace korvel {

class Prompter;
class FileChooser;

// Where the program keeps its files. Program folder: --home DIR, else KORVEL_HOME, else the
// platform's application-data folder. User stores ("registry" values, the per-user store
// "VandrelKorvel"): --user-config DIR, else KORVEL_USER_CONFIG, else the user's config folder.
struct AppPaths
{
    QString home;
    QString userConfig;

    // folder + separator + name, without doubling the separator.
    QString file(const QString &name) const;
    static AppPaths resolve(const QString &homeOption = QString(),
                            const QString &userConfigOption = QString());
};

struct Document
{
    QString name = QStringLiteral("Untitled");
    bool modified = false;
    // Opened with "Open TALMEX mem file": Save asks for a name instead of overwriting it.
    bool foreign = false;
    bool isUntitled() const { return name.startsWith(QLatin1String("Untitled")); }
};

class Session
{
public:
    MemoryImage image;
    UndoHistory undo;
    Settings settings;
    Document doc;
    AppPaths paths;

    int currentBank = 0;          // 0..10
    QStringList easyTags;         // sorted tags used in banks 0..10 (easy-tag lists)

    // Activity flags other Parts consult.
    bool panelRunning = false;    // the virtual control panel runs
    bool recordingDisabled = false; // the panel found no audio input; off until the program restarts
    bool transferOpen = false;    // the transfer dialog is open
    bool editorHoldsImage = false; // a trunk editor holds the image

    Prompter *prompter = nullptr;
    FileChooser *files = nullptr;

    // Marks the document modified when the current bank is a scanner bank (0..9).
    void markModified()
    {
        if (currentBank >= 0 && currentBank <= 9)
            doc.modified = true;
    }
    // The folder file dialogs start in: the last folder a document was opened from or saved
    // to, else the default directory when the user chose one, else the documents folder.
    QString startFolder() const;
    // Where a save dialog for something made from the document (a CSV export, a PDF listing)
    // starts: the open MEM file's folder, else startFolder(). The name it suggests is the MEM
    // file's name with the given suffix, else fallback with it.
    QString documentFolder() const;
    QString documentFileName(const QString &suffix, const QString &fallback) const;
    // Remembers the file's folder for the next dialog and, unless recent is false, puts the
    // file first in the recent files (at most eight, kept in the user's store).
    void rememberFolder(const QString &filePath, bool recent = true);
    QStringList recentFiles() const;
    // Takes a file off the recent files (it no longer exists).
    void forgetRecentFile(const QString &filePath);
    static constexpr int RecentFileCount = 8;

    // Rebuilds easyTags from the tags of banks 0..10.
    void rebuildEasyTags();
    void addEasyTag(const QString &tag);
};

} // namespace korvel
