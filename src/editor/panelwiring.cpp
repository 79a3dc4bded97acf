/*
 * Serves the virtual control panel action through one PanelWiring object owned by the main window.
 * open() either brings the existing PanelWindow to the front or builds a new one after committing
 * the grid and saving an undo point. Unless settings.vcm is 1, it minimises the main window while
 * the panel runs and gives the window its earlier state back when the panel emits closed.
 */
#include "featurewiring.h"

#include "link/portfactory.h"
#include "panel/panelwindow.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace korvel {

namespace {

// Opens the virtual control panel (one at a time) and gives the main window back its state
// when the panel closes.
class PanelWiring : public QObject
{
public:
    PanelWiring(MainContext &ctx) : QObject(ctx.window), m_session(ctx.session), m_services(ctx.services), m_window(ctx.window) {}

    void open()
    {
        // With WA_DeleteOnClose, Qt deletes a closed panel, which nulls this QPointer, so a later
        // open() builds a fresh panel instead of showing a deleted one.
        if (m_panel) {
            m_panel->showNormal();
            m_panel->raise();
            m_panel->activateWindow();
            return;
        }
        m_services.commitGrid();
        m_services.saveUndo();
        auto *panel = new PanelWindow(m_session, createLinePort(m_session.settings), nullptr, m_window);
        panel->setAttribute(Qt::WA_DeleteOnClose);
        m_panel = panel;
        const bool minimise = m_session.settings.vcm != 1;
        // The state is captured before minimising so the closed handler can restore it exactly,
        // for example a maximised window comes back maximised.
        const Qt::WindowStates before = m_window ? m_window->windowState() : Qt::WindowNoState;
        QObject::connect(panel, &PanelWindow::closed, this, [this, minimise, before] {
            if (minimise && m_window)
                m_window->setWindowState(before);
        });
        panel->show();
        if (minimise && m_window)
            m_window->setWindowState(before | Qt::WindowMinimized);
        panel->start();
    }

    PanelWindow *panel() const { return m_panel; }

private:
    Session &m_session;
    EditorServices &m_services;
    QWidget *m_window;
    QPointer<PanelWindow> m_panel;
};

} // namespace

void wireVirtualControl(MainContext &ctx)
{
    auto *wiring = new PanelWiring(ctx);
    ctx.serve("actVirtualControl", [wiring] { wiring->open(); });
}

} // namespace korvel
