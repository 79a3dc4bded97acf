#pragma once
// "Find Data": finds a frequency or tag text channel by channel; the grid does not move,
// only the result line changes. The field and scope choices are kept in findoptie0/1.

#include "editor/editing/findreplace.h"

#include <QDialog>
#include <functional>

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

    // Called with the bank (0..10) and row (1..100) of each hit, so the table can show it.
    std::function<void(int bank, int row)> showHit;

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
