#pragma once
// "Easy Fill": fills a range of channels with chosen values (easyfill.h does the work).

#include "editor/editing/easyfill.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

class Session;

class EasyFillDialog : public QDialog
{
    Q_OBJECT
public:
    // Range from the grid selection of the current bank (rows top..bottom).
    EasyFillDialog(Session &session, int topRow, int bottomRow, QWidget *parent = nullptr);

    EasyFillRequest request() const;
    bool appliedAny() const { return m_applied; }

public slots:
    void apply();

private:
    struct Row
    {
        QCheckBox *box = nullptr;
        QComboBox *list = nullptr;
    };
    Row addListRow(QGridLayout *grid, int row, const QString &caption, const QString &name,
                   const QStringList &entries, int selected);
    void changed();

    Session &m_session;
    bool m_applied = false;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QCheckBox *m_frequency = nullptr;
    QLineEdit *m_start = nullptr;
    QComboBox *m_frequencyStep = nullptr;
    QCheckBox *m_tag = nullptr;
    QLineEdit *m_tagText = nullptr;
    QLabel *m_tagLength = nullptr;
    QCheckBox *m_fillSeries = nullptr;
    Row m_trunk, m_delay, m_record, m_beep, m_plDpl, m_lockout, m_att, m_mode, m_step;
    QCheckBox *m_autoIncrease = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace korvel
