/*
 * Shows the plan's column-to-field lines from MapperImport::describe with the row count, then lets
 * the user pick a target bank and a starting channel; the caller reads bank() and firstChannel()
 * once the dialog is accepted. The bank combo lists the numbered banks and then "D", so a combo
 * index is used directly as the bank number.
 */
#include "importintobankdialog.h"

#include "core/memoryimage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

ImportIntoBankDialog::ImportIntoBankDialog(const MapperImport &plan, int rowCount, int bank, int firstChannel,
                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("importIntoBank"));
    setWindowTitle(QStringLiteral("Import Into Bank"));
    auto *layout = new QVBoxLayout(this);

    QString mapped = QStringLiteral("%1 rows with a frequency. Each goes into one channel:").arg(rowCount);
    for (const QString &line : plan.describe())
        mapped += QStringLiteral("\n    ") + line;
    mapped += QStringLiteral("\nColumns without one of these captions are not imported; right-click a caption to "
                             "choose another. Frequencies outside 25-1300 MHz are skipped.");
    auto *what = new QLabel(mapped, this);
    what->setObjectName(QStringLiteral("mapping"));
    what->setTextInteractionFlags(Qt::TextSelectableByMouse);
    what->setWordWrap(true);
    what->setMinimumWidth(420);
    layout->addWidget(what);

    auto *form = new QFormLayout;
    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("bank"));
    // Index 0 shows "1" and each numbered bank's item text is one more than its index; "D" comes
    // last, so bank() needs no conversion.
    for (int b = 1; b <= ScannerBanks; ++b)
        m_bank->addItem(QString::number(b));
    m_bank->addItem(QStringLiteral("D"));
    // Clamps the bank passed in, so -1 selects the first item and a number past DummyBank selects
    // index DummyBank.
    m_bank->setCurrentIndex(qBound(0, bank, int(DummyBank)));
    m_start = new QSpinBox(this);
    m_start->setObjectName(QStringLiteral("startChannel"));
    m_start->setRange(1, ChannelsPerBank);
    // Clamps the starting channel the same way, e.g. 0 shows as 1 and 150 shows as
    // ChannelsPerBank.
    m_start->setValue(qBound(1, firstChannel, int(ChannelsPerBank)));
    form->addRow(QStringLiteral("Bank:"), m_bank);
    form->addRow(QStringLiteral("Starting at channel:"), m_start);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Import"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("import"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The index is the bank number: index 0 is the bank shown as "1", and the last index is "D".
int ImportIntoBankDialog::bank() const { return m_bank->currentIndex(); }

int ImportIntoBankDialog::firstChannel() const { return m_start->value(); }

} // namespace korvel
