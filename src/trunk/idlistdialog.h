#pragma once
// "Trunk Id's:": the talk-group ID lists of the ten banks, one tab per bank, in a grid of
// 100 rows (row 10 of each list is the entry with position digit 0). The dialog edits a working
// copy; "Ok" writes it back, "Cancel" drops it. The ID copy and bank copy dialogs work on the
// image itself, so what they do stays even after Cancel.

#include "trunkids.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace korvel {

class Session;

class IdListDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { LabelColumn, IdColumn, TagColumn, RecordColumn, BeepColumn, ListTagColumn, ColumnCount };

    // copyBanks opens the bank copy/move/swap dialog with only "Trunk id's" ticked.
    IdListDialog(Session &session, std::function<void(QWidget *)> copyBanks, QWidget *parent = nullptr);
    ~IdListDialog() override;

    int bank() const { return m_bank; }
    void showBank(int bank);
    QTableWidget *grid() const { return m_grid; }
    const IdBankRows &rows() const { return m_rows; }

    // The buttons' work, callable from tests as from the buttons.
    void normaliseShownBank();
    void sortRows(IdSort how);
    void undoSort();
    void centreTags();
    void alignTags();
    void insertRow();
    void removeRow();
    void moveRow(int step);
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();
    void editListTags();
    void replaceTags();
    void copyIds();
    void copyBanks();
    void toggleFlag(int row, int column);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void fillGrid();
    void fillRow(int index);
    void storeShown();
    void reloadFromImage();
    void selectionMoved();
    QList<int> selectedRows(int column) const;
    int singleSelectedRow() const;
    bool gridKey(QKeyEvent *event);
    void appendToSelected(int column, const QString &text);
    QString type() const;

    Session &m_session;
    std::function<void(QWidget *)> m_copyBanks;
    IdWorkingCopy m_copy;
    IdBankRows m_rows{};
    std::optional<IdBankRows> m_undo;
    int m_bank = 0;
    bool m_loading = false;

    QTabBar *m_tabs = nullptr;
    QLabel *m_trunkCaption = nullptr;
    QLabel *m_formatCaption = nullptr;
    QLineEdit *m_idBox = nullptr;
    QLabel *m_idLength = nullptr;
    QLineEdit *m_tagBox = nullptr;
    QLabel *m_tagLength = nullptr;
    QCheckBox *m_recordBox = nullptr;
    QCheckBox *m_beepBox = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_undoButton = nullptr;
};

} // namespace korvel
