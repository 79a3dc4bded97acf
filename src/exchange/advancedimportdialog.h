#pragma once
// "Advanced Data Import": harvests frequencies from a file or the clipboard into the left
// list, lets the user move values to the right list, and writes them into the frequency
// field of consecutive channels of a bank, or copies them to the clipboard.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace korvel {

class EditorServices;
class Session;

class AdvancedImportDialog : public QDialog
{
    Q_OBJECT
public:
    // services may be null (no main window to redraw).
    AdvancedImportDialog(Session &session, EditorServices *services, QWidget *parent = nullptr);

    QListWidget *foundList() const { return m_found; }
    QListWidget *selectedList() const { return m_selected; }
    QStringList foundValues() const;
    QStringList selectedValues() const;
    // Bank index 0..10 chosen in the bank list.
    int chosenBank() const;
    bool tableChanged() const { return m_tableChanged; }

public slots:
    void importFromFile();
    void importFromClipboard();
    void importText(const QString &text); // what the clipboard import harvests
    void moveAllRight();
    void moveHundredRight();
    void moveAllLeft();
    void moveOneRight();
    void moveOneLeft();
    void exportToTable();
    void exportToClipboard();

private:
    void moveItem(QListWidget *from, QListWidget *to, int row);
    void updateCounts();
    void fixStartChannel();

    Session &m_session;
    EditorServices *m_services;
    QListWidget *m_found = nullptr;
    QListWidget *m_selected = nullptr;
    QLabel *m_foundCount = nullptr;
    QLabel *m_selectedCount = nullptr;
    QComboBox *m_bank = nullptr;
    QLineEdit *m_start = nullptr;
    bool m_tableChanged = false;
};

} // namespace korvel
