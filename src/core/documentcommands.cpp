#include "documentcommands.h"

#include "editorservices.h"
#include "filechooser.h"
#include "memfile.h"
#include "prompter.h"
#include "session.h"
#include "tablecheck.h"

#include <QFileInfo>

namespace korvel {

namespace {

const QString Crlf = QStringLiteral("\r\n");

bool hasMemExtension(const QString &name)
{
    return name.contains(QLatin1String(".MEM")) || name.contains(QLatin1String(".mem"));
}

} // namespace

DocumentCommands::DocumentCommands(Session &session, EditorServices &services)
    : m_session(session), m_services(services)
{
}

void DocumentCommands::showMessage(const QString &text)
{
    if (m_session.prompter)
        m_session.prompter->message(text, QString(), Prompter::Icon::None);
}

bool DocumentCommands::askSaveBeforeClearing()
{
    if (!m_session.doc.modified)
        return true;
    const Prompter::Button answer = m_session.prompter->ask(
        QStringLiteral("Warning"),
        QStringLiteral("This will clear your table.") + Crlf + QStringLiteral("If not saved, data is lost!") +
            Crlf + QStringLiteral("Save data?"),
        Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Icon::Critical);
    if (answer == Prompter::Cancel)
        return false;
    if (answer == Prompter::Yes) {
        save();
        // The user wanted the data kept: when it could not be written, nothing is cleared.
        if (m_saveFailed)
            return false;
    }
    return true;
}

void DocumentCommands::newDocument()
{
    if (!askSaveBeforeClearing())
        return;
    m_services.saveUndo();
    MemoryImage &m = m_session.image;
    m_session.easyTags.clear();
    m_session.doc.modified = false;
    for (int b = 0; b <= SearchRangeBank; ++b)
        for (int c = 0; c <= ChannelsPerBank; ++c) {
            m.channels[LineNumber][c][b].clear();
            m.channels[Frequency][c][b] = QStringLiteral("0");
            for (int f = Tag; f < FieldCount; ++f)
                m.channels[f][c][b] = QStringLiteral(" ");
            m.comments[c][b] = QStringLiteral(" ");
        }
    for (QString &t : m.trunkType)
        t = QStringLiteral("0");
    for (auto &bank : m.idEntries)
        for (auto &entry : bank)
            for (QString &v : entry)
                v.clear();
    for (auto &bank : m.trunkSystemSettings)
        for (QString &v : bank)
            v.clear();
    for (auto &bank : m.trunkBankSettings)
        for (auto &row : bank)
            for (QString &v : row)
                v.clear();
    for (auto &bank : m.idListTags)
        for (QString &v : bank)
            v.clear();
    for (auto &n : m.searchData)
        for (int k = 0; k < 5; ++k)
            n[k].clear();
    m_session.doc.name = QStringLiteral("Untitled");
    if (m_session.settings.cleartag == 1) {
        for (int b = 0; b < 10; ++b)
            m.bankTags[b] = QStringLiteral("Bank %1").arg(b + 1);
        m.bankTags[10] = QStringLiteral("Dummy");
        m.bankTags[11] = QStringLiteral("Search");
    }
    m.scanBankActive.fill(0);
    m.searchBankActive.fill(0);
    m.resetPriorityChannels();
    m_session.doc.foreign = false;
    m_services.redrawBank();
    m_services.refreshBankCaptions();
    startNewHistory();
}

void DocumentCommands::startNewHistory()
{
    // Another document: the undo steps of the old one must not paste its data into this one.
    // The grid's commit first, so that its form of the shown bank is no step of its own.
    m_services.commitGrid();
    m_session.undo.reset(m_session.image);
}

bool DocumentCommands::open()
{
    if (!askSaveBeforeClearing())
        return false;
    const QString path = m_session.files->openFile(QStringLiteral("Open"), m_session.startFolder(),
                                                   QStringLiteral("KORVEL Data Files|*.mem|All Files|*.*"));
    if (path.isEmpty())
        return false;
    if (!hasMemExtension(path) && !path.contains(QLatin1String(".R3C")))
        return false;
    m_session.rememberFolder(path);
    return readKorvel(path);
}

bool DocumentCommands::openTalmex()
{
    if (!askSaveBeforeClearing())
        return false;
    const QString path =
        m_session.files->openFile(QStringLiteral("Open TALMEX mem file"), m_session.startFolder(),
                                  QStringLiteral("Bank Files|*.mem|All Files|*.*"));
    if (path.isEmpty())
        return false;
    // A file of another kind is said to be one, as a MEM file of the wrong kind is.
    if (!hasMemExtension(path)) {
        showMessage(QStringLiteral("This is not an TALMEX file! For KORVEL mem files select FILE _ OPEN"));
        return false;
    }
    // Not a recent file: the recent list opens documents in this program's own format.
    m_session.rememberFolder(path, false);
    return readTalmex(path);
}

bool DocumentCommands::openPath(const QString &path)
{
    return readKorvel(path);
}

bool DocumentCommands::readKorvel(const QString &path)
{
    m_session.easyTags.clear();
    const MemReadResult r = readMemFile(m_session.image, path, [this](int p) { m_services.setProgress(p); });
    if (r.status == MemReadResult::Ok || r.status == MemReadResult::Invalid)
        m_session.doc.foreign = false;
    switch (r.status) {
    case MemReadResult::Ok:
        m_session.doc.name = path;
        // A file just read holds exactly what is on disk, whatever the previous document was.
        m_session.doc.modified = false;
        m_services.redrawBank();
        m_services.refreshBankCaptions();
        if (m_session.settings.option9 == 1)
            m_session.rebuildEasyTags();
        startNewHistory();
        return true;
    case MemReadResult::Incompatible:
    case MemReadResult::NotTalmex:
        showMessage(r.message);
        return false;
    case MemReadResult::Invalid:
        showMessage(r.message);
        m_session.doc.name = QStringLiteral("Untitled");
        if (r.fileMissing)
            m_session.settings.loadlast = 0;
        m_services.redrawBank();
        m_services.refreshBankCaptions();
        startNewHistory();
        return false;
    }
    return false;
}

bool DocumentCommands::readTalmex(const QString &path)
{
    m_session.easyTags.clear();
    const MemReadResult r = readTalmexFile(m_session.image, path, m_session.currentBank);
    // Saving must never overwrite the Talmex file in this program's format (the other program
    // cannot read it): the document counts as unnamed for Save.
    const bool replaced = r.status == MemReadResult::Ok || r.status == MemReadResult::Invalid;
    if (replaced)
        m_session.doc.foreign = r.status == MemReadResult::Ok;
    if (r.status == MemReadResult::Ok) {
        m_session.doc.name = path;
        m_session.doc.modified = false;
    } else
        showMessage(r.message);
    if (r.status == MemReadResult::Invalid)
        m_session.doc.name = QStringLiteral("Untitled");
    // A file that ends early leaves a partly read image, so redraw in every case.
    m_services.redrawBank();
    m_services.refreshBankCaptions();
    if (replaced)
        startNewHistory();
    return r.status == MemReadResult::Ok;
}

bool DocumentCommands::writeTo(const QString &path)
{
    const MemWriteResult w = writeMemFile(m_session.image, m_session.settings, path);
    if (w.ok) {
        m_session.doc.modified = false;
        m_session.doc.name = w.path;
        m_saveFailed = false;
        return true;
    }
    m_saveFailed = true;
    m_session.prompter->ask(
        QStringLiteral("Warning"),
        QStringLiteral("The file ") + w.path + QStringLiteral(" could not be saved.") + Crlf +
            QStringLiteral("Reason: ") + w.error + Crlf +
            QStringLiteral("Your data has not been saved; the file on disk is unchanged."),
        Prompter::Ok, Prompter::Icon::Critical);
    return false;
}

bool DocumentCommands::confirmReplace(const QString &path)
{
    return m_session.prompter->ask(QStringLiteral("Warning"),
                                   QFileInfo(path).fileName() + QStringLiteral(" already exists.") + Crlf +
                                       QStringLiteral("Do you want to replace it?"),
                                   Prompter::Yes | Prompter::No, Prompter::Icon::Warning) == Prompter::Yes;
}

bool DocumentCommands::saveAsDialogAndWrite()
{
    m_saveFailed = false;
    // A Talmex document suggests its own name (the dialog asks before replacing it).
    const QString suggested = m_session.doc.foreign ? QFileInfo(m_session.doc.name).fileName() : QString();
    const QString folder = m_session.doc.foreign ? QFileInfo(m_session.doc.name).absolutePath()
                                                 : m_session.startFolder();
    QString path = m_session.files->saveFile(QStringLiteral("Save As"), folder,
                                             QStringLiteral("KORVEL data files|*.mem"), suggested);
    if (path.isEmpty()) {
        m_session.doc.name = QStringLiteral("Untitled");
        m_session.doc.foreign = false;
        return false;
    }
    if (!hasMemExtension(path)) {
        path += QStringLiteral(".mem");
        // The name got its suffix after the dialog's own check: ask again for that name.
        if (QFileInfo::exists(path) && !confirmReplace(path))
            return false;
    }
    const QString previous = m_session.doc.name;
    const bool wasForeign = m_session.doc.foreign;
    m_session.doc.name = path;
    m_session.doc.foreign = false;
    if (writeTo(path)) {
        m_session.rememberFolder(path);
        return true;
    }
    m_session.doc.name = previous;
    m_session.doc.foreign = wasForeign;
    return false;
}

// The table check before writing only normalises what the user typed; saving is no edit of
// its own, so it leaves no undo step behind.
void DocumentCommands::checkBeforeWriting()
{
    m_services.commitGrid();
    m_session.undo.settle(m_session.image, QStringLiteral("Typing"));
    checkTable(m_session.image, m_session.settings);
    m_services.redrawBank();
    m_session.undo.rebase(m_session.image);
}

bool DocumentCommands::save()
{
    m_saveFailed = false;
    checkBeforeWriting();
    if (!m_session.doc.isUntitled() && !m_session.doc.foreign)
        return writeTo(m_session.doc.name);
    return saveAsDialogAndWrite();
}

bool DocumentCommands::saveAs()
{
    checkBeforeWriting();
    return saveAsDialogAndWrite();
}

} // namespace korvel
