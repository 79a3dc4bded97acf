/*
 * A non-modal window that deletes itself when closed and looks up a frequency for a chosen state.
 * The constructor reads the stored host and state index, fills the state list, and wires both the
 * Go button and Return in the frequency field to go(). go() builds the address and hands it to the
 * injected opener, or to the desktop browser when none was given. Closing writes the state index
 * and host back.
 */
#include "fcclookupdialog.h"

#include "core/session.h"
#include "onlinedbsettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvel {

FccLookupDialog::FccLookupDialog(const AppPaths &paths, std::function<void(const QUrl &)> openUrl, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_paths(paths)
    , m_openUrl(std::move(openUrl))
    , m_host(readFccHost(paths))
{
    setObjectName(QStringLiteral("fcclook"));
    setWindowTitle(QStringLiteral("FCC lookup"));
    // Closing destroys the window, so closeEvent is the last point at which the chosen state can
    // be saved.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new QGridLayout(this);
    m_states = new QComboBox(this);
    m_states->setObjectName(QStringLiteral("Combo1"));
    m_states->addItems(fccStates());
    // This runs after addItems, so the stored index selects from the filled list.
    m_states->setCurrentIndex(readFccState(paths));
    m_frequency = new QLineEdit(this);
    m_frequency->setObjectName(QStringLiteral("Text1"));
    auto *goButton = new QPushButton(QStringLiteral("Go"), this);
    goButton->setObjectName(QStringLiteral("Command1"));
    goButton->setDefault(true);
    grid->addWidget(new QLabel(QStringLiteral("State:"), this), 0, 0);
    grid->addWidget(m_states, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Frequency (MHz):"), this), 1, 0);
    grid->addWidget(m_frequency, 1, 1);
    grid->addWidget(goButton, 2, 1);
    connect(goButton, &QPushButton::clicked, this, &FccLookupDialog::go);
    connect(m_frequency, &QLineEdit::returnPressed, this, &FccLookupDialog::go);
}

void FccLookupDialog::go()
{
    // An empty frequency opens nothing and leaves lastUrl() unchanged.
    if (m_frequency->text().isEmpty())
        return;
    m_lastUrl = fccLookupUrl(m_host, m_states->currentText(), m_frequency->text());
    // An empty std::function tests false, which selects the desktop browser.
    if (m_openUrl)
        m_openUrl(m_lastUrl);
    else
        QDesktopServices::openUrl(m_lastUrl);
}

void FccLookupDialog::closeEvent(QCloseEvent *event)
{
    writeFccSettings(m_paths, m_states->currentIndex(), m_host);
    event->accept();
}

} // namespace korvel
