#pragma once
// "Priority Channels:": the priority channel of each bank as an absolute channel number.

#include <QDialog>

class QLineEdit;

namespace korvel {

class Session;

class PriorityDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PriorityDialog(Session &session, QWidget *parent = nullptr);
    QLineEdit *box(int bank) const { return m_boxes[bank]; }

public slots:
    // Brings every box into its bank's range, shows it with at least three digits and
    // stores it ("Close").
    void store();

private:
    Session &m_session;
    QLineEdit *m_boxes[10] = {};
};

} // namespace korvel
