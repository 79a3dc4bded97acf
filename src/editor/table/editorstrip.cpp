/*
 * Builds the editing strip under the memory table: a caption, a stacked input, a comment box and a
 * help bar. The stack shows a text box with easy-tag lists, a list, or up to four radio options,
 * depending on the current column's kind. follow() loads everything from TableEditor's current
 * cell. User input goes back through TableEditor calls and then the wrote signal, whose argument
 * asks to move on to the next channel. m_following is set while the strip fills its own widgets,
 * and the handlers return early while it is set.
 */
#include "editorstrip.h"

#include "textfilter.h"

#include "core/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {
// These indices must match the order in which the constructor adds pages to m_stack; otherwise
// setCurrentIndex shows the wrong page.
enum Page { TextPage = 0, ListPage = 1, OptionPage = 2 };

QString dummyNotice()
{
    return QStringLiteral(
        "Data in dummy bank is for temporary storage only! Data is not saved nor send to scanner.");
}
} // namespace

// Gives a field's caption and help text; any field without its own case gets the comment texts
// from the default branch.
QPair<QString, QString> EditorStrip::helpFor(Field field)
{
    const QString toggle = QStringLiteral("Use double click or spacebar to toggle between Off/On. ");
    switch (field) {
    case Frequency:
        return {QStringLiteral("Frequency"),
                QStringLiteral("Enter frequency. Use <ENTER> to jump to next channel.")};
    case Tag:
        return {QStringLiteral("Tag:"),
                QStringLiteral("Enter tag. Maximum 16 characters are stored. Tip: you can also use special "
                               "characters like ? + { } [ ] _ | ")};
    case Trunk:
        return {QStringLiteral("Trunk:"),
                toggle + QStringLiteral("Set to ON when frequency is part of trunk system")};
    case DelayTime:
        return {
            QStringLiteral("Delay Time:"),
            QStringLiteral("Select from list or use double click/spacebar to scroll the list. Sets wait time "
                           "before scanner resumes")};
    case Record:
        return {QStringLiteral("Record output:"),
                toggle + QStringLiteral("This option will activate the record output of your scanner.")};
    case Beep:
        return {QStringLiteral("Beep Alert:"),
                toggle + QStringLiteral("Beep alert will sound a beep when scanner stops at this channel")};
    case PlDpl:
        return {
            QStringLiteral("PL/DPL:"),
            QStringLiteral("Select from list or use double click/spacebar to scroll up the list. TIP: Use "
                           "SHIFT_SPACEBAR for scroll down. Use + / - for fast scroll. Use L for lockout.")};
    case Lockout:
        return {QStringLiteral("Lock Out:"), toggle};
    case Attenuator:
        return {QStringLiteral("Attenuator:"), toggle};
    case Mode:
        return {QStringLiteral("Mode:"),
                QStringLiteral("Use double click/spacebar to change mode or select from list in top frame. "
                               "Shortcuts: W=WFM N=NFM A=AM F=FM")};
    case Step:
        return {QStringLiteral("Step:"),
                QStringLiteral("Select from list or use double click/spacebar to scroll the list.")};
    default:
        return {QStringLiteral("Comment:"),
                QStringLiteral("Enter comment. Comment is only stored in file! Maximum 40 characters.")};
    }
}

EditorStrip::EditorStrip(Session &session, TableEditor &editor, QWidget *parent)
    : QWidget(parent), m_session(session), m_editor(editor)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);

    auto *row = new QHBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setMinimumWidth(90);
    row->addWidget(m_caption);

    m_stack = new QStackedWidget(this);
    // Text page: the text box and the easy-tag lists.
    auto *textPage = new QWidget(m_stack);
    auto *textLayout = new QHBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_textBox = new QLineEdit(textPage);
    m_textBox->setObjectName(QStringLiteral("textBox"));
    // The event filter sends this box's key presses to eventFilter, which handles Enter and checks
    // each typed character.
    m_textBox->installEventFilter(this);
    // Pasted text gets the filter typed keys get.
    connect(m_textBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        const Field field = m_editor.fieldOf(m_editor.currentColumn());
        const QString clean = field == Frequency ? frequencyText(text) : typableText(text);
        if (clean != text) {
            const int pos = m_textBox->cursorPosition() - int(text.size() - clean.size());
            m_textBox->setText(clean);
            m_textBox->setCursorPosition(qMax(0, pos));
        }
    });
    textLayout->addWidget(m_textBox, 2);
    m_easyAll = new QComboBox(textPage);
    m_easyAll->setObjectName(QStringLiteral("easyTagsAll"));
    m_easyAll->setToolTip(QStringLiteral("Tags used in all banks"));
    m_easyBank = new QComboBox(textPage);
    m_easyBank->setObjectName(QStringLiteral("easyTagsBank"));
    m_easyBank->setToolTip(QStringLiteral("Tags used in this bank"));
    textLayout->addWidget(m_easyAll, 1);
    textLayout->addWidget(m_easyBank, 1);
    m_stack->addWidget(textPage);
    // List page.
    m_list = new QComboBox(m_stack);
    m_list->setObjectName(QStringLiteral("listBox"));
    m_list->setMaxVisibleItems(20);
    m_stack->addWidget(m_list);
    // Option page.
    auto *optionPage = new QWidget(m_stack);
    auto *optionLayout = new QHBoxLayout(optionPage);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    // Button ids 0..3 equal their index in m_optionButtons, and chooseOption relies on this when
    // it looks up the clicked button's text.
    m_options = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(optionPage);
        b->setObjectName(QStringLiteral("option%1").arg(i));
        m_options->addButton(b, i);
        optionLayout->addWidget(b);
        m_optionButtons << b;
    }
    optionLayout->addStretch(1);
    m_stack->addWidget(optionPage);
    row->addWidget(m_stack, 3);

    auto *commentLabel = new QLabel(QStringLiteral("Comment:"), this);
    row->addWidget(commentLabel);
    m_commentBox = new QLineEdit(this);
    m_commentBox->setObjectName(QStringLiteral("commentBox"));
    // The 40-character limit here works together with the size check in eventFilter.
    m_commentBox->setMaxLength(40);
    m_commentBox->installEventFilter(this);
    connect(m_commentBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString clean = typableText(text);
        if (clean != text) {
            const int pos = m_commentBox->cursorPosition() - int(text.size() - clean.size());
            m_commentBox->setText(clean);
            m_commentBox->setCursorPosition(qMax(0, pos));
        }
    });
    row->addWidget(m_commentBox, 2);
    outer->addLayout(row);

    m_helpBar = new QWidget(this);
    auto *help = new QHBoxLayout(m_helpBar);
    help->setContentsMargins(0, 0, 0, 0);
    m_helpTitle = new QLabel(m_helpBar);
    m_helpTitle->setObjectName(QStringLiteral("helpTitle"));
    QFont bold = m_helpTitle->font();
    bold.setBold(true);
    m_helpTitle->setFont(bold);
    m_helpText = new QLabel(m_helpBar);
    m_helpText->setObjectName(QStringLiteral("helpText"));
    m_helpText->setWordWrap(true);
    help->addWidget(m_helpTitle);
    help->addWidget(m_helpText, 1);
    outer->addWidget(m_helpBar);

    // Choosing a list entry writes it through writeToSelection; wrote(false) asks not to move to
    // the next channel.
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        if (m_following || index < 0)
            return;
        m_editor.writeToSelection(m_list->itemText(index));
        Q_EMIT wrote(false);
    });
    connect(m_options, &QButtonGroup::idClicked, this, &EditorStrip::chooseOption);
    // pickTag makes one handler for each tag list. The chosen tag is shown in the text box and
    // entered as if it had been typed.
    auto pickTag = [this](QComboBox *box) {
        return [this, box](int index) {
            if (m_following || index < 0)
                return;
            m_textBox->setText(box->itemText(index));
            m_editor.enterFromTextBox(box->itemText(index));
            Q_EMIT wrote(false);
        };
    };
    connect(m_easyAll, &QComboBox::activated, this, pickTag(m_easyAll));
    connect(m_easyBank, &QComboBox::activated, this, pickTag(m_easyBank));
    // This second textEdited connection marks the session modified on every edit, whether typed or
    // pasted.
    connect(m_textBox, &QLineEdit::textEdited, this, [this] { m_session.markModified(); });
}

void EditorStrip::chooseOption(int index)
{
    // Rejects ids outside the buttons that exist, as well as calls made while the strip is filling
    // itself.
    if (m_following || index < 0 || index >= m_optionButtons.size())
        return;
    m_editor.writeToSelection(m_optionButtons[index]->text());
    Q_EMIT wrote(false);
}

void EditorStrip::setHelpBarVisible(bool visible)
{
    m_helpBar->setVisible(visible);
}

void EditorStrip::showHelp(Field field)
{
    // In the dummy bank the help is left alone, so the dummy notice set by follow() stays visible.
    if (m_session.currentBank == DummyBank)
        return;
    const auto help = helpFor(field);
    m_helpTitle->setText(help.first);
    m_helpText->setText(help.second);
}

void EditorStrip::refreshEasyTags()
{
    // When option9 is not 1, both tag lists are hidden and their contents are left as they are.
    if (m_session.settings.option9 != 1) {
        m_easyAll->setVisible(false);
        m_easyBank->setVisible(false);
        return;
    }
    m_following = true;
    m_easyAll->clear();
    m_easyAll->addItems(m_session.easyTags);
    QStringList bankTags;
    // Bank tags skip blank or whitespace-only text and are compared by exact text, so "Tower" and
    // "Tower " both appear.
    for (int r = 0; r < ChannelsPerBank; ++r) {
        const QString t = m_editor.texts().textOf(r, Tag);
        if (!t.trimmed().isEmpty() && !bankTags.contains(t))
            bankTags << t;
    }
    bankTags.sort();
    m_easyBank->clear();
    m_easyBank->addItems(bankTags);
    // Index -1 makes neither list show a tag as chosen after the refill.
    m_easyAll->setCurrentIndex(-1);
    m_easyBank->setCurrentIndex(-1);
    m_following = false;
}

void EditorStrip::follow()
{
    m_following = true;
    const int column = m_editor.currentColumn();
    const int row = m_editor.currentRow();
    const Field field = m_editor.fieldOf(column);
    const ColumnKind kind = m_editor.kindOf(column);
    const QString value = m_editor.texts().text(row, column);
    const auto help = helpFor(field);
    m_caption->setText(help.first);
    if (kind == ColumnKind::Text) {
        m_stack->setCurrentIndex(TextPage);
        const bool easyTags = m_session.settings.option9 == 1 && field == Tag;
        m_easyAll->setVisible(easyTags);
        m_easyBank->setVisible(easyTags);
        m_textBox->setText(value);
        // The frequency box gets QLineEdit's largest length, 32767; other text columns are capped
        // at 17.
        m_textBox->setMaxLength(field == Frequency ? 32767 : 17);
    } else if (kind == ColumnKind::List) {
        m_stack->setCurrentIndex(ListPage);
        // The PL/DPL list is long: rebuild only when another list is wanted.
        QStringList items = m_editor.listFor(column);
        items << QString(); // the empty entry
        if (items != m_listItems) {
            m_list->clear();
            m_list->addItems(items);
            m_listItems = items;
        }
        // findText gives -1 for a value that is not in the list, so no entry is shown.
        m_list->setCurrentIndex(m_list->findText(value));
    } else {
        m_stack->setCurrentIndex(OptionPage);
        const QStringList options = TableEditor::optionsFor(kind);
        // Exclusivity is turned off while the buttons are set, because an exclusive group won't
        // uncheck its checked button. This way all of them can end up unchecked when the value
        // matches no option.
        m_options->setExclusive(false);
        for (int i = 0; i < m_optionButtons.size(); ++i) {
            QRadioButton *b = m_optionButtons[i];
            // Buttons beyond the kind's options are hidden and given empty text.
            b->setVisible(i < options.size());
            b->setText(options.value(i));
            b->setChecked(i < options.size() && options[i] == value);
        }
        m_options->setExclusive(true);
    }
    // The comment box shows the current row's comment whatever column is current.
    m_commentBox->setText(m_editor.texts().comment(row));
    if (m_session.currentBank == DummyBank) {
        m_helpTitle->setText(QString());
        m_helpText->setText(dummyNotice());
    } else {
        m_helpTitle->setText(help.first);
        m_helpText->setText(help.second);
    }
    m_following = false;
}

bool EditorStrip::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two boxes are handled here; everything else goes to the base filter.
    if (event->type() != QEvent::KeyPress || (watched != m_textBox && watched != m_commentBox))
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    auto *box = static_cast<QLineEdit *>(watched);
    // Enter is consumed by returning true, so the line edit itself never sees it.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (box == m_commentBox) {
            m_editor.enterComment(box->text());
            Q_EMIT wrote(false);
        } else {
            const Field field = m_editor.fieldOf(m_editor.currentColumn());
            // Only a Frequency or Tag entry on a one-row selection asks to move on; entering a tag
            // over five selected rows stays put.
            const bool single = m_editor.selection().rowCount() == 1;
            m_editor.enterFromTextBox(box->text());
            // Frequencies and tags are typed one channel after the other.
            Q_EMIT wrote((field == Frequency || field == Tag) && single);
        }
        return true;
    }
    const QString text = k->text();
    // Only single-character keys without Ctrl or Alt are checked, so shortcuts and navigation keys
    // pass straight through.
    if (text.size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.at(0);
        const int column = box == m_commentBox ? -1 : m_editor.currentColumn();
        bool accepted;
        if (box == m_commentBox) {
            const ushort u = c.unicode();
            // The comment box takes backspace (8) and printable ASCII except the double quote, as
            // long as its text holds at most 40 characters.
            accepted = u == 8 || (u >= 32 && u <= 126 && u != '"' && box->text().size() <= 40);
        } else {
            accepted = m_editor.textBoxAccepts(column, c, box->text());
        }
        if (!accepted) {
            // A refused key is swallowed; refused() is called only for table columns, never for
            // the comment box.
            if (box != m_commentBox)
                m_editor.refused(column, c);
            return true;
        }
        // An accepted character marks the session modified before the box receives the key.
        m_session.markModified();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel
