#include "featurewiring.h"

#include "link/port/portfactory.h"
#include "panel/panelwindow.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace korvel {

namespace {

// Opens the virtual control panel (one at a time) and gives the main window back its state
// when the panel closes.
//
// The panel is a top-level window of its own, not a child of the main window: a child is
// transient for its owner, and window managers that minimise transients with their owner hide
// the panel the moment the main window minimises for it. It does not keep the program running
// on its own (the main window's close ends the program) and goes with the main window.
class PanelWiring : public QObject
{
public:
    PanelWiring(MainContext &ctx) : QObject(ctx.window), m_session(ctx.session), m_services(ctx.services), m_window(ctx.window) {}
    ~PanelWiring() override
    {
        if (m_panel) {
            QObject::disconnect(m_panel, nullptr, this, nullptr);
            delete m_panel.data();
        }
    }

    void open()
    {
        if (m_panel) {
            m_panel->showNormal();
            m_panel->raise();
            m_panel->activateWindow();
            return;
        }
        m_services.commitGrid();
        m_services.saveUndo();
        auto *panel = new PanelWindow(m_session, createLinePort(m_session.settings), nullptr, nullptr);
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setAttribute(Qt::WA_QuitOnClose, false);
        m_panel = panel;
        const bool minimise = m_session.settings.vcm != 1;
        const Qt::WindowStates before = m_window ? m_window->windowState() : Qt::WindowNoState;
        QObject::connect(panel, &PanelWindow::closed, this, [this, minimise, before] {
            if (minimise && m_window) {
                m_window->setWindowState(before);
                if (!(before & Qt::WindowMinimized)) {
                    m_window->raise();
                    m_window->activateWindow();
                }
            }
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
