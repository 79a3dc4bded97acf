// The commands the main window serves itself: the File menu (through DocumentCommands), the
// clipboard, undo, bank switching, the bank-empty summary, default data and help.

#include "mainwindow.h"

#include "editor/editing/bankemptystatus.h"
#include "editor/dialogs/defaultdatadialog.h"
#include "editor/table/editorstrip.h"
#include "editor/table/frequencyentry.h"
#include "editor/table/memorygrid.h"

#include "core/columns.h"
#include "core/frequencywrite.h"
#include "core/prompter.h"
#include "core/session.h"
#include "korvel/version.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

namespace korvel {

namespace {
// Line break that joins the lines of the multi-line prompter messages in this file; the
// recent-file warning uses a bare newline instead.
const QString CrLf = QStringLiteral("\r\n");
}

// Connects the actions this window serves itself and records each one in m_claimed. The bank
// actions come from m_bankActions, while all others are found by object name. The recent-files
// menu is filled here as well.
void MainWindow::connectOwnCommands()
{
    // Finds the action by its object name, records it as claimed and connects its triggered signal
    // to slot; a slot may take the checked flag, as actToolbar's does, or no argument.
    auto own = [this](const char *name, auto &&slot) {
        QAction *a = action(QLatin1String(name));
        m_claimed.insert(a);
        connect(a, &QAction::triggered, this, slot);
    };
    // Any File command may replace the image, the file name or the recent list. So after each one,
    // whether it went through or was cancelled, the grid, bank captions, window caption and recent
    // menu are all redrawn.
    auto afterDocument = [this] {
        redrawBank();
        refreshBankCaptions();
        updateCaption();
        rebuildRecentMenu();
    };
    own("actNew", [this, afterDocument] {
        // With "Automatically clear bank tags" the new tags caption the tabs alone.
        m_tabsShowTagsOnly = m_session.settings.cleartag == 1;
        m_documents.newDocument();
        afterDocument();
        // The flag holds only while the new document is made and redrawn; later caption refreshes
        // go back to the normal form.
        m_tabsShowTagsOnly = false;
    });
    own("actOpen", [this, afterDocument] {
        m_documents.open();
        afterDocument();
    });
    own("actOpenTalmexMemFile", [this, afterDocument] {
        m_documents.openTalmex();
        afterDocument();
    });
    own("actSave", [this, afterDocument] {
        m_documents.save();
        afterDocument();
    });
    own("actSaveAs", [this, afterDocument] {
        m_documents.saveAs();
        afterDocument();
    });
    own("actExit", [this] { close(); });

    own("actUndo", [this] { undo(); });
    own("actRedo", [this] { redo(); });
    own("actCut", [this] { copyCells(true); });
    own("actCopy", [this] { copyCells(false); });
    own("actPaste", [this] { paste(); });
    own("actPasteFrequencies", [this] { pasteFrequencies(); });
    own("actCutLines", [this] {
        selectWholeRows();
        copyCells(true);
    });
    own("actCopyLines", [this] {
        selectWholeRows();
        copyCells(false);
    });
    own("actPasteLines", [this] {
        selectWholeRows();
        paste();
    });
    own("actSelectAll", [this] { selectWholeBank(); });
    // Adding DummyBank is one step back modulo the DummyBank + 1 banks. From bank 3 this gives 2,
    // and from bank 0 it gives (0 + DummyBank) % (DummyBank + 1) = DummyBank, so it wraps to the
    // last bank.
    own("actPreviousBank", [this] { setCurrentBank((m_session.currentBank + DummyBank) % (DummyBank + 1)); });
    // From DummyBank, (DummyBank + 1) % (DummyBank + 1) = 0, so the next bank wraps to the first.
    own("actNextBank", [this] { setCurrentBank((m_session.currentBank + 1) % (DummyBank + 1)); });
    own("actClearCurrentBank", [this] { clearCurrentBank(); });
    own("actShowBankEmptyStatus", [this] { showBankEmptyStatus(); });
    own("actToolbar", [this](bool on) { toggleToolbars(on); });
    // Each of the bank actions 0 through DummyBank switches to its own bank; b is captured by
    // value so each lambda keeps its index.
    for (int b = 0; b <= DummyBank; ++b) {
        QAction *a = m_bankActions[b];
        m_claimed.insert(a);
        connect(a, &QAction::triggered, this, [this, b] { setCurrentBank(b); });
    }
    own("actSetupDefaultData", [this] { editDefaultData(); });
    own("actContents", [this] { openHelp(QStringLiteral("index.html")); });
    own("actSearchForHelpOn", [this] { openHelp(QStringLiteral("keywords.html")); });
    own("actReadUserManual", [this] { readUserManual(); });
    own("actKeyboardShortcuts", [this] { showKeyboardShortcuts(); });
    rebuildRecentMenu();
    own("actAbout", [this] { showAbout(); });
}

void MainWindow::copyCells(bool cut)
{
    // Taken before anything changes, so undo after a cut restores the cells that are about to be
    // cleared.
    saveUndo();
    const QString text = m_editor.copyText();
    // An empty copy leaves the clipboard as it was rather than wiping it.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    if (cut) {
        m_editor.clearSelectedCells();
        // A cut writes the cleared grid cells back into the image.
        commitGrid();
    }
    markModified();
    m_strip->follow();
}

void MainWindow::selectWholeRows()
{
    // Keeps the selected rows but widens the columns from 1 to m_texts.dataColumnCount(), so the
    // Lines commands act on whole rows.
    GridSelection s = m_grid->gridSelection();
    s.anchorColumn = 1;
    s.endColumn = m_texts.dataColumnCount();
    m_grid->setGridSelection(s);
}

void MainWindow::paste()
{
    saveUndo();
    // The clipboard text is applied at the grid selection; commitGrid then writes the result into
    // the image.
    m_editor.pasteText(QGuiApplication::clipboard()->text());
    commitGrid();
    markModified();
    m_strip->follow();
}

void MainWindow::pasteFrequencies()
{
    saveUndo();
    // The count reports what the paste wrote; its message is empty when there is nothing to
    // report, and then no box is shown.
    const FrequencyWriteCount n = m_editor.pasteFrequencies(QGuiApplication::clipboard()->text());
    commitGrid();
    markModified();
    m_strip->follow();
    const QString said = n.message();
    if (!said.isEmpty())
        m_session.prompter->message(said, QStringLiteral("Paste Frequencies"), Prompter::Icon::Information);
}

// A frequency from an import goes in as if typed into the Frequency cell.
void MainWindow::enterFrequency(MemoryImage &image, int bank, int channel, const QString &value)
{
    // Surrounding blanks are dropped and a comma becomes the decimal point, so " 145,500" is
    // normalised as "145.500".
    QString text = value.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // A band plan from the settings and image is used only for banks 0 to DummyBank; any other
    // bank gets a default BandPlan.
    const BandPlan plan = bank >= 0 && bank <= DummyBank ? entryBandPlan(m_session.settings.bandplan, image)
                                                         : BandPlan();
    const FrequencyEntry e = normaliseFrequency(text, m_session.settings, plan, EntrySource::Cell);
    const int family = m_session.settings.family();
    // The frequency is always written. Mode and step are written only when the entry produced text
    // for them, turned into the stored code for the settings' radio family.
    image.at(bank, channel, Frequency) = e.frequency;
    if (!e.modeText.isEmpty())
        image.at(bank, channel, Mode) = codeFromDisplay(Mode, e.modeText, family);
    if (!e.stepText.isEmpty())
        image.at(bank, channel, Step) = codeFromDisplay(Step, e.stepText, family);
}

void MainWindow::clearCurrentBank()
{
    const auto answer = m_session.prompter->ask(QStringLiteral(" "),
                                                QStringLiteral("This will clear the current bank.") + CrLf +
                                                    QStringLiteral("Are you sure?"),
                                                Prompter::Yes | Prompter::No, Prompter::Icon::Question);
    // Any answer but Yes, including closing the box, leaves the bank untouched and takes no undo
    // step.
    if (answer != Prompter::Yes)
        return;
    saveUndo();
    const int bank = m_session.currentBank;
    MemoryImage &image = m_session.image;
    // Covers channels 1 to ChannelsPerBank. Frequency is set after the field loop, so it ends as
    // "Empty" even if that loop's range includes it.
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        for (int f = Tag; f < FieldCount; ++f)
            image.at(bank, c, f) = QStringLiteral(" ");
        image.at(bank, c, Frequency) = QStringLiteral("Empty");
        // The comments table is indexed channel first, then bank, which is the reverse of
        // image.at.
        image.comments[c][bank] = QStringLiteral(" ");
    }
    // The search ranges belong to no channel bank: clearing one bank leaves them alone.
    // The image no longer matches the file: other banks may hold unsaved edits too, so the
    // document stays (or becomes) modified rather than being marked clean.
    markModified();
    // The grid still shows the old cells until it is redrawn from the cleared image.
    redrawBank();
}

void MainWindow::showBankEmptyStatus()
{
    // Committed first so that cells just edited in the grid are counted in the summary. The strip
    // text goes to the status label, and the message lines go to a box.
    commitGrid();
    const BankEmptyStatus s = bankEmptyStatus(m_session.image);
    m_bankStatus->setText(s.strip);
    m_session.prompter->message(s.messageLines.join(CrLf));
}

void MainWindow::showKeyboardShortcuts()
{
    // F and N appear twice because, as the first two lines say, a key's meaning depends on the
    // active column.
    const QStringList lines{
        QStringLiteral("You can use these keyboard shortcuts,"),
        QStringLiteral("depending on which column is active:"),
        QStringLiteral("A = AM "),
        QStringLiteral("F = FM "),
        QStringLiteral("M = FM "),
        QStringLiteral("N = NFM "),
        QStringLiteral("W = WFM "),
        QStringLiteral("CTRL + D = shift channel down "),
        QStringLiteral("CTRL + U = shift channel up "),
        QStringLiteral("0 = Off "),
        QStringLiteral("F = Off "),
        QStringLiteral("1 = On "),
        QStringLiteral("N = On "),
        QStringLiteral("Space = toggle data"),
        QStringLiteral("Space = scroll list up"),
        QStringLiteral("Shift-Space = scroll list down"),
        QStringLiteral("L = toggle CTCSS/DCS lockout on/off"),
    };
    m_session.prompter->message(lines.join(CrLf));
}

void MainWindow::showAbout()
{
    // The version comes from the KORVEL_VERSION macro of korvel/version.h.
    m_session.prompter->message(
        QStringLiteral("Korvel") + CrLf + QStringLiteral("for Uniden BC2xxD/7xxD/ UBC3300") + CrLf +
            QStringLiteral("Version ") + QStringLiteral(KORVEL_VERSION) + CrLf + QStringLiteral("Vandrel"),
        QStringLiteral("About Korvel"), Prompter::Icon::Information);
}

// The help comes as HTML pages shipped with the program and opens in the desktop's browser;
// it takes the place of the WinHelp file (korvel.hlp) the Windows program opened at its
// contents and keyword-search pages.
void MainWindow::openHelp(const QString &page)
{
    // Search order: the session's help folder, then help beside the executable, then
    // ../share/korvel/help, then share/help in up to four parent folders. The first folder holding
    // the page wins.
    QStringList folders{m_session.paths.file(QStringLiteral("help"))};
    const QString appDir = QCoreApplication::applicationDirPath();
    folders << appDir + QStringLiteral("/help") << appDir + QStringLiteral("/../share/korvel/help");
    // In a build tree the pages sit in share/help of the source folder above the build folder.
    QDir up(appDir);
    // cdUp fails at the filesystem root, which ends the loop before four steps.
    for (int i = 0; i < 4 && up.cdUp(); ++i)
        folders << up.filePath(QStringLiteral("share/help"));
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(page);
        if (QFileInfo::exists(path)) {
            const QString absolute = QFileInfo(path).absoluteFilePath();
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
                m_session.prompter->message(QStringLiteral("The help could not be opened: no web browser is set up "
                                                           "on this desktop.") +
                                                CrLf + QStringLiteral("Open this file in a browser: ") + absolute,
                                            QStringLiteral("Help"), Prompter::Icon::Warning);
            // Once the page exists, the search stops even if the browser could not be started, so
            // later folders are not tried.
            return;
        }
    }
    // The not-found message names the session's help folder, the first one searched.
    m_session.prompter->message(QStringLiteral("The help pages were not found. They belong in: ") +
                                    QDir(folders.constFirst()).filePath(page),
                                QStringLiteral("Help"), Prompter::Icon::Warning);
}

void MainWindow::rebuildRecentMenu()
{
    // The menu is rebuilt whole each time, so old entries and their connections go with the
    // cleared actions.
    m_recentMenu->clear();
    const QStringList files = m_session.recentFiles();
    int n = 0;
    for (const QString &path : files) {
        ++n;
        // Entries are numbered from 1 with an accelerator, e.g. "&3 name.ext" for the third file;
        // the tooltip and data hold the full path.
        QAction *a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(n).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        a->setData(path);
        // The path is captured by value, so each entry opens its own file even after the list
        // changes.
        connect(a, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void MainWindow::openRecent(QString path)
{
    // A file moved or deleted since: say so and take it off the list; the document stays.
    if (!QFileInfo(path).isFile()) {
        // The path is dropped and the menu rebuilt before the message, so the stale entry is
        // already gone when the user reads it.
        m_session.forgetRecentFile(path);
        rebuildRecentMenu();
        m_session.prompter->message(QStringLiteral("The file %1 no longer exists.").arg(QDir::toNativeSeparators(path)) +
                                        QLatin1Char('\n') +
                                        QStringLiteral("It was taken off the recent files list."),
                                    QStringLiteral("Recent Files"), Prompter::Icon::Warning);
        return;
    }
    // Committed first so that a cell still being typed is in the image before confirmClear asks
    // about the current document; refusing there opens nothing.
    commitGrid();
    if (!m_documents.confirmClear())
        return;
    m_session.rememberFolder(path);
    m_documents.openPath(path);
    redrawBank();
    refreshBankCaptions();
    updateCaption();
    rebuildRecentMenu();
    // Unlike the File menu commands, which go through afterDocument, this also brings the undo
    // actions up to date.
    refreshUndoActions();
}

void MainWindow::readUserManual()
{
    // The manual opens in the desktop's viewer; without a manual or a viewer the user is told
    // where it belongs, as the help pages do.
    const QString path = QFileInfo(m_session.paths.file(QStringLiteral("Manual/korvel.pdf"))).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        m_session.prompter->message(QStringLiteral("The user manual was not found. It belongs in: ") + path,
                                    QStringLiteral("Read User Manual"), Prompter::Icon::Warning);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_session.prompter->message(QStringLiteral("The user manual could not be opened: no PDF viewer is set up "
                                                   "on this desktop.") +
                                        CrLf + QStringLiteral("Open this file in a viewer: ") + path,
                                    QStringLiteral("Read User Manual"), Prompter::Icon::Warning);
}

void MainWindow::editDefaultData()
{
    // The dialog receives the session settings and the current family; its result is not checked.
    DefaultDataDialog dialog(m_session.settings, m_session.settings.family(), this);
    dialog.exec();
}

void MainWindow::toggleToolbars(bool on)
{
    // Stored as 1 or 0. Both toolbars show or hide together, and the action's check mark is set so
    // a call from elsewhere keeps the menu in step.
    m_session.settings.toolbar = on ? 1 : 0;
    m_toolbar1->setVisible(on);
    m_toolbar2->setVisible(on);
    action(QStringLiteral("actToolbar"))->setChecked(on);
}

} // namespace korvel
