#pragma once
// Start-up and shut-down of the program, as logic: the windows call these in order.

#include "settingsfiles.h"

#include <QList>
#include <QString>
#include <functional>

class QDateTime;

namespace korvel {

class Session;
class EditorServices;
struct AppPaths;

// Start-up before the main window shows: registry folder values, setup.ini (read order,
// forced values, clamps), com250.ini (usbc), model flags, baud limit. Returns false when
// com250.ini holds a port outside 1..19: the message has been shown through the session's
// prompter and the program must end.
bool loadSettings(Session &session);
// The same with setup.ini keys replaced for this run (korvel-cli --set KEY=VALUE).
bool loadSettings(Session &session, const SetupOverrides &overrides);

// True when no communication set-up has been saved in the program folder yet (no com250.ini):
// the program has never been told where the scanner is.
bool isFirstStart(const AppPaths &paths);
// What the communication set-up says at the first start.
QString firstStartIntro();

// A folder value read from the registry: "unknown" is the program folder; a Windows path
// naming a drive is a place under the user's home folder.
QString folderValue(const Session &session, const QString &stored);

// Name of the automatic backup made at that moment: date + "_" + time + " membackup.mem" in
// the user's locale format, with ":", "/" and "\" replaced by "_".
QString backupFileName(const QDateTime &when);

// Start-up after the splash: defdata.ini, ID list tags, bank tags (+ names.dat when remtags),
// trunk types (TTYPE.dat when remtrunk), clears every channel, bandplan.dat (with its message
// when the custom plan is chosen and the file is missing).
void loadProgramFolderData(Session &session);

// Window geometry (window.dat): left, top, width, height (twips) and state; missing = maximised.
struct WindowPlacement
{
    bool present = false;
    int left = 100, top = 100, width = 1000, height = 1000, state = 2;
};
WindowPlacement readWindowPlacement(const Session &session);
void writeWindowPlacement(const Session &session, const WindowPlacement &placement);

// Column widths in twips for the current family (tabw250.ini: 10 values, tabw785.ini: 11),
// clamped as read; empty when the file is missing.
QList<int> readColumnWidths(const Session &session);
void writeColumnWidths(const Session &session, const QList<int> &twips);

// The re-open timer's work: path named by lastfile.ini, or "" (loadlast = 1 only).
QString lastFilePath(const Session &session);

// Automatic backup, called every minute by the main window's timer. Counts minutes; when
// backupdelay is reached, commits the grid and writes backdir/backup/<date>_<time> membackup.mem.
// Does nothing while backena = 0, the transfer dialog or a trunk editor is open, or the panel
// runs. Failures are silent and never leave a broken file. Returns the path written or "".
QString automaticBackupTick(Session &session, EditorServices &services, int &minuteCounter);

// Shut-down steps 4 to 8 with their questions (through the session's prompter):
// "Exit Korvel?" unless option4, "Save data?" (Yes runs Save, asking for a name when
// untitled), commit + table check, lastused.sav, lastfile.ini. Returns false when the user
// cancelled and the program keeps running. closeOtherWindows runs between the two questions.
class DocumentCommands;
bool confirmShutdown(Session &session, EditorServices &services, DocumentCommands &documents,
                     const std::function<void()> &closeOtherWindows = {});

// Shut-down steps 2, 9 and 10: model flags, registry values, names.dat, TTYPE.dat, setup.ini,
// defdata.ini (window.dat and column widths are written by the window through the functions
// above, since only it knows them).
void saveAllSettings(const Session &session);

} // namespace korvel
