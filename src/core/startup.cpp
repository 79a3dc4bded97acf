/*
 * Carries the program from start-up to shut-down over one Session. loadSettings fills the settings
 * from registry folder values, setup.ini and com250.ini, and loadProgramFolderData then loads
 * tags, trunk types and the band plan into the memory image. Window geometry and column widths are
 * short files of numbers, read through a quoted-list reader and written one number per line. While
 * the program runs, automaticBackupTick uses a minute counter the caller keeps between calls. At
 * the end, confirmShutdown asks its questions and writes lastused.sav, and saveAllSettings writes
 * every store back.
 */
#include "startup.h"

#include "documentcommands.h"
#include "editorservices.h"
#include "folderfiles.h"
#include "memfile.h"
#include "prompter.h"
#include "quotedlist.h"
#include "registry.h"
#include "session.h"
#include "tablecheck.h"
#include "textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace korvel {

bool isFirstStart(const AppPaths &paths)
{
    // Only the presence of com250.ini is tested, so even an empty file ends the first-start state.
    return !QFileInfo::exists(paths.file(QStringLiteral("com250.ini")));
}

QString firstStartIntro()
{
    return QStringLiteral(
        "Welcome to Korvel. Choose the port your scanner is connected to and its model, then Ok. "
        "No scanner at hand? Choose a demo scanner such as demo:BC796D from the list of ports: "
        "it answers like the real one.");
}

QString folderValue(const Session &session, const QString &stored)
{
    // Only the exact text "unknown" stands for session.paths.home; every other stored text is
    // converted by localPath.
    if (stored == QLatin1String("unknown"))
        return session.paths.home;
    return localPath(stored);
}

bool loadSettings(Session &session)
{
    return loadSettings(session, {});
}

bool loadSettings(Session &session, const SetupOverrides &overrides)
{
    Settings &s = session.settings;
    // The image, bank, document and undo history are reset before anything is read, so they are
    // fresh even when the port check below returns false.
    session.image.resetPriorityChannels();
    session.currentBank = 0;
    session.doc = Document();
    session.undo.reset(session.image);

    const QString unknown = QStringLiteral("unknownx");
    s.opendir = folderValue(session, readRegistryText(session.paths, QStringLiteral("opendir"), unknown));
    s.savedir = folderValue(session, readRegistryText(session.paths, QStringLiteral("savedir"), unknown));
    s.backdir = folderValue(session, readRegistryText(session.paths, QStringLiteral("backdir"), unknown));

    readSetupFile(s, session.paths, overrides);

    readComFile(s, session.paths);
    // An invalid port stops loading here, before the model flags, fast-transfer value and baud
    // limit. Without a prompter the failure gives no message.
    if (!comPortValid(s)) {
        if (session.prompter)
            session.prompter->message(badComPortMessage(s), QString(), Prompter::Icon::None);
        return false;
    }

    s.flags = readModelFlags(session.paths);
    s.fastlink = readFastTransfer(session.paths);
    // Runs after both files and the model flags are loaded, so it sees the final values.
    applyBaudLimit(s);
    return true;
}

void loadProgramFolderData(Session &session)
{
    Settings &s = session.settings;
    MemoryImage &m = session.image;
    readDefData(s, session.paths);
    installDefaultSearchPresets(session.paths);
    // These defaults stay unless remtags or remtrunk is exactly 1, in which case the files read
    // below replace them.
    m.resetIdListTags();
    m.resetDefaultBankTags();
    if (s.remtags == 1)
        readNamesDat(m, session.paths);
    if (s.remtrunk == 1)
        readTrunkTypes(m, session.paths);
    m.clearAllChannels();
    // Only the custom plan (bandplan 2) reports a missing file and falls back to 0; for any other
    // choice a missing file is silent.
    if (!readBandplanDat(m, session.paths) && s.bandplan == 2) {
        if (session.prompter)
            session.prompter->message(
                QStringLiteral("Custum Bandplan bandplan.dat not found in working directory!"));
        s.bandplan = 0;
    }
}

// Reads at most count items as integers. *present separates a missing file from an empty or short
// one, and both give a short list.
static QList<int> readNumbers(const QString &path, int count, bool *present)
{
    QList<int> values;
    QByteArray bytes;
    *present = readFileBytes(path, bytes);
    if (!*present)
        return values;
    QuotedListReader in(bytes);
    QString item;
    while (values.size() < count && in.readItem(item))
        values << parseInt(item);
    return values;
}

static bool writeNumbers(const QString &path, const QList<int> &values)
{
    QStringList lines;
    for (int v : values)
        lines << QString::number(v);
    return writeTextLines(path, lines).ok;
}

WindowPlacement readWindowPlacement(const Session &session)
{
    WindowPlacement p;
    bool present = false;
    const QList<int> v = readNumbers(session.paths.file(QStringLiteral("window.dat")), 5, &present);
    if (!present)
        return p; // maximised
    p.present = true;
    // Once the file exists, state becomes 0 unless a fifth value is exactly 2. A short file keeps
    // the defaults for the missing values.
    p.state = 0;
    if (v.size() > 0)
        p.left = v[0] < 0 ? 100 : v[0];
    if (v.size() > 1)
        p.top = v[1] < 0 ? 100 : v[1];
    if (v.size() > 2)
        p.width = v[2] < 0 ? 1000 : v[2];
    if (v.size() > 3)
        p.height = v[3] < 0 ? 1000 : v[3];
    if (v.size() > 4 && v[4] == 2)
        p.state = 2;
    return p;
}

void writeWindowPlacement(const Session &session, const WindowPlacement &p)
{
    writeNumbers(session.paths.file(QStringLiteral("window.dat")),
                 {p.left, p.top, p.width, p.height, p.state});
}

static QString columnWidthFile(const Session &session)
{
    return session.paths.file(session.settings.family() == 1 ? QStringLiteral("tabw785.ini")
                                                             : QStringLiteral("tabw250.ini"));
}

QList<int> readColumnWidths(const Session &session)
{
    const bool family785 = session.settings.family() == 1;
    bool present = false;
    // Family 1 reads 11 widths clamped to 100..7000, and the others read 10 clamped to 10..9000.
    // For example, 50 becomes 100 for family 1 but stays 50 otherwise.
    QList<int> widths = readNumbers(columnWidthFile(session), family785 ? 11 : 10, &present);
    for (int &w : widths) {
        if (family785)
            w = w <= 100 ? 100 : (w >= 7000 ? 7000 : w);
        else
            w = w <= 10 ? 10 : (w >= 9000 ? 9000 : w);
    }
    return widths;
}

void writeColumnWidths(const Session &session, const QList<int> &twips)
{
    writeNumbers(columnWidthFile(session), twips);
}

QString lastFilePath(const Session &session)
{
    // lastfile.ini is read only when loadlast is exactly 1.
    if (session.settings.loadlast != 1)
        return QString();
    return readLastFile(session.paths);
}

QString backupFileName(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    QString name = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char('_') +
                   locale.toString(when.time(), QLocale::ShortFormat) + QStringLiteral(" membackup.mem");
    // Short time formats can contain ':', which cannot appear in file names, so "3:05" becomes
    // "3_05".
    for (QChar bad : {QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('\\')})
        name.replace(bad, QLatin1Char('_'));
    return name;
}

QString automaticBackupTick(Session &session, EditorServices &services, int &minuteCounter)
{
    const Settings &s = session.settings;
    // Blocked minutes are not counted, so the delay covers only minutes when a backup could be
    // taken.
    if (s.backena != 1 || session.transferOpen || session.editorHoldsImage || session.panelRunning)
        return QString();
    ++minuteCounter;
    const QString folder = QDir(s.backdir).filePath(QStringLiteral("backup"));
    QDir().mkpath(folder);
    // With a backupdelay of 5, ticks 1 to 4 return empty, and the fifth writes and resets the
    // counter. A delay of 0 or 1 writes on every counted tick.
    if (minuteCounter < s.backupdelay)
        return QString();
    minuteCounter = 0;
    services.commitGrid();
    const QString path = QDir(folder).filePath(backupFileName(QDateTime::currentDateTime()));
    // The backup is not the document: the modified flag stays, so unsaved work is still
    // offered for saving before it would be dropped.
    const MemWriteResult w = writeMemFile(session.image, s, path);
    return w.ok ? w.path : QString();
}

bool confirmShutdown(Session &session, EditorServices &services, DocumentCommands &documents,
                     const std::function<void()> &closeOtherWindows)
{
    Prompter &prompter = *session.prompter;
    // Setting option4 to 1 skips this question. Cancel returns before any other window is closed.
    if (session.settings.option4 != 1 &&
        prompter.ask(QStringLiteral("Exit"), QStringLiteral("Exit Korvel?"), Prompter::Ok | Prompter::Cancel,
                     Prompter::Icon::None) == Prompter::Cancel)
        return false;
    if (closeOtherWindows)
        closeOtherWindows();

    const Prompter::Button answer =
        prompter.ask(QStringLiteral("Warning"), QStringLiteral("Save data?"),
                     Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Icon::Critical);
    if (answer == Prompter::Cancel)
        return false;
    if (answer == Prompter::Yes) {
        documents.save();
        // A save that could not write keeps the program running, so nothing is lost.
        if (documents.lastSaveFailed())
            return false;
    }

    // The commit and table check run whatever the answer was, so lastused.sav gets a normalised
    // image.
    services.commitGrid();
    checkTable(session.image, session.settings);
    // Only a successful write clears the modified flag, and a failed one does not stop the
    // shut-down.
    if (writeMemFile(session.image, session.settings, session.paths.file(QStringLiteral("lastused.sav"))).ok)
        session.doc.modified = false;

    // Needs a named document and the same loadlast switch that lastFilePath checks.
    if (!session.doc.isUntitled() && !session.doc.name.isEmpty() && session.settings.loadlast == 1)
        writeLastFile(session.paths, session.doc.name);
    return true;
}

void saveAllSettings(const Session &session)
{
    const Settings &s = session.settings;
    // No result is checked, so a failed file does not stop the ones after it.
    writeModelFlags(session.paths, s.flags);
    writeFastTransfer(session.paths, s.fastlink);
    writeRegistryText(session.paths, QStringLiteral("opendir"), s.opendir);
    writeRegistryText(session.paths, QStringLiteral("savedir"), s.savedir);
    writeRegistryText(session.paths, QStringLiteral("backdir"), s.backdir);
    writeNamesDat(session.image, session.paths);
    writeTrunkTypes(session.image, session.paths);
    writeSetupFile(s, session.paths);
    writeDefData(s, session.paths);
}

} // namespace korvel
