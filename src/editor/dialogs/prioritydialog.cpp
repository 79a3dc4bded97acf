/*
 * Shows ten priority-channel boxes, one per bank, filled from image.priorityChannels. The dialog
 * owns a ScannerSession for its whole life and runs an opening sequence on it as soon as it is
 * built. Read and Send run banklink sequences on that session under a wait cursor, which their
 * completion callbacks clear. Close and Send first normalise the boxes through store, which writes
 * the values into the image; Read only changes the boxes.
 */
#include "prioritydialog.h"

#include "editor/editing/banktables.h"

#include "core/session.h"
#include "link/setup/banklink.h"
#include "link/port/scannersession.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvel {

PriorityDialog::PriorityDialog(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Priority Channels:"));
    setObjectName(QStringLiteral("priority"));

    // One digits-only validator is shared by all boxes; with the four-character limit, toInt in
    // store sees 0–9999, and empty text gives 0.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto *grid = new QGridLayout;
    for (int b = 0; b < 10; ++b) {
        m_boxes[b] = new QLineEdit(QString::number(session.image.priorityChannels[b]), this);
        m_boxes[b]->setObjectName(QStringLiteral("priority%1").arg(b));
        m_boxes[b]->setMaxLength(4);
        m_boxes[b]->setValidator(digits);
        m_boxes[b]->setToolTip(BankTables::priorityRange(b));
        m_boxes[b]->setMaximumWidth(m_boxes[b]->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        // Banks 0..4 fill the first label/box column pair and banks 5..9 the second; for example
        // bank 7 goes to row 2, label column 2, box column 3.
        const int row = b % 5;
        const int col = (b / 5) * 2;
        grid->addWidget(new QLabel(QStringLiteral("Bank %1:").arg(b + 1), this), row, col);
        grid->addWidget(m_boxes[b], row, col + 1);
    }

    auto *read = new QPushButton(QStringLiteral("Read"), this);
    read->setObjectName(QStringLiteral("read"));
    auto *send = new QPushButton(QStringLiteral("Send"), this);
    send->setObjectName(QStringLiteral("send"));
    for (QPushButton *b : {read, send})
        b->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(send);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(read, &QPushButton::clicked, this, &PriorityDialog::readScanner);
    connect(send, &QPushButton::clicked, this, &PriorityDialog::sendScanner);

    // The dialog holds its own port while it is open, woken up as it opens.
    m_scanner = std::make_unique<ScannerSession>(session.settings);
    const int family = session.settings.family();
    // The family is copied into the lambda so the opening sequence does not read the settings
    // later.
    m_scanner->run([family](ScannerLine &line) { banklink::priorityOpening(line, family); });
}

PriorityDialog::~PriorityDialog()
{
    m_scanner.reset(); // stops a running sequence and closes the port
}

void PriorityDialog::readScanner()
{
    // The texts go into shared storage so the sequence and the completion callback work on the
    // same array; the completion writes what the sequence left there back into the boxes.
    auto boxes = std::make_shared<std::array<QString, 10>>();
    for (int b = 0; b < 10; ++b)
        (*boxes)[b] = m_boxes[b]->text();
    setCursor(Qt::WaitCursor);
    m_scanner->run([boxes](ScannerLine &line) { banklink::readPriorities(line, *boxes); },
                   [this, boxes] {
                       for (int b = 0; b < 10; ++b)
                           m_boxes[b]->setText((*boxes)[b]);
                       unsetCursor();
                   });
}

void PriorityDialog::sendScanner()
{
    // Normalising first means the scanner is sent the same corrected values that the image now
    // holds.
    store();
    std::array<QString, 10> boxes;
    for (int b = 0; b < 10; ++b)
        boxes[b] = m_boxes[b]->text();
    setCursor(Qt::WaitCursor);
    m_scanner->run([boxes](ScannerLine &line) { banklink::sendPriorities(line, boxes); }, [this] { unsetCursor(); });
}

void PriorityDialog::store()
{
    for (int b = 0; b < 10; ++b) {
        // Each value is corrected against its bank's range, shown in its corrected text form and
        // kept in the image.
        const int v = BankTables::correctedPriority(b, m_boxes[b]->text().toInt());
        m_boxes[b]->setText(BankTables::priorityText(v));
        m_session.image.priorityChannels[b] = v;
    }
}

} // namespace korvel
