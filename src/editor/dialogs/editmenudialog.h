#pragma once
// The copy/move/swap dialog: single channels ("Edit Memory Data") or whole banks ("Edit
// Memory Banks"). Apply works on the memory image at once; Ok applies a pending choice and
// closes; Cancel closes and leaves earlier Applies done.

#include "editor/editing/copymoveswap.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvel {

class Session;

class EditMenuDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Channels, Banks };

    EditMenuDialog(Session &session, Mode mode, QWidget *parent = nullptr);

    // Bank mode with only one data kind ticked (CopyMoveSwap::TrunkIds or TrunkSettings), as
    // the trunk editors open it. Returns true when anything was applied.
    static bool runForBankData(Session &session, CopyMoveSwap::BankData only, QWidget *parent);

    // Ticks exactly the data kinds of the mask (bank mode).
    void setBankData(int mask);
    // True once an Apply changed the image.
    bool appliedAny() const { return m_applied; }

public slots:
    void apply();

private:
    void fillLists();
    void setPending();

    Session &m_session;
    Mode m_mode;
    bool m_pending = false;
    bool m_applied = false;
    QComboBox *m_source = nullptr;
    QComboBox *m_target = nullptr;
    QRadioButton *m_ops[3] = {};
    QRadioButton *m_currentBank = nullptr;
    QRadioButton *m_allBanks = nullptr;
    QCheckBox *m_data[3] = {};
    QCheckBox *m_includeTag = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace korvel
