/*
 * Builds the instruction window: a bold heading, four fixed text lines and two buttons. "Press To
 * Import" creates an Advanced Data Import on the stack, harvests the clipboard into it, announces
 * it through importDialogOpened and runs it with exec, so the dialog exists only until exec
 * returns.
 */
#include "webcatcherwindow.h"

#include "advancedimportdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

WebCatcherWindow::WebCatcherWindow(Session &session, EditorServices *services, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_services(services)
{
    setObjectName(QStringLiteral("info2"));
    setWindowTitle(QStringLiteral("Web Frequency Catcher"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Sitegrab Info:"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    for (const char *line : {"Read frequency data directly from any website.",
                             "1: Use your browser to locate a website that shows frequencies.",
                             "2: In your browser type CTRL A.", "3: In your browser type CTRL C."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    auto *import = new QPushButton(QStringLiteral("Press To Import"), this);
    import->setObjectName(QStringLiteral("pressToImport"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(import, &QPushButton::clicked, this, &WebCatcherWindow::pressToImport);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void WebCatcherWindow::pressToImport()
{
    AdvancedImportDialog dialog(m_session, m_services, this);
    dialog.importFromClipboard();
    // Emitted after the harvest and before exec, so a receiver sees the dialog already filled and
    // can act on it while its event loop runs; the pointer is invalid once pressToImport returns.
    emit importDialogOpened(&dialog);
    dialog.exec();
}

} // namespace korvel
