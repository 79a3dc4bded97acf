/*
 * Builds one check box and one value list for each default that can be applied, seeded from the
 * settings' defEnabled and defValues arrays. Nothing is written back until accept(). The widgets
 * are kept in lists indexed by default-data index, so the indices without a row stay null and are
 * skipped: PL/DPL always, and Record outside family 1.
 */
#include "defaultdatadialog.h"

#include "editor/editing/defaultdata.h"

#include "core/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

DefaultDataDialog::DefaultDataDialog(Settings &settings, int family, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("defdata"));
    setWindowTitle(QStringLiteral("Default data per channel:"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *intro =
        new QLabel(QStringLiteral("Values written into a channel when a frequency is entered:"), this);
    layout->addWidget(intro);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    struct Row
    {
        int index;
        const char *label;
    };
    // PL/DPL (index 3) has no row: its default is never applied.
    const Row rows[] = {{DefTrunk, "Trunk:"},           {DefDelay, "Delay Time:"},
                        {DefBeep, "Beep Alert:"},       {DefLockout, "Lock Out:"},
                        {DefAttenuator, "Attenuator:"}, {DefRecord, "Record Out:"}};
    // Eleven null slots leave room for every index up to 6 assigned below, and accept() walks all
    // of them, skipping the nulls.
    for (int i = 0; i < 11; ++i) {
        m_boxes << nullptr;
        m_lists << nullptr;
    }
    int line = 0;
    for (const Row &r : rows) {
        // The Record row exists only for family 1.
        if (r.index == DefRecord && family != 1)
            continue;
        auto *box = new QCheckBox(QLatin1String(r.label), this);
        box->setObjectName(QStringLiteral("enabled%1").arg(r.index));
        auto *list = new QComboBox(this);
        list->setObjectName(QStringLiteral("value%1").arg(r.index));
        list->addItems(defaultDataChoices(r.index, family));
        box->setChecked(settings.defEnabled[r.index] == 1);
        const int v = settings.defValues[r.index];
        // A stored value outside the list picks entry 1 for a positive family-0 Delay value and
        // entry 0 otherwise. For example, a family-0 delay value past the end of the list selects
        // entry 1.
        list->setCurrentIndex(
            v >= 0 && v < list->count() ? v : (family == 0 && r.index == DefDelay && v > 0 ? 1 : 0));
        grid->addWidget(box, line, 0);
        grid->addWidget(list, line, 1);
        m_boxes[r.index] = box;
        m_lists[r.index] = list;
        ++line;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void DefaultDataDialog::accept()
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (!m_boxes[i])
            continue;
        m_settings.defEnabled[i] = m_boxes[i]->isChecked() ? 1 : 0;
        // The list position itself is stored, and applyDefaultData reads it back as a position in
        // the same choice texts.
        m_settings.defValues[i] = m_lists[i]->currentIndex();
    }
    // Settings are written before the base accept() closes the dialog with Accepted.
    QDialog::accept();
}

} // namespace korvel
