#pragma once
// "Software Setup:": the options of the settings record on six pages. Ok writes them into
// the record in memory (setup.ini is written at shut-down); Cancel leaves the record alone.
// "Reset Trunk systems" acts at once.

#include "editor/editing/softwareoptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QTabWidget;

namespace korvel {

class Session;

class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(Session &session, QWidget *parent = nullptr);

    QCheckBox *check(int n) const { return m_checks[n]; }
    QTabWidget *pages() const { return m_pages; }
    OptionsForm form() const;

public slots:
    void store();

private:
    void chooseFolder(QLabel *label);

    Session &m_session;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_checks[OptionsForm::CheckCount] = {};
    QComboBox *m_align = nullptr;
    QComboBox *m_model = nullptr;
    QComboBox *m_bandplan = nullptr;
    QCheckBox *m_backupEnabled = nullptr;
    QCheckBox *m_fastTransfer = nullptr;
    QScrollBar *m_backupDelay = nullptr;
    QLabel *m_openDir = nullptr;
    QLabel *m_backupDir = nullptr;
};

} // namespace korvel
