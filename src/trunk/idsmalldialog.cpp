/*
 * Builds three small dialogs around the ID lists. ListTagsDialog edits the ten tags of one bank in
 * line edits and writes them back to the memory image only on Ok. TagReplaceDialog keeps no data
 * of its own: Apply passes its two texts to the callback it was built with. IdCopyDialog fills two
 * combo boxes from idCopyItems for the chosen unit and scope. It tracks in m_pending whether an
 * operation has been picked but not yet run, and runs it through applyIdCopy on Apply or on Ok.
 */
#include "idsmalldialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Tag boxes: characters 32..126 except "," and the double quote.
QValidator *tagValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ !#-+\\--~]*")), parent);
}

// None of these buttons becomes the auto default, so Return in a line edit does not click Ok,
// Apply or any other of them.
QPushButton *button(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---------------------------------------------------------------- list tags

ListTagsDialog::ListTagsDialog(MemoryImage &image, int bank, bool fixedFont, QWidget *parent)
    : QDialog(parent), m_image(image), m_bank(bank)
{
    setWindowTitle(QStringLiteral("Scan List Tags Bank %1").arg(bank + 1));
    setObjectName(QStringLiteral("listtags"));
    auto *grid = new QGridLayout;
    // One validator is shared by all ten boxes; its parent is the dialog, so it lives as long as
    // the boxes do.
    QValidator *filter = tagValidator(this);
    for (int l = 0; l < 10; ++l) {
        auto *box = new QLineEdit(image.idListTags[bank][l], this);
        box->setObjectName(QStringLiteral("list%1").arg(l + 1));
        // Up to 17 characters are accepted while typing, while the Center and Left buttons cut
        // tags to 16.
        box->setMaxLength(17);
        box->setValidator(filter);
        if (fixedFont)
            box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The count label starts at the loaded tag's length, and the lambda updates it on every
        // edit, including edits made by the buttons below.
        auto *length = new QLabel(QString::number(box->text().size()), this);
        connect(box, &QLineEdit::textChanged, length, [length](const QString &t) { length->setText(QString::number(t.size())); });
        grid->addWidget(new QLabel(QStringLiteral("List No.%1").arg(l + 1), this), l, 0);
        grid->addWidget(box, l, 1);
        grid->addWidget(length, l, 2);
        m_boxes[l] = box;
    }
    QPushButton *centre = button(this, QStringLiteral("Center"), QStringLiteral("center"));
    QPushButton *left = button(this, QStringLiteral("Left"), QStringLiteral("left"));
    QPushButton *defaults = button(this, QStringLiteral("Default"), QStringLiteral("defaults"));
    QPushButton *clear = button(this, QStringLiteral("Clear All"), QStringLiteral("clearAll"));
    QPushButton *ok = button(this, QStringLiteral("Ok"), QStringLiteral("ok"));
    QPushButton *cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("cancel"));
    // Center, Left, Default and Clear All change only the boxes; nothing reaches the image until
    // Ok.
    connect(centre, &QPushButton::clicked, this, [this] {
        for (QLineEdit *b : m_boxes)
            b->setText(centreTag(b->text()));
    });
    connect(left, &QPushButton::clicked, this, [this] {
        for (QLineEdit *b : m_boxes)
            b->setText(alignTagLeft(b->text()));
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        // defaultListTag takes one-based numbers, so bank index 0 and list index 0 give "Bank 1
        // List 1".
        for (int l = 0; l < 10; ++l)
            m_boxes[l]->setText(defaultListTag(m_bank + 1, l + 1));
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit *b : m_boxes)
            b->clear();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Ok copies all ten boxes, so tags left untouched are written back as they were.
        for (int l = 0; l < 10; ++l)
            m_image.idListTags[m_bank][l] = m_boxes[l]->text();
        accept();
    });
    // Cancel closes without touching idListTags.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {centre, left, defaults, clear})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(ok);
    side->addWidget(cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(side);
}

// ---------------------------------------------------------------- tag replace

TagReplaceDialog::TagReplaceDialog(std::function<void(const QString &, const QString &)> apply, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace Text Tag:"));
    setObjectName(QStringLiteral("vervangtrunk"));
    auto *find = new QLineEdit(this);
    find->setObjectName(QStringLiteral("find"));
    auto *replacement = new QLineEdit(this);
    replacement->setObjectName(QStringLiteral("replacement"));
    // Both boxes take at most 17 characters, the same limit as the list tag boxes.
    for (QLineEdit *e : {find, replacement})
        e->setMaxLength(17);
    QPushButton *applyButton = button(this, QStringLiteral("Apply"), QStringLiteral("apply"));
    QPushButton *close = button(this, QStringLiteral("Close"), QStringLiteral("close"));
    // Each click passes the current texts to the callback and leaves the dialog open, so several
    // replacements can be run in a row.
    connect(applyButton, &QPushButton::clicked, this,
            [=] { apply(find->text(), replacement->text()); });
    // Close only accepts; every change was already made by earlier Apply clicks.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Find What:"), this), 0, 0);
    grid->addWidget(find, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Replace With:"), this), 1, 0);
    grid->addWidget(replacement, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(close);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

// ---------------------------------------------------------------- ID copy

IdCopyDialog::IdCopyDialog(MemoryImage &image, int bank, QWidget *parent)
    : QDialog(parent), m_image(image), m_bank(bank)
{
    setWindowTitle(QStringLiteral("Edit Trunk ID's"));
    setObjectName(QStringLiteral("editrunk"));
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new QComboBox(this);
    m_to->setObjectName(QStringLiteral("to"));
    for (QComboBox *c : {m_from, m_to}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(36);
    }
    auto radio = [this](const QString &text, const QString &name) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(name);
        return r;
    };
    m_ids = radio(QStringLiteral("ID's"), QStringLiteral("ids"));
    m_lists = radio(QStringLiteral("Lists"), QStringLiteral("lists"));
    m_active = radio(QStringLiteral("Active Bank"), QStringLiteral("activeBank"));
    m_all = radio(QStringLiteral("All Banks"), QStringLiteral("allBanks"));
    m_ops = {radio(QStringLiteral("&Copy"), QStringLiteral("copy")), radio(QStringLiteral("&Move"), QStringLiteral("move")),
             radio(QStringLiteral("&Swap"), QStringLiteral("swap"))};
    // Each group gets its own QButtonGroup, so only the radio buttons passed in one call exclude
    // each other.
    auto group = [this](std::initializer_list<QRadioButton *> buttons, const QString &title) {
        auto *box = new QGroupBox(title, this);
        auto *h = new QHBoxLayout(box);
        auto *g = new QButtonGroup(box);
        for (QRadioButton *b : buttons) {
            h->addWidget(b);
            g->addButton(b);
        }
        return box;
    };
    m_apply = button(this, QStringLiteral("&Apply"), QStringLiteral("apply"));
    // Apply stays disabled until an operation or a From/To pick makes something pending.
    m_apply->setEnabled(false);
    QPushButton *ok = button(this, QStringLiteral("Ok"), QStringLiteral("ok"));
    QPushButton *cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("cancel"));
    connect(m_apply, &QPushButton::clicked, this, &IdCopyDialog::apply);
    connect(ok, &QPushButton::clicked, this, &IdCopyDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing an operation or activating a From or To item marks the work as pending and enables
    // Apply.
    auto changed = [this] {
        m_pending = true;
        m_apply->setEnabled(true);
    };
    // Another mode or scope lists other items: the old From and To name different IDs there,
    // so the selection starts empty and nothing is pending until the user picks again.
    for (QRadioButton *r : {m_ids, m_lists, m_active, m_all})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                fill(false);
                m_pending = false;
                m_apply->setEnabled(false);
            }
        });
    for (QRadioButton *r : m_ops)
        connect(r, &QRadioButton::toggled, this, changed);
    // activated fires only for user picks, not for the setCurrentIndex calls made in fill.
    connect(m_from, &QComboBox::activated, this, changed);
    connect(m_to, &QComboBox::activated, this, changed);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From:"), this), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 0);
    grid->addWidget(m_to, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(group({m_ids, m_lists}, QString()));
    layout->addWidget(group({m_active, m_all}, QString()));
    layout->addWidget(group({m_ops[0], m_ops[1], m_ops[2]}, QString()));
    layout->addLayout(buttons);
    // Checked once each choice sits in its own group (siblings would exclude each other).
    for (QRadioButton *r : {m_ids, m_active, m_ops[0]}) {
        r->blockSignals(true);
        r->setChecked(true);
        r->blockSignals(false);
    }
    // Both combo boxes were empty, so both saved indices are -1 and both lists start at item 0.
    fill();
}

IdCopyUnit IdCopyDialog::unit() const
{
    // Lists applies only while its button is checked; otherwise the dialog works on IDs.
    return m_lists->isChecked() ? IdCopyUnit::Lists : IdCopyUnit::Ids;
}

IdCopyScope IdCopyDialog::scope() const
{
    return m_all->isChecked() ? IdCopyScope::AllBanks : IdCopyScope::ActiveBank;
}

IdCopyOp IdCopyDialog::op() const
{
    // Move or Swap is chosen only when its button is checked; in every other case the operation is
    // Copy.
    return m_ops[1]->isChecked() ? IdCopyOp::Move : m_ops[2]->isChecked() ? IdCopyOp::Swap : IdCopyOp::Copy;
}

void IdCopyDialog::fill(bool keepSelection)
{
    // The indices are read before the lists are cleared, because clearing resets them.
    const int from = keepSelection ? m_from->currentIndex() : -1;
    const int to = keepSelection ? m_to->currentIndex() : -1;
    const QStringList items = idCopyItems(m_image, m_bank, unit(), scope());
    for (QComboBox *c : {m_from, m_to}) {
        // Signals are blocked while the items change, so clearing and refilling emit no
        // index-change signals.
        c->blockSignals(true);
        c->clear();
        c->addItems(items);
        c->blockSignals(false);
    }
    if (!keepSelection) {
        m_from->setCurrentIndex(-1);
        m_to->setCurrentIndex(-1);
        return;
    }
    // An index beyond the new list, for example 105 when the new list holds 11 items, falls back
    // to item 0.
    m_from->setCurrentIndex(from >= 0 && from < items.size() ? from : 0);
    m_to->setCurrentIndex(to >= 0 && to < items.size() ? to : 0);
}

void IdCopyDialog::apply()
{
    // m_applied becomes true only when applyIdCopy reports a change, so a refused pick such as
    // From equal to To leaves it as it was.
    if (applyIdCopy(m_image, m_bank, unit(), scope(), op(), m_from->currentIndex(), m_to->currentIndex()))
        m_applied = true;
    // The pending flag is cleared even when nothing was applied, so Ok does not run the same pick
    // again.
    m_pending = false;
    m_apply->setEnabled(false);
    // Refilling rebuilds the item texts to show the entries after the operation, while both picks
    // are kept.
    fill();
}

void IdCopyDialog::accept()
{
    // Ok runs a pending operation first, so a pick made without pressing Apply is not lost.
    if (m_pending)
        apply();
    QDialog::accept();
}

} // namespace korvel
