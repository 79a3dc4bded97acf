/*
 * Asks which part of the session's memory image to export as CSV, then asks for a file name and
 * writes it with writeCsvExport. Each radio button's id is its ExportChoice value, and m_choice
 * follows the buttons through idClicked or setChoice. The dialog is accepted only after a
 * successful write; a cancelled save dialog or a failed write leaves it open.
 */
#include "exportcsvdialog.h"

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

ExportCsvDialog::ExportCsvDialog(Session &session, int currentBank, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_currentBank(currentBank)
{
    setWindowTitle(QStringLiteral("Export CSV data"));
    setObjectName(QStringLiteral("expcsvd"));
    // Only the close button stays in the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto *options = new QGroupBox(QStringLiteral("Options:"), this);
    auto *optionLayout = new QVBoxLayout(options);
    m_options = new QButtonGroup(this);
    const struct
    {
        ExportChoice choice;
        const char *caption;
    } buttons[] = {
        {ExportChoice::CurrentBank, "Export Current Bank"},
        {ExportChoice::AllBanks, "Export All Memory Banks"},
        {ExportChoice::Search, "Export Search/Edge Data"},
        {ExportChoice::IdsCurrentBank, "Export Trunk Id's (current bank)"},
        {ExportChoice::IdsAllBanks, "Export Trunk Id's (all banks)"},
    };
    for (const auto &b : buttons) {
        auto *r = new QRadioButton(QString::fromLatin1(b.caption), options);
        r->setObjectName(QStringLiteral("option3d1_%1").arg(int(b.choice)));
        // Using the enum value as the id lets idClicked and setChoice map straight between buttons
        // and choices.
        m_options->addButton(r, int(b.choice));
        optionLayout->addWidget(r);
    }
    // Checks the button with id 0. setChecked emits no idClicked, so this line does not change
    // m_choice.
    m_options->button(0)->setChecked(true);
    connect(m_options, &QButtonGroup::idClicked, this, [this](int id) { m_choice = ExportChoice(id); });

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *buttonBox = new QGroupBox(this);
    auto *buttonLayout = new QHBoxLayout(buttonBox);
    buttonLayout->addWidget(ok);
    buttonLayout->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(buttonBox);
    // Fixes the dialog at its layout's preferred size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &ExportCsvDialog::runExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ExportCsvDialog::setChoice(ExportChoice choice)
{
    // A choice with no button is ignored.
    if (QAbstractButton *b = m_options->button(int(choice))) {
        b->setChecked(true);
        m_choice = choice;
    }
}

void ExportCsvDialog::runExport()
{
    // With no file chooser, Ok does nothing and the dialog stays open.
    if (!m_session.files)
        return;
    // The platform's save dialog asks before replacing an existing file.
    // It starts beside the open MEM file, named after it.
    const QString name = m_session.files->saveFile(QStringLiteral("Export CSV data"), m_session.documentFolder(),
                                                   QStringLiteral("Comma Separated Files (*.csv)|*.csv"),
                                                   m_session.documentFileName(QStringLiteral("csv"), QStringLiteral("export")));
    if (name.isEmpty())
        return;
    // m_currentBank is the bank given when the dialog was built.
    const CsvExportResult r = writeCsvExport(m_session.image, m_choice, m_currentBank, name);
    // On failure the dialog stays open, so another name or option can be tried.
    if (!r.ok) {
        if (m_session.prompter)
            m_session.prompter->message(r.message);
        return;
    }
    accept();
}

} // namespace korvel
