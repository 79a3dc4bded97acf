/*
 * Builds a copy/move/swap dialog over the session's memory image in one of two fixed modes.
 * Channel mode adds a current-bank/all-banks scope, and bank mode adds three data-kind checkboxes
 * and a tag option. Both combo boxes always hold the same entry list from fillLists, so a combo
 * index is an index into that list. Any user change of entry or operation marks the choice pending
 * and enables Apply. apply decodes the two indices for the mode, calls CopyMoveSwap, records that
 * something was applied, refills the lists from the changed image and restores both selections.
 */
#include "editmenudialog.h"

#include "core/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

EditMenuDialog::EditMenuDialog(Session &session, Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_mode(mode)
{
    // The mode never changes, so the scope radios are created only in channel mode and the data
    // and tag checkboxes only in bank mode; the others stay null, and each later branch touches
    // only the widgets of its own mode.
    const bool banks = mode == Mode::Banks;
    setWindowTitle(banks ? QStringLiteral("Edit Memory Banks") : QStringLiteral("Edit Memory Data"));
    setObjectName(QStringLiteral("editmenu"));

    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("target"));
    for (QComboBox *c : {m_source, m_target}) {
        c->setMinimumContentsLength(34);
        c->setMaxVisibleItems(20);
        // activated fires only on a user choice, not on the setCurrentIndex calls in fillLists or
        // apply, so refilling the lists never marks a pending change by itself.
        connect(c, &QComboBox::activated, this, &EditMenuDialog::setPending);
    }
    auto *sourceLabel = new QLabel(banks ? QStringLiteral("&Load Bank:") : QStringLiteral("From"), this);
    auto *targetLabel = new QLabel(banks ? QStringLiteral("&Save Bank:") : QStringLiteral("To"), this);
    // The buddies let the & mnemonics of the bank-mode labels move focus to the combos; the
    // channel-mode texts have no & and so no shortcut.
    sourceLabel->setBuddy(m_source);
    targetLabel->setBuddy(m_target);

    auto *lists = new QGridLayout;
    lists->addWidget(sourceLabel, 0, 0);
    lists->addWidget(m_source, 0, 1);
    lists->addWidget(targetLabel, 1, 0);
    lists->addWidget(m_target, 1, 1);

    auto *opBox = new QGroupBox(this);
    auto *opLayout = new QHBoxLayout(opBox);
    const char *opNames[3] = {"opCopy", "opMove", "opSwap"};
    const QString opTexts[3] = {QStringLiteral("Copy"), QStringLiteral("Move"), QStringLiteral("Swap")};
    // The group keeps the three radios exclusive; apply tests them by array index, so the order
    // Copy, Move, Swap must stay as it is.
    auto *opGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_ops[i] = new QRadioButton(opTexts[i], opBox);
        m_ops[i]->setObjectName(QLatin1String(opNames[i]));
        opGroup->addButton(m_ops[i], i);
        opLayout->addWidget(m_ops[i]);
        // clicked rather than toggled, so only a user click marks the choice pending; the default
        // setChecked below does not.
        connect(m_ops[i], &QRadioButton::clicked, this, &EditMenuDialog::setPending);
    }
    m_ops[0]->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(opBox);

    if (!banks) {
        auto *scopeBox = new QGroupBox(this);
        auto *scopeLayout = new QHBoxLayout(scopeBox);
        m_currentBank = new QRadioButton(QStringLiteral("Current Bank"), scopeBox);
        m_currentBank->setObjectName(QStringLiteral("scopeCurrentBank"));
        m_allBanks = new QRadioButton(QStringLiteral("All Banks"), scopeBox);
        m_allBanks->setObjectName(QStringLiteral("scopeAllBanks"));
        m_currentBank->setChecked(true);
        scopeLayout->addWidget(m_currentBank);
        scopeLayout->addWidget(m_allBanks);
        layout->addWidget(scopeBox);
        // Both radios report a switch, but only the one turning on refills, so one switch refills
        // once; a scope change does not set pending.
        for (QRadioButton *r : {m_currentBank, m_allBanks})
            connect(r, &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    fillLists();
            });
    } else {
        auto *dataBox = new QGroupBox(this);
        auto *dataLayout = new QHBoxLayout(dataBox);
        const char *names[3] = {"dataFrequencies", "dataTrunkIds", "dataTrunkSettings"};
        const QString texts[3] = {QStringLiteral("Frequencies"), QStringLiteral("Trunk id's"),
                                  QStringLiteral("Trunk sett.")};
        for (int i = 0; i < 3; ++i) {
            m_data[i] = new QCheckBox(texts[i], dataBox);
            m_data[i]->setObjectName(QLatin1String(names[i]));
            dataLayout->addWidget(m_data[i]);
        }
        // Frequencies is the default data kind; setBankData can replace it after construction, as
        // runForBankData does.
        m_data[0]->setChecked(true);
        m_includeTag = new QCheckBox(QStringLiteral("Include Bank Tag"), this);
        m_includeTag->setObjectName(QStringLiteral("includeTag"));
        // The tag box starts from the stored copytags value and is written back only when a bank
        // Apply runs.
        m_includeTag->setChecked(m_session.settings.copytags == 1);
        layout->addWidget(dataBox);
        layout->addWidget(m_includeTag);
    }

    m_apply = new QPushButton(QStringLiteral("&Apply"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(m_apply, &QPushButton::clicked, this, &EditMenuDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Ok applies only a choice not yet applied; after Apply, m_pending is false, so Ok just closes
    // instead of repeating the transfer.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_pending)
            apply();
        accept();
    });

    // The first fill runs after every widget exists, because channel mode reads m_allBanks; Apply
    // then starts disabled until the user picks something.
    fillLists();
    m_apply->setEnabled(false);
}

// The modal run sets the data kinds before exec, so the default Frequencies tick is replaced. The
// result reports any Apply, even one followed by Cancel.
bool EditMenuDialog::runForBankData(Session &session, CopyMoveSwap::BankData only, QWidget *parent)
{
    EditMenuDialog dialog(session, Mode::Banks, parent);
    dialog.setBankData(only);
    dialog.exec();
    return dialog.appliedAny();
}

void EditMenuDialog::setBankData(int mask)
{
    // Bit order matches the checkbox order that apply uses. Each box is set from its own bit, so a
    // mask of TrunkIds alone also unticks Frequencies. In channel mode the null boxes make the
    // call do nothing.
    const int bits[3] = {CopyMoveSwap::Frequencies, CopyMoveSwap::TrunkIds, CopyMoveSwap::TrunkSettings};
    for (int i = 0; i < 3; ++i)
        if (m_data[i])
            m_data[i]->setChecked(mask & bits[i]);
}

void EditMenuDialog::fillLists()
{
    QStringList entries;
    if (m_mode == Mode::Banks)
        entries = CopyMoveSwap::bankEntries(m_session.image);
    else if (m_allBanks->isChecked())
        entries = CopyMoveSwap::allChannelEntries(m_session.image);
    else
        entries = CopyMoveSwap::channelEntries(m_session.image, m_session.currentBank);
    // Both combos restart at entry 0 after each fill; apply restores its own selections
    // afterwards.
    for (QComboBox *c : {m_source, m_target}) {
        c->clear();
        c->addItems(entries);
        c->setCurrentIndex(0);
    }
}

void EditMenuDialog::setPending()
{
    m_pending = true;
    m_apply->setEnabled(true);
}

void EditMenuDialog::apply()
{
    // Pending is cleared before the checks, so even a rejected choice turns Apply off until the
    // next user change.
    m_pending = false;
    m_apply->setEnabled(false);
    const int s = m_source->currentIndex();
    const int t = m_target->currentIndex();
    // An empty list gives index -1, and a transfer onto itself makes no sense; neither case calls
    // CopyMoveSwap, and neither sets m_applied.
    if (s < 0 || t < 0 || s == t)
        return;
    TransferOp op = TransferOp::Copy;
    // Copy is the fallback when neither Move nor Swap is checked.
    if (m_ops[1]->isChecked())
        op = TransferOp::Move;
    else if (m_ops[2]->isChecked())
        op = TransferOp::Swap;

    if (m_mode == Mode::Banks) {
        // Each bank Apply saves the tag choice into the settings as 1 or 0, so the next bank
        // dialog starts with it.
        m_session.settings.copytags = m_includeTag->isChecked() ? 1 : 0;
        // For example, Frequencies and TrunkSettings ticked give Frequencies | TrunkSettings; with
        // nothing ticked the mask 0 is still passed on.
        int mask = 0;
        if (m_data[0]->isChecked())
            mask |= CopyMoveSwap::Frequencies;
        if (m_data[1]->isChecked())
            mask |= CopyMoveSwap::TrunkIds;
        if (m_data[2]->isChecked())
            mask |= CopyMoveSwap::TrunkSettings;
        CopyMoveSwap::applyBank(m_session.image, op, s, t, mask, m_includeTag->isChecked());
    } else if (m_allBanks->isChecked()) {
        // All-bank entries are decoded as bank = index / 100 and row = index % 100 + 1; for
        // example index 305 gives bank 3, row 6, and index 0 gives bank 0, row 1.
        CopyMoveSwap::applyChannel(m_session.image, op, s / 100, s % 100 + 1, t / 100, t % 100 + 1);
    } else {
        const int b = m_session.currentBank;
        // Current-bank entries count rows from 0, so index s names row s + 1, with the same
        // session bank on both ends.
        CopyMoveSwap::applyChannel(m_session.image, op, b, s + 1, b, t + 1);
    }
    m_applied = true;
    // The refill rebuilds the entries from the changed image; putting the old indices back lets
    // the user repeat or adjust the same pair.
    fillLists();
    m_source->setCurrentIndex(s);
    m_target->setCurrentIndex(t);
}

} // namespace korvel
