#pragma once
// The print dialog ("Let's Print..."): choose a listing of the memory image and print it on a
// system printer, look at it in a print preview, or save it as a PDF.

#include "listings.h"

#include <QDialog>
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
};

} // namespace korvel
