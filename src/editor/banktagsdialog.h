#pragma once
// "Setup Bank Tags": the tags of banks 1..10 and the dummy bank.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace korvel {

class Session;

class BankTagsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BankTagsDialog(Session &session, QWidget *parent = nullptr);

    static constexpr int Boxes = 12; // 0..9 banks, 10 dummy, 11 "Search" (hidden)
    QLineEdit *box(int i) const { return m_boxes[i]; }

public slots:
    void setDefaults();
    void clearAll();
    void leftJustify();
    void center();
    void store();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Session &m_session;
    QLineEdit *m_boxes[Boxes] = {};
    QLabel *m_counts[Boxes] = {};
};

} // namespace korvel
