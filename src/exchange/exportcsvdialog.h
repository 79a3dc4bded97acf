#pragma once
// "Export CSV data": channels of the current bank or of all banks, the search ranges, or the
// talk-group IDs of the current bank or of all banks, written to a CSV file.

#include "csvexport.h"

#include <QDialog>

class QButtonGroup;

namespace korvel {

class Session;

class ExportCsvDialog : public QDialog
{
    Q_OBJECT
public:
    ExportCsvDialog(Session &session, int currentBank, QWidget *parent = nullptr);

    ExportChoice choice() const { return m_choice; }
    void setChoice(ExportChoice choice);

public slots:
    // "Ok": asks for the file name, writes the file, closes on success. A cancelled file
    // choice or a failed write leaves the dialog open.
    void runExport();

private:
    Session &m_session;
    int m_currentBank;
    ExportChoice m_choice = ExportChoice::CurrentBank;
    QButtonGroup *m_options = nullptr;
};

} // namespace korvel
