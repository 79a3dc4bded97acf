/*
 * Builds the find dialog: a text box, a field choice (frequency or comments) and a scope choice
 * (current bank or all banks). The two choices are restored from settings findoptie0/findoptie1
 * and saved back on each click. Searching is done by the TagFinder member, which is told about
 * text edits, field and scope changes and Enter, so it can keep its position between calls.
 * findNext passes it the image, text, field, scope and current bank, writes a hit into the result
 * labels and forwards it through showHit if that is set.
 */
#include "finddialog.h"

#include "core/memoryimage.h"
#include "core/session.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

FindDialog::FindDialog(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Find Data"));
    setObjectName(QStringLiteral("find"));

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // The filter lets Return or Enter in the text box run a search instead of reaching the
    // dialog's default-button handling.
    m_text->installEventFilter(this);

    auto *fieldBox = new QGroupBox(this);
    auto *fieldLayout = new QVBoxLayout(fieldBox);
    m_frequency = new QRadioButton(QStringLiteral("Frequency"), fieldBox);
    m_frequency->setObjectName(QStringLiteral("fieldFrequency"));
    m_comments = new QRadioButton(QStringLiteral("Comments"), fieldBox);
    m_comments->setObjectName(QStringLiteral("fieldComments"));
    fieldLayout->addWidget(m_frequency);
    fieldLayout->addWidget(m_comments);
    // Separate button groups keep the field pair and the scope pair each exclusive on their own.
    auto *fieldGroup = new QButtonGroup(this);
    fieldGroup->addButton(m_frequency);
    fieldGroup->addButton(m_comments);

    auto *scopeBox = new QGroupBox(this);
    auto *scopeLayout = new QVBoxLayout(scopeBox);
    m_currentBank = new QRadioButton(QStringLiteral("Current Bank"), scopeBox);
    m_currentBank->setObjectName(QStringLiteral("scopeCurrentBank"));
    m_allBanks = new QRadioButton(QStringLiteral("All Banks"), scopeBox);
    m_allBanks->setObjectName(QStringLiteral("scopeAllBanks"));
    scopeLayout->addWidget(m_currentBank);
    scopeLayout->addWidget(m_allBanks);
    auto *scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(m_currentBank);
    scopeGroup->addButton(m_allBanks);

    (m_session.settings.findoptie0 == 1 ? m_comments : m_frequency)->setChecked(true);
    (m_session.settings.findoptie1 == 1 ? m_allBanks : m_currentBank)->setChecked(true);

    auto *find = new QPushButton(QStringLiteral("Find >>"), this);
    find->setObjectName(QStringLiteral("findNext"));
    // Not auto-default, so focus on this button does not make it take Enter; Enter in the text box
    // goes through the event filter.
    find->setAutoDefault(false);

    m_channel = new QLabel(this);
    m_channel->setObjectName(QStringLiteral("resultChannel"));
    // Minimum widths for five and three digits keep the result line from shifting as numbers
    // appear and vanish.
    m_channel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    m_bank = new QLabel(this);
    m_bank->setObjectName(QStringLiteral("resultBank"));
    m_bank->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
    auto *result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("Channel #"), this));
    result->addWidget(m_channel);
    result->addWidget(new QLabel(QStringLiteral("in bank "), this));
    result->addWidget(m_bank);
    result->addWidget(new QLabel(QStringLiteral("contains this data."), this));
    result->addStretch();

    auto *options = new QHBoxLayout;
    options->addWidget(fieldBox);
    options->addWidget(scopeBox);
    auto *top = new QHBoxLayout;
    top->addWidget(m_text, 1);
    top->addWidget(find);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addLayout(result);

    connect(find, &QPushButton::clicked, this, &FindDialog::findNext);
    // textEdited fires only on user edits, not on setText, so only typing resets the finder's text
    // state.
    connect(m_text, &QLineEdit::textEdited, this, [this] { m_finder.textChanged(); });
    // clicked rather than toggled, so the restoring setChecked calls above neither write settings
    // nor notify the finder.
    connect(m_frequency, &QRadioButton::clicked, this, [this] {
        m_session.settings.findoptie0 = 0;
        m_finder.fieldChanged();
    });
    connect(m_comments, &QRadioButton::clicked, this, [this] {
        m_session.settings.findoptie0 = 1;
        m_finder.fieldChanged();
    });
    connect(m_currentBank, &QRadioButton::clicked, this, [this] {
        m_session.settings.findoptie1 = 0;
        m_finder.scopeChanged();
    });
    connect(m_allBanks, &QRadioButton::clicked, this, [this] {
        m_session.settings.findoptie1 = 1;
        m_finder.scopeChanged();
    });
}

bool FindDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in the text box are consumed by returning true: the finder first hears
    // about Enter, then the search runs as with the button. Other keys and watched objects go to
    // the base filter.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_finder.enterPressed();
            findNext();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindDialog::findNext()
{
    const QString text = m_text->text();
    // Empty text does nothing at all and leaves the previous result shown.
    if (text.isEmpty())
        return;
    // The labels are cleared before searching, so a miss leaves the result line blank.
    m_channel->clear();
    m_bank->clear();
    const TagFinder::Hit hit = m_finder.findNext(
        m_session.image, text, m_comments->isChecked() ? TagFinder::Field::Tag : TagFinder::Field::Frequency,
        m_allBanks->isChecked() ? TagFinder::Scope::AllBanks : TagFinder::Scope::CurrentBank,
        m_session.currentBank);
    if (!hit.found)
        return;
    m_channel->setText(QString::number(hit.channel));
    // A bank value of 0 or less leaves the bank label empty while the channel is still shown.
    if (hit.bank > 0)
        m_bank->setText(QString::number(hit.bank));
    if (showHit) {
        // The hit channel is split into bank and row: if bankOfAbsolute returns 3 for channel 345,
        // the row passed is 345 − 300 = 45.
        const int bank = bankOfAbsolute(hit.channel);
        showHit(bank, hit.channel - bank * 100);
    }
}

} // namespace korvel
