#pragma once
// "Setup Bank Tags": the tags of banks 1..10 and the dummy bank.

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;

namespace korvel {

class Session;
class ScannerSession;

class BankTagsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BankTagsDialog(Session &session, QWidget *parent = nullptr);
    ~BankTagsDialog() override;
    // The dialog's own port, open while the dialog is (tests wait on it).
    ScannerSession &scanner() { return *m_scanner; }

    static constexpr int Boxes = 12; // 0..9 banks, 10 dummy, 11 "Search" (hidden)
    QLineEdit *box(int i) const { return m_boxes[i]; }

public slots:
    void setDefaults();
    void clearAll();
    void leftJustify();
    void center();
    void store();
    // "Update scanner now": stores the boxes, then sends the tags of banks 1..10.
    void updateScanner();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Session &m_session;
    QLineEdit *m_boxes[Boxes] = {};
    QLabel *m_counts[Boxes] = {};
    std::unique_ptr<ScannerSession> m_scanner;
};

} // namespace korvel
