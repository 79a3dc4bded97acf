/*
 * Shows two rows of ten check boxes, one row for scan banks and one for search banks, each box
 * checked from the session image's active flags. Each row's All and Clr buttons set or clear all
 * ten boxes of that row. Ok runs store(), which copies the boxes back into the image as 1 or 0,
 * and then accepts. Cancel rejects and leaves the image unchanged.
 */
#include "activebanksdialog.h"

#include "core/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

ActiveBanksDialog::ActiveBanksDialog(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Active Banks:"));
    setObjectName(QStringLiteral("activebanks"));

    auto *grid = new QGridLayout;
    // addRow writes the new boxes into the array it is given, so that array needs room for ten.
    // The All and Clr lambdas capture that pointer, which points into the dialog's own member
    // arrays.
    auto addRow = [&](int row, const QString &caption, const QString &name, QCheckBox **boxes,
                      const std::array<int, 10> &values) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        for (int b = 0; b < 10; ++b) {
            boxes[b] = new QCheckBox(QString::number(b + 1), this);
            boxes[b]->setObjectName(name + QString::number(b));
            // Only a stored value of exactly 1 shows as checked; any other value shows unchecked
            // and is written back as 0 by store().
            boxes[b]->setChecked(values[b] == 1);
            grid->addWidget(boxes[b], row, b + 1);
        }
        auto *all = new QPushButton(QStringLiteral("All"), this);
        all->setObjectName(name + QStringLiteral("All"));
        auto *clr = new QPushButton(QStringLiteral("Clr"), this);
        clr->setObjectName(name + QStringLiteral("Clr"));
        // With autoDefault off, these buttons do not become the default button when they get
        // focus.
        for (QPushButton *b : {all, clr})
            b->setAutoDefault(false);
        grid->addWidget(all, row, 11);
        grid->addWidget(clr, row, 12);
        connect(all, &QPushButton::clicked, this, [boxes] {
            for (int b = 0; b < 10; ++b)
                boxes[b]->setChecked(true);
        });
        connect(clr, &QPushButton::clicked, this, [boxes] {
            for (int b = 0; b < 10; ++b)
                boxes[b]->setChecked(false);
        });
    };
    addRow(0, QStringLiteral("Scanbank:"), QStringLiteral("scan"), m_scan, session.image.scanBankActive);
    addRow(1, QStringLiteral("Searchbank:"), QStringLiteral("search"), m_search, session.image.searchBankActive);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The image is written before accept(), so it already holds the new flags when the caller sees
    // the result.
    connect(ok, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ActiveBanksDialog::store()
{
    for (int b = 0; b < 10; ++b) {
        m_session.image.scanBankActive[b] = m_scan[b]->isChecked() ? 1 : 0;
        m_session.image.searchBankActive[b] = m_search[b]->isChecked() ? 1 : 0;
    }
}

} // namespace korvel
