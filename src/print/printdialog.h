#pragma once
// The print dialog ("Let's Print..."): choose a listing of the memory image and print it on a
// system printer, look at it in a print preview, or save it as a PDF.

#include "listings.h"

#include <QDialog>
#include <functional>
#include <memory>

class QListWidget;
class QPrinter;

namespace korvel {

class Session;

class PrintDialog : public QDialog
{
    Q_OBJECT
public:
    // currentBank: the main window's bank (0..10).
    PrintDialog(Session &session, int currentBank, QWidget *parent = nullptr);
    ~PrintDialog() override;

    PrintChoice choice() const;
    void setChoice(PrintChoice choice);
    QList<PrintPage> pages() const;
    QPrinter &printer() { return *m_printer; }
    // Where the names of the installed printers come from (the system's list by default).
    void setPrinterNames(std::function<QStringList()> names) { m_printerNames = std::move(names); }

    // The buttons' work, also for the tests.
    void setupPrinter();
    bool printNow();
    void preview();
    bool saveAsPdf();

private:
    void showFailure(const QString &message);

    Session &m_session;
    int m_currentBank;
    QListWidget *m_list = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    PrintFont m_font;
    std::function<QStringList()> m_printerNames;
};

} // namespace korvel
