#pragma once
// The editor strip above the grid: one editor at a time chosen by the current column (text
// box, list, or option buttons), the comment box of the current channel, the easy-tag lists,
// and the help bar that explains the current column.

#include "tableeditor.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace korvel {

class Session;

class EditorStrip : public QWidget
{
    Q_OBJECT
public:
    EditorStrip(Session &session, TableEditor &editor, QWidget *parent = nullptr);

    // Follows the current cell: the right editor, its value, the help text.
    void follow();
    void setHelpBarVisible(bool visible);
    // The help bar for the column under the pointer.
    void showHelp(Field field);
    void refreshEasyTags();

    QLineEdit *textBox() const { return m_textBox; }
    QLineEdit *commentBox() const { return m_commentBox; }
    QComboBox *listBox() const { return m_list; }

    // Help title and text of a column (by field), and the dummy bank's notice.
    static QPair<QString, QString> helpFor(Field field);

Q_SIGNALS:
    // A value was written into the grid from the strip; nextRow asks for the cursor to move down.
    void wrote(bool nextRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseOption(int index);

    Session &m_session;
    TableEditor &m_editor;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_textBox = nullptr;
    QComboBox *m_easyAll = nullptr;
    QComboBox *m_easyBank = nullptr;
    QComboBox *m_list = nullptr;
    QStringList m_listItems;
    QButtonGroup *m_options = nullptr;
    QList<QRadioButton *> m_optionButtons;
    QLineEdit *m_commentBox = nullptr;
    QWidget *m_helpBar = nullptr;
    QLabel *m_helpTitle = nullptr;
    QLabel *m_helpText = nullptr;
    bool m_following = false;
};

} // namespace korvel
