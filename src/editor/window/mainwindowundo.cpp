// Multi-level undo and redo of the main window: every user command that changes the memory
// image becomes one step of the session's UndoHistory, named after the command.

#include "mainwindow.h"

#include "editor/table/editorstrip.h"
#include "editor/table/memorygrid.h"

#include "core/prompter.h"
#include "core/session.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

namespace korvel {

namespace {
const QString TypingName = QStringLiteral("Typing");
}

// "&Clear Selected Lines          Shift Del" -> "Clear Selected Lines"; "&Find..." -> "Find".
QString MainWindow::commandName(const QString &caption)
{
    QString name = caption;
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const qsizetype gap = name.indexOf(QLatin1String("  "));
    if (gap > 0)
        name.truncate(gap);
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.trimmed();
}

// Before a command: what changed since the last step (a command that has just run, a window
// of its own) becomes its step; then the grid is committed. A cell still being typed into is a
// step of its own; otherwise the commit only writes the grid's form of what the image already
// holds (empty cells, "Empty" frequencies), which is no user's change.
static void settleBeforeCommand(Session &session, TableEditor &editor, const QString &pending,
                                const std::function<void()> &commit)
{
    session.undo.settle(session.image, pending.isEmpty() ? TypingName : pending);
    const bool typing = editor.isTyping();
    commit();
    if (typing)
        session.undo.settle(session.image, TypingName);
    else
        session.undo.rebase(session.image);
}

void MainWindow::beginCommand(QAction *action)
{
    const QString name = action->objectName();
    if (name == QLatin1String("actUndo") || name == QLatin1String("actRedo"))
        return;
    settleBeforeCommand(m_session, m_editor, m_commandName, [this] { commitGrid(); });
    const QString own = action->property("undoName").toString();
    m_commandName = own.isEmpty() ? commandName(action->text()) : own;
    m_commandRunning = true;
    scheduleEndCommand();
}

void MainWindow::scheduleEndCommand()
{
    if (m_endScheduled)
        return;
    m_endScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_endScheduled = false;
        endCommand();
    });
}

void MainWindow::endCommand()
{
    // A modal dialog of the command still runs (its event loop delivered the timer): the
    // command ends when it has closed.
    if (QApplication::activeModalWidget()) {
        m_endScheduled = true;
        QTimer::singleShot(50, this, [this] {
            m_endScheduled = false;
            endCommand();
        });
        return;
    }
    // No grid commit here: a dialog that has just closed may have changed the image while the
    // grid still shows the old bank until its command redraws. Commands that write into the
    // grid commit it themselves.
    const bool stepTaken =
        m_session.undo.settle(m_session.image, m_commandName.isEmpty() ? TypingName : m_commandName);
    m_commandRunning = false;
    // Changes the command makes after this point still carry its name.
    if (stepTaken)
        m_commandName = TypingName;
    refreshUndoActions();
}

void MainWindow::gridEdited()
{
    // A cell being typed into becomes a step when Enter (or leaving it) ends the typing.
    if (m_commandRunning || m_editor.isTyping())
        return;
    m_session.undo.settle(m_session.image, m_commandName.isEmpty() ? TypingName : m_commandName);
    commitGrid();
    m_session.undo.settle(m_session.image, TypingName);
    m_commandName = TypingName;
    refreshUndoActions();
}

void MainWindow::saveUndo()
{
    if (m_commandRunning) {
        commitGrid();
        return;
    }
    // Not from a menu, toolbar or key: a bank switch, or a window that works on its own
    // (the import browser, the panel). Its changes get that window's title.
    settleBeforeCommand(m_session, m_editor, m_commandName, [this] { commitGrid(); });
    QWidget *active = QApplication::activeWindow();
    m_commandName = active && active != this && !active->windowTitle().isEmpty()
                        ? commandName(active->windowTitle())
                        : QStringLiteral("Edit");
    scheduleEndCommand();
}

void MainWindow::beginStep(const QString &name)
{
    saveUndo();
    // Inside a command of the window's own menus the command's name stays.
    if (!m_commandRunning)
        m_commandName = name;
}

void MainWindow::undo()
{
    stepHistory(false);
}

void MainWindow::redo()
{
    stepHistory(true);
}

void MainWindow::stepHistory(bool forward)
{
    settleBeforeCommand(m_session, m_editor, m_commandName, [this] { commitGrid(); });
    const bool moved = forward ? m_session.undo.redo(m_session.image) : m_session.undo.undo(m_session.image);
    if (!moved) {
        m_session.prompter->beep();
        refreshUndoActions();
        return;
    }
    m_session.markModified();
    redrawBank();
    refreshBankCaptions();
    commitGrid();
    m_session.undo.rebase(m_session.image);
    refreshUndoActions();
}

void MainWindow::refreshUndoActions()
{
    QAction *u = action(QStringLiteral("actUndo"));
    QAction *r = action(QStringLiteral("actRedo"));
    if (!u || !r)
        return;
    const UndoHistory &h = m_session.undo;
    u->setEnabled(h.canUndo());
    u->setText(h.canUndo() ? QStringLiteral("&Undo ") + h.undoName() : QStringLiteral("&Undo"));
    r->setEnabled(h.canRedo());
    r->setText(h.canRedo() ? QStringLiteral("&Redo ") + h.redoName() : QStringLiteral("&Redo"));
    refreshToolTip(u);
    refreshToolTip(r);
}

} // namespace korvel
