#pragma once
// One running program's state: the memory image, its undo snapshot, the settings record,
// the document state and the program folder. Windows receive the Session by reference;
// there are no globals.

#include "memoryimage.h"
#include "settings.h"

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
    bool isUntitled() const { return name.startsWith(QLatin1String("Untitled")); }
};

class Session
{
public:
    MemoryImage image;
    UndoSnapshot undo;
    Settings settings;
    Document doc;
    AppPaths paths;

    int currentBank = 0;          // 0..10
    QStringList easyTags;         // sorted tags used in banks 0..10 (easy-tag lists)

    // Activity flags other Parts consult.
    bool panelRunning = false;    // the virtual control panel runs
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
    // Rebuilds easyTags from the tags of banks 0..10.
    void rebuildEasyTags();
    void addEasyTag(const QString &tag);
};

} // namespace korvel
