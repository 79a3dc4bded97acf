/*
 * A modal dialog that turns the selected list row into a PrintChoice and builds its pages from the
 * session's image, with today's date in the system short format. The pages go to the kept
 * QPrinter, a preview or a PDF file. The printer object lives as long as the dialog, so settings
 * made in Setup Printer carry over to Print and Preview. Print closes the dialog whatever printNow
 * returns, while Save as PDF closes it only on success. Failures are shown only when the session
 * has a prompter.
 */
#include "printdialog.h"

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace korvel {

PrintDialog::PrintDialog(Session &session, int currentBank, QWidget *parent)
    : QDialog(parent), m_session(session), m_currentBank(currentBank),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("printie"));
    setWindowTitle(QStringLiteral("Let's Print..."));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select an item to print:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("choices"));
    m_list->addItems(printChoiceTexts());
    layout->addWidget(m_list);
    // Active Bank is preselected; the list must be filled before a row can be set.
    setChoice(PrintChoice::ActiveBank);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Off, so a focused button does not take over Enter from Print, the one default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *setup = button(QStringLiteral("Setup Printer"), QStringLiteral("setupPrinter"));
    QPushButton *preview = button(QStringLiteral("Print Preview"), QStringLiteral("printPreview"));
    QPushButton *pdf = button(QStringLiteral("Save as PDF..."), QStringLiteral("saveAsPdf"));
    QPushButton *print = button(QStringLiteral("Print"), QStringLiteral("print"));
    QPushButton *cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancel"));
    print->setDefault(true);
    layout->addLayout(buttons);

    connect(setup, &QPushButton::clicked, this, &PrintDialog::setupPrinter);
    connect(preview, &QPushButton::clicked, this, &PrintDialog::preview);
    connect(pdf, &QPushButton::clicked, this, [this] {
        if (saveAsPdf())
            accept();
    });
    connect(print, &QPushButton::clicked, this, [this] {
        printNow();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a choice prints it and closes the dialog, like the Print button.
    connect(m_list, &QListWidget::itemDoubleClicked, print, &QPushButton::click);

    // Centred on the screen.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

PrintDialog::~PrintDialog() = default;

PrintChoice PrintDialog::choice() const
{
    // With no current row (-1), row 0 is used, which is the first choice.
    return PrintChoice(std::max(0, m_list->currentRow()));
}

void PrintDialog::setChoice(PrintChoice choice)
{
    m_list->setCurrentRow(int(choice));
}

QList<PrintPage> PrintDialog::pages() const
{
    // The date is read each time pages are built.
    const ListingSource source{m_session.image, m_session.doc.name,
                               QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
                               m_currentBank};
    return buildListing(choice(), source);
}

void PrintDialog::showFailure(const QString &message)
{
    if (m_session.prompter)
        m_session.prompter->ask(QStringLiteral("Korvel"), message, Prompter::Ok, Prompter::Icon::Critical);
}

void PrintDialog::setupPrinter()
{
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Setup Printer"));
    dialog.exec();
}

bool PrintDialog::printNow()
{
    // Without any printer Qt quietly turns the printer into PDF output with no file to write:
    // only a PDF file the user set up counts as somewhere to print to.
    const bool toFile = m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty();
    // When set, m_printerNames replaces the system's list of installed printers.
    const QStringList printers = m_printerNames ? m_printerNames() : QPrinterInfo::availablePrinterNames();
    if (!toFile && printers.isEmpty()) {
        showFailure(printFailureMessage(QStringLiteral("Problem in printerroutine #1"), 482,
                                        QStringLiteral("No printer is installed. Use \"Save as PDF...\" "
                                                       "or choose a printer with \"Setup Printer\".")));
        return false;
    }
    // The job is named after the document's file name, without its folder.
    m_printer->setDocName(QFileInfo(m_session.doc.name).fileName());
    QString error;
    if (!renderListing(m_printer.get(), pages(), m_font, &error)) {
        showFailure(error);
        return false;
    }
    return true;
}

void PrintDialog::preview()
{
    QPrintPreviewDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // Built once before the dialog opens; every paintRequested repaint renders this same list.
    // Capturing it by reference holds because exec() returns before listing goes out of scope.
    const QList<PrintPage> listing = pages();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &listing](QPrinter *printer) {
        QString error;
        if (!renderListing(printer, listing, m_font, &error))
            showFailure(error);
    });
    dialog.exec();
}

bool PrintDialog::saveAsPdf()
{
    // Without a file chooser no path can be asked for, so nothing is saved and no message is
    // shown.
    if (!m_session.files)
        return false;
    // Beside the open MEM file and named after it.
    const QString path = m_session.files->saveFile(QStringLiteral("Save as PDF"), m_session.documentFolder(),
                                                   QStringLiteral("PDF Files|*.pdf|All Files|*.*"),
                                                   m_session.documentFileName(QStringLiteral("pdf"), QStringLiteral("listing")));
    // An empty path ends without saving or a message.
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeListingPdf(path, QFileInfo(m_session.doc.name).fileName(), pages(), m_font, &error)) {
        showFailure(error);
        return false;
    }
    return true;
}

} // namespace korvel
