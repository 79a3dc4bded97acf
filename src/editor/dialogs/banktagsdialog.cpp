/*
 * Edits twelve bank tag strings of the session image: banks 1 to 10, the dummy bank and a hidden,
 * disabled "Search" slot. Typed keys are filtered in eventFilter through
 * BankTables::acceptsTagChar, and edited or pasted text is passed through bankTagText. A count
 * label beside each box shows its current length. Default, Clear All, Left and Center change only
 * the box texts. store() copies the boxes into the image through BankTables::storedTag, and Ok
 * stores and then accepts. The dialog owns a ScannerSession that runs an opening job at
 * construction; "Update scanner now" stores the boxes and then sends the tags of banks 1 to 10
 * over that session.
 */
#include "banktagsdialog.h"

#include "editor/table/textfilter.h"

#include "editor/editing/banktables.h"

#include "core/session.h"
#include "link/setup/banklink.h"
#include "link/port/scannersession.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

BankTagsDialog::BankTagsDialog(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Setup Bank Tags"));
    setObjectName(QStringLiteral("banktags"));

    auto *grid = new QGridLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < Boxes; ++i) {
        // Slots 0 to 9 are captioned "Bank 1" to "Bank 10", slot 10 is "Dummy" and slot 11 is
        // "Search".
        QString caption = i < 10 ? QStringLiteral("Bank %1").arg(i + 1)
                                 : i == 10 ? QStringLiteral("Dummy") : QStringLiteral("Search");
        auto *label = new QLabel(caption + QLatin1Char(':'), this);
        m_boxes[i] = new QLineEdit(session.image.bankTags[i], this);
        m_boxes[i]->setObjectName(QStringLiteral("tag%1").arg(i));
        m_boxes[i]->setMaxLength(16);
        if (session.settings.ffont == 1)
            m_boxes[i]->setFont(fixed);
        // The minimum width leaves room for 14 'W' characters, so the box fits nearly a full
        // 16-character tag.
        m_boxes[i]->setMinimumWidth(m_boxes[i]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
        m_boxes[i]->installEventFilter(this);
        // A paste gets the filter typed keys get (no comma, no quote, nothing beyond Latin-1).
        connect(m_boxes[i], &QLineEdit::textEdited, this, [box = m_boxes[i]](const QString &text) {
            const QString clean = bankTagText(text);
            if (clean != text) {
                // The cursor moves back by the number of characters removed. For example, with
                // text "ab,c", the cursor at 4 and clean text "abc", the cursor lands at 3. qMax
                // keeps the position from going below zero.
                const int pos = box->cursorPosition() - int(text.size() - clean.size());
                box->setText(clean);
                box->setCursorPosition(qMax(0, pos));
            }
        });
        m_counts[i] = new QLabel(this);
        m_counts[i]->setObjectName(QStringLiteral("count%1").arg(i));
        m_counts[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
        // The first count is set by hand because the box got its text before textChanged was
        // connected.
        m_counts[i]->setText(QString::number(m_boxes[i]->text().size()));
        connect(m_boxes[i], &QLineEdit::textChanged, m_counts[i],
                [l = m_counts[i]](const QString &t) { l->setText(QString::number(t.size())); });
        grid->addWidget(label, i, 0);
        grid->addWidget(m_boxes[i], i, 1);
        grid->addWidget(m_counts[i], i, 2);
        // Slot 11 is hidden and disabled, but store() still copies its text into the image.
        if (i == 11) {
            label->hide();
            m_boxes[i]->hide();
            m_boxes[i]->setEnabled(false);
            m_counts[i]->hide();
        }
    }

    auto *hint = new QLabel(QStringLiteral("Maximum 16 characters are allowed."), this);

    // Every button has autoDefault off. The event filter also swallows Enter in the boxes, so
    // Enter never clicks Ok.
    auto makeButton = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *defaults = makeButton(QStringLiteral("Default"), QStringLiteral("defaults"));
    QPushButton *clear = makeButton(QStringLiteral("Clear All"), QStringLiteral("clearAll"));
    QPushButton *left = makeButton(QStringLiteral("Left"), QStringLiteral("left"));
    QPushButton *centre = makeButton(QStringLiteral("Center"), QStringLiteral("center"));
    QPushButton *update = makeButton(QStringLiteral("Update scanner now"), QStringLiteral("updateScanner"));
    QPushButton *ok = makeButton(QStringLiteral("Ok"), QStringLiteral("ok"));
    QPushButton *cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("cancel"));

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {defaults, clear, left, centre})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(update);
    side->addWidget(ok);
    side->addWidget(cancel);

    auto *main = new QHBoxLayout;
    main->addLayout(grid);
    main->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(main);
    layout->addWidget(hint);

    connect(defaults, &QPushButton::clicked, this, &BankTagsDialog::setDefaults);
    connect(clear, &QPushButton::clicked, this, &BankTagsDialog::clearAll);
    connect(left, &QPushButton::clicked, this, &BankTagsDialog::leftJustify);
    connect(centre, &QPushButton::clicked, this, &BankTagsDialog::center);
    connect(ok, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(update, &QPushButton::clicked, this, &BankTagsDialog::updateScanner);

    // The dialog holds its own port while it is open, woken up as it opens.
    m_scanner = std::make_unique<ScannerSession>(session.settings);
    // The opening job and later updates use the communication delay taken from the settings.
    const double delay = banklink::communicationDelay(session.settings);
    m_scanner->run([delay](ScannerLine &line) { banklink::bankTagsOpening(line, delay); });
}

BankTagsDialog::~BankTagsDialog()
{
    m_scanner.reset(); // stops a running update and closes the port
}

void BankTagsDialog::updateScanner()
{
    // store() runs first so the image holds the edited tags. The ten tags are then copied into the
    // lambda by value, so edits made after the click do not change the job that was started.
    store();
    std::array<QString, 10> tags;
    for (int b = 0; b < 10; ++b)
        tags[b] = m_session.image.bankTags[b];
    const double delay = banklink::communicationDelay(m_session.settings);
    m_scanner->run([tags, delay](ScannerLine &line) { banklink::updateBankTags(line, tags, delay); });
}

bool BankTagsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true; // Enter neither edits nor closes the dialog
        const QString text = key->text();
        // A key whose text is exactly one character is swallowed unless that character is an
        // accepted tag character. Escape and keys with empty text, such as the arrow keys, pass
        // through.
        if (key->key() != Qt::Key_Escape && text.size() == 1 && !BankTables::acceptsTagChar(text.at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BankTagsDialog::setDefaults()
{
    // The defaults are "Bank: 1" to "Bank: 10", "Dummy" and "Search"; the hidden slot 11 is set as
    // well.
    for (int i = 0; i < 10; ++i)
        m_boxes[i]->setText(QStringLiteral("Bank: %1").arg(i + 1));
    m_boxes[10]->setText(QStringLiteral("Dummy"));
    m_boxes[11]->setText(QStringLiteral("Search"));
}

void BankTagsDialog::clearAll()
{
    // Clears all twelve boxes, including the hidden slot.
    for (QLineEdit *b : m_boxes)
        b->clear();
}

void BankTagsDialog::leftJustify()
{
    // Only slots 0 to 10 are realigned here and in center(); slot 11 keeps its text.
    for (int i = 0; i <= 10; ++i)
        m_boxes[i]->setText(BankTables::leftTag(m_boxes[i]->text()));
}

void BankTagsDialog::center()
{
    for (int i = 0; i <= 10; ++i)
        m_boxes[i]->setText(BankTables::centerTag(m_boxes[i]->text()));
}

void BankTagsDialog::store()
{
    // All twelve slots are written, each normalized by storedTag.
    for (int i = 0; i < Boxes; ++i)
        m_session.image.bankTags[i] = BankTables::storedTag(m_boxes[i]->text());
}

} // namespace korvel
