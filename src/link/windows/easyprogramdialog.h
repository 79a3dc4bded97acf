/*
 * Declares the easy-program dialog over the types of the easyprogram namespace. The accessors hand
 * out each widget and the scanner session so that callers can drive the form directly. The
 * checkboxes and lists are held in arrays indexed by Box.
 */
#pragma once
// "Easy Program:" (form easyprog): chosen channel settings sent to the scanner for one bank
// or all banks. Holds its own port from opening to closing; closing stops a running Start.

#include "link/setup/easyprogram.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvel {

class LinePort;
class ScannerSession;
class Session;

class EasyProgramDialog : public QDialog
{
    Q_OBJECT
public:
    // An empty port makes the dialog open the port its session settings name.
    explicit EasyProgramDialog(Session &session, QWidget *parent = nullptr, std::unique_ptr<LinePort> port = {});
    ~EasyProgramDialog() override;

    // b is used directly as an array index, so it must be below BoxCount.
    QCheckBox *box(easyprogram::Box b) const { return m_boxes[b]; }
    QComboBox *list(easyprogram::Box b) const { return m_lists[b]; }
    QRadioButton *allBanksOption() const { return m_all; }
    QRadioButton *singleBankOption() const { return m_single; }
    QComboBox *bankList() const { return m_bank; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *progressLabel() const { return m_progress; }
    // Dereferences the owned session, so it is valid only between construction and destruction.
    ScannerSession &scanner() { return *m_scanner; }

    easyprogram::Choices choices() const;
    easyprogram::Range range() const;

public Q_SLOTS:
    void start();

Q_SIGNALS:
    void startFinished();

public:
    void reject() override;


private:
    Session &m_session;
    std::unique_ptr<ScannerSession> m_scanner;
    // These arrays start as null pointers until the constructor fills every slot.
    std::array<QCheckBox *, easyprogram::BoxCount> m_boxes{};
    std::array<QComboBox *, easyprogram::BoxCount> m_lists{};
    QRadioButton *m_all = nullptr;
    QRadioButton *m_single = nullptr;
    QComboBox *m_bank = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_progress = nullptr;
};

} // namespace korvel
