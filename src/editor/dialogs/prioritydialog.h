#pragma once
// "Priority Channels:": the priority channel of each bank as an absolute channel number.

#include <QDialog>
#include <memory>

class QLineEdit;

namespace korvel {

class Session;
class ScannerSession;

class PriorityDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PriorityDialog(Session &session, QWidget *parent = nullptr);
    ~PriorityDialog() override;
    // The dialog's own port, open while the dialog is (tests wait on it).
    ScannerSession &scanner() { return *m_scanner; }
    QLineEdit *box(int bank) const { return m_boxes[bank]; }

public slots:
    // Brings every box into its bank's range, shows it with at least three digits and
    // stores it ("Close").
    void store();
    // "Read" and "Send": the priority channels of banks 1..10 from and to the scanner.
    void readScanner();
    void sendScanner();

private:
    Session &m_session;
    QLineEdit *m_boxes[10] = {};
    std::unique_ptr<ScannerSession> m_scanner;
};

} // namespace korvel
