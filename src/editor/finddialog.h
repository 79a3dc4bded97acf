#pragma once
// "Find Data": finds a frequency or tag text channel by channel; the grid does not move,
// only the result line changes. The field and scope choices are kept in findoptie0/1.

#include "findreplace.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace korvel {

class Session;

class FindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindDialog(Session &session, QWidget *parent = nullptr);

public slots:
    void findNext();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Session &m_session;
    TagFinder m_finder;
    QLineEdit *m_text = nullptr;
    QRadioButton *m_frequency = nullptr;
    QRadioButton *m_comments = nullptr;
    QRadioButton *m_currentBank = nullptr;
    QRadioButton *m_allBanks = nullptr;
    QLabel *m_channel = nullptr;
    QLabel *m_bank = nullptr;
};

} // namespace korvel
