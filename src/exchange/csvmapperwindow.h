#pragma once
// "CSV Mapper": a small spreadsheet that opens a text file through line filters, guesses what
// each column holds, lets the user clean the data and hands it on by the clipboard or as a
// CSV file, or takes the mapped columns into a bank ("Import Into Bank...").

#include "csvmapper.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace korvel {

class EditorServices;
class MapperModel;
class Session;

class CsvMapperWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit CsvMapperWindow(Session &session, QWidget *parent = nullptr);
    ~CsvMapperWindow() override;

    MapperGrid &grid();
    // The main window's table, for Import Into Bank (undo step, entry rules, redraw). Without
    // it the import writes the image alone.
    void setServices(EditorServices *services) { m_services = services; }
    QTableView *view() const { return m_view; }
    MapperFilters filters() const;
    QString statusText() const; // the status panels joined by " | " (for tests)

    // Opens a file through the open filters, without a file dialog.
    void openPath(const QString &path);
    // Selects the rectangle (inclusive), making (top, left) the current cell.
    void select(int top, int left, int bottom, int right);

public slots:
    void newGrid();
    void openFile();
    void saveAsCsv();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteCells();
    void removeSelectedLines();
    void fillDown();
    void removeEmptyLines();
    void addColumn();
    void applyCellTool();
    void setCaption(int column, const QString &caption);
    // Asks for the bank and the first channel, then imports.
    void importIntoBank();
    // The mapped rows into the bank (0..10) from the channel on, as one undo step.
    void importRows(int bank, int firstChannel);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool selectionRect(int *top, int *left, int *bottom, int *right) const;
    void refresh();
    void updateStatus();
    void onDoubleClick();
    void showPopup(const QPoint &pos);

    Session &m_session;
    EditorServices *m_services = nullptr;
    MapperModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QCheckBox *m_comma = nullptr;
    QCheckBox *m_frequency = nullptr;
    QCheckBox *m_digits = nullptr;
    QComboBox *m_digitCount = nullptr;
    QCheckBox *m_dash = nullptr;
    QCheckBox *m_text = nullptr;
    QLineEdit *m_textValue = nullptr;
    QRadioButton *m_replace = nullptr;
    QRadioButton *m_lower = nullptr;
    QRadioButton *m_upper = nullptr;
    QLineEdit *m_replaceFrom = nullptr;
    QLineEdit *m_replaceTo = nullptr;
    QList<QLabel *> m_status;
    bool m_sortAscending = true;
};

} // namespace korvel
