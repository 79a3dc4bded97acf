#pragma once
// "Active Banks:": which scan banks and search banks take part.

#include <QDialog>

class QCheckBox;

namespace korvel {

class Session;

class ActiveBanksDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ActiveBanksDialog(Session &session, QWidget *parent = nullptr);
    QCheckBox *scanBox(int bank) const { return m_scan[bank]; }
    QCheckBox *searchBox(int bank) const { return m_search[bank]; }

public slots:
    void store();

private:
    Session &m_session;
    QCheckBox *m_scan[10] = {};
    QCheckBox *m_search[10] = {};
};

} // namespace korvel
