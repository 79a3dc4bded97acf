#pragma once
// "Default data per channel:": which fields get a default when a frequency is entered, and
// which value. Changes the settings record only on OK.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;

namespace korvel {

struct Settings;

class DefaultDataDialog : public QDialog
{
    Q_OBJECT
public:
    DefaultDataDialog(Settings &settings, int family, QWidget *parent = nullptr);

    QCheckBox *enabledBox(int index) const { return m_boxes.value(index); }
    QComboBox *valueList(int index) const { return m_lists.value(index); }

    void accept() override;

private:
    Settings &m_settings;
    QList<QCheckBox *> m_boxes; // by default-data index; null for the hidden ones
    QList<QComboBox *> m_lists;
};

} // namespace korvel
