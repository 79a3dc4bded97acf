#pragma once
// "Trunk Configuration": the trunk type and trunk settings of each bank, one tab per bank. The
// dialog works directly on the session's memory image: the bank being left is stored on a tab
// change, before Copy/Move/Swap Banks and when the dialog closes.

#include "trunksettings.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace korvel {

class Session;

class TrunkConfigDialog : public QDialog
{
    Q_OBJECT
public:
    // copyBanks opens the bank copy/move/swap dialog with only "Trunk sett." ticked.
    TrunkConfigDialog(Session &session, std::function<void(QWidget *)> copyBanks, QWidget *parent = nullptr);
    ~TrunkConfigDialog() override;

    int bank() const { return m_bank; }
    void showBank(int bank);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void load();
    void store();
    void showFrame(int type);
    TrunkForm formFromControls() const;
    QPushButton *allButton(const QString &name);

    Session &m_session;
    std::function<void(QWidget *)> m_copyBanks;
    int m_bank = 0;
    bool m_loading = false;

    QTabBar *m_tabs = nullptr;
    QComboBox *m_type = nullptr;
    QGroupBox *m_frame = nullptr;
    QFormLayout *m_form = nullptr;
    QComboBox *m_plan = nullptr;
    QCheckBox *m_controlOnly = nullptr;
    QCheckBox *m_statusBit = nullptr;
    QComboBox *m_endCode = nullptr;
    QComboBox *m_iCall = nullptr;
    QComboBox *m_delay = nullptr;
    QCheckBox *m_record = nullptr;
    QCheckBox *m_activityId = nullptr;
    QComboBox *m_idFormat = nullptr;
    QCheckBox *m_emergency = nullptr;
    QComboBox *m_fleetMap = nullptr;
    QWidget *m_blocksRow = nullptr;
    std::array<QLineEdit *, 8> m_blocks{};
    std::array<std::array<QLineEdit *, 3>, 3> m_bases{};
    QWidget *m_basesRow = nullptr;
    std::array<QWidget *, 16> m_rows{};
};

} // namespace korvel
