/*
 * A modal form for the tag replace: two line edits for the find text and the replacement, and a
 * pair of radio buttons for the scope. Each Apply passes the boxes' texts, the All Banks state and
 * the session's current bank and prompter to replaceTags, which edits the session's memory image
 * in place. The count it returns is added to m_changed, so changedTags reports the total over
 * every Apply. Close only accepts the dialog and replaces nothing.
 */
#include "replacedialog.h"

#include "editor/editing/findreplace.h"

#include "core/session.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

ReplaceDialog::ReplaceDialog(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Replace Text Tag:"));
    setObjectName(QStringLiteral("vervang"));

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findWhat"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceWith"));
    for (QLineEdit *e : {m_find, m_replace}) {
        e->setMaxLength(17);
        // The minimum width is 17 advances of 'W', one of the widest glyphs, so the box shows its
        // full 17 allowed characters without scrolling.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 17);
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Find What:"), m_find);
    form->addRow(QStringLiteral("Replace With:"), m_replace);

    auto *scopeBox = new QGroupBox(this);
    auto *scopeLayout = new QHBoxLayout(scopeBox);
    auto *current = new QRadioButton(QStringLiteral("Current Bank"), scopeBox);
    current->setObjectName(QStringLiteral("scopeCurrentBank"));
    m_allBanks = new QRadioButton(QStringLiteral("All Banks"), scopeBox);
    m_allBanks->setObjectName(QStringLiteral("scopeAllBanks"));
    // Both buttons share one group box and so are exclusive; only m_allBanks is kept as a member,
    // because its checked state alone decides the scope.
    current->setChecked(true);
    scopeLayout->addWidget(current);
    scopeLayout->addWidget(m_allBanks);

    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("apply"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(scopeBox);
    layout->addLayout(buttons);

    connect(apply, &QPushButton::clicked, this, &ReplaceDialog::apply);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ReplaceDialog::apply()
{
    // Each Apply replaces at most the first occurrence in each tag. Pressing Apply again with the
    // same texts changes any tag that still contains the find text, and that tag is counted again.
    m_changed += replaceTags(m_session.image, m_find->text(), m_replace->text(), m_allBanks->isChecked(),
                             m_session.currentBank, m_session.prompter);
}

} // namespace korvel
