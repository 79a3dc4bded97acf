#pragma once
// "Replace Text Tag:": replaces the first occurrence of a text in the tags of the current
// bank or of all scanner banks, once per Apply.

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace korvel {

class Session;

class ReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReplaceDialog(Session &session, QWidget *parent = nullptr);
    // Tags changed by all Applies so far.
    int changedTags() const { return m_changed; }

public slots:
    void apply();

private:
    Session &m_session;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QRadioButton *m_allBanks = nullptr;
    int m_changed = 0;
};

} // namespace korvel
