#pragma once
// "Import Into Bank": where the CSV Mapper's rows go (a bank and the channel to start at),
// with the columns that feed the channel fields listed above the choice.

#include "mapperimport.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace korvel {

class ImportIntoBankDialog : public QDialog
{
    Q_OBJECT
public:
    // bank 0..9, or 10 for the dummy bank; firstChannel 1..100.
    ImportIntoBankDialog(const MapperImport &plan, int rowCount, int bank, int firstChannel,
                         QWidget *parent = nullptr);

    int bank() const;
    int firstChannel() const;

private:
    QComboBox *m_bank = nullptr;
    QSpinBox *m_start = nullptr;
};

} // namespace korvel
