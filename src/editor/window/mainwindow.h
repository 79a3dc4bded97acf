#pragma once
// The main window: menus, toolbars, bank tabs, the memory table with its editor strip, the
// status bar. It serves the EditorServices of every dialog and hands its actions to the
// feature modules (featurewiring.h). Operations live in their own files; this class wires.

#include "editor/table/memorytablemodel.h"
#include "editor/table/tableeditor.h"

#include "core/documentcommands.h"
#include "core/editorservices.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QTabBar;
class QToolBar;

namespace korvel {

class Session;
class MemoryGrid;
class EditorStrip;

class MainWindow : public QMainWindow, public EditorServices
{
    Q_OBJECT
public:
    explicit MainWindow(Session &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The action of that objectName (every menu and toolbar entry has one); null when unknown.
    QAction *action(const QString &objectName) const;
    QList<QAction *> allActions() const { return m_actions.values(); }
    // The actions no feature serves; they answer with a placeholder message.
    QList<QAction *> unclaimedActions() const
    {
        QList<QAction *> out;
        for (QAction *a : m_actions)
            if (!m_claimed.contains(a))
                out << a;
        return out;
    }
    MemoryGrid *grid() const { return m_grid; }
    EditorStrip *strip() const { return m_strip; }
    TableEditor &tableEditor() { return m_editor; }
    QTabBar *bankTabs() const { return m_tabs; }
    QMenu *scannerMenu() const { return m_scannerMenu; }
    QMenu *gridPopupMenu() const { return m_popup; }
    QLabel *bankStatusPanel() const { return m_bankStatus; }
    DocumentCommands &documents() { return m_documents; }

    // Start-up after the window exists: placement from window.dat, column widths, captions.
    void applyStartupLayout();
    // The re-open timer of start-up (200 ms) and the panel timer (750 ms). A file named on
    // the command line takes the place of the last file (reopenLastFile false).
    void startStartupTimers(bool reopenLastFile = true);
    // The shut-down sequence; false when the user cancelled.
    bool shutDown();

    // EditorServices
    void commitGrid() override;
    void redrawBank() override;
    void saveUndo() override;
    void beginStep(const QString &name) override;
    void markModified() override;
    int currentBank() const override;
    void setCurrentBank(int bank) override;
    GridSelection selection() const override;
    void setSelection(const GridSelection &selection) override;
    void setProgress(int percent) override;
    void refreshBankCaptions() override;
    void refreshModelCaption() override;
    void showFirstFrequencyInTextBox() override;
    void enterFrequency(MemoryImage &image, int bank, int channel, const QString &value) override;

    // Column widths of the grid in twips (for the column-width file).
    QList<int> columnWidthsTwips() const;
    void applyColumnWidthsTwips(const QList<int> &twips);
    void applyDefaultColumnWidths();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // mainwindowactions.cpp
    void createActions();
    void createToolbars();
    void createGridPopupMenu();
    QAction *addMenuAction(QMenu *menu, const QString &name, const QString &caption,
                           const QKeySequence &shortcut = {});

    // mainwindowcommands.cpp: the commands of the memory table itself
    void connectOwnCommands();
    void wireFeatures();
    void placeholder();
    void copyCells(bool cut);
    void selectWholeRows();
    void paste();
    void pasteFrequencies();
    void undo();
    void redo();
    // One step back (forward = false) or forward through the undo history.
    void stepHistory(bool forward);
    void clearCurrentBank();
    void selectWholeBank(); // rows 1..100, every data column
    void showBankEmptyStatus();
    void showKeyboardShortcuts();
    void showAbout();
    void openHelp(const QString &page);
    void readUserManual();
    void editDefaultData();
    void toggleToolbars(bool on);

    void cellChanged();
    void rebuildGridForFamily();
    void updateCaption();

    // Undo steps (mainwindowundo.cpp). A menu, toolbar or key command begins a step named by
    // its action; when the command has run (after any modal dialog it opened has closed) the
    // changed image becomes one undo step. Edits typed into the grid are steps of their own.
    void beginCommand(QAction *action);
    void scheduleEndCommand();
    void endCommand();
    void gridEdited();
    void refreshUndoActions();
    static QString commandName(const QString &caption);
    static void refreshToolTip(QAction *action);
    void rebuildRecentMenu();
    void openRecent(QString path); // a copy: the menu rebuilt here deletes the caller's action

    Session &m_session;
    BankTexts m_texts; // the cells of the shown bank; m_model shows them, m_editor edits them
    MemoryTableModel m_model;
    TableEditor m_editor;
    DocumentCommands m_documents;
    MemoryGrid *m_grid = nullptr;
    EditorStrip *m_strip = nullptr;
    QTabBar *m_tabs = nullptr;
    QMenu *m_scannerMenu = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_recentMenu = nullptr;
    bool m_tabsShowTagsOnly = false; // after File > New with "Automatically clear bank tags"
    QToolBar *m_toolbar1 = nullptr;
    QToolBar *m_toolbar2 = nullptr;
    QActionGroup *m_bankGroup = nullptr;
    QList<QAction *> m_bankActions;
    QHash<QString, QAction *> m_actions;
    QSet<QAction *> m_claimed;
    QLabel *m_modelPanel = nullptr;
    QLabel *m_bankStatus = nullptr;
    QLabel *m_documentPanel = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer m_backupTimer;
    QTimer m_lastFileTimer;
    QTimer m_panelTimer;
    int m_backupMinutes = 0;
    bool m_settingUp = true;
    bool m_closing = false;
    QList<std::function<void(int, int)>> m_cellListeners;
    QString m_commandName;        // the name the changes since the last step will get
    bool m_commandRunning = false;
    bool m_endScheduled = false;
};

} // namespace korvel
