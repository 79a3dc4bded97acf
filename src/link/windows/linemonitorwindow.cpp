/*
 * Shows the lines recorded in a LineRing in a filterable table that catches up by polling. A timer
 * calls refresh every 100 ms. refresh asks the ring for entries after the last sequence number
 * seen and appends them to LineTableModel. The model keeps them in a deque capped at the ring's
 * capacity and turns them into five columns of text. A case-insensitive proxy matching every
 * column sits between the model and the view. Copy and Save As map proxy rows back to model
 * entries and format them. Clear empties both the ring and the model. m_attachment ties the ring
 * to the tap for the window's lifetime.
 */
#include "linemonitorwindow.h"

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace korvel {

int LineTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LineTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LineTableModel::data(const QModelIndex &index, int role) const
{
    // Guards against rows the view may still ask for while the row count is changing.
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const LineEntry &e = m_rows[size_t(index.row())];
    // Numeric columns are right-aligned; port, direction and text are left-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Time || index.column() == Reply ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Time:
        // One decimal place, so 12.345 ms shows as "12.3".
        return QString::number(e.ms, 'f', 1);
    case Port:
        return e.port;
    case Direction:
        return directionText(e.direction);
    case Text:
        // Note entries are shown as their Latin-1 bytes. Line data goes through visibleText in the
        // current style.
        return e.direction == LineEntry::Note ? QString::fromLatin1(e.bytes) : visibleText(e.bytes, m_style);
    case Reply:
        // A negative replyMs means no reply time, which leaves the cell empty.
        return e.replyMs >= 0 ? QString::number(e.replyMs, 'f', 1) : QString();
    default:
        return {};
    }
}

QVariant LineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column titles are given; the vertical header is hidden in the window anyway.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Time:
        return QStringLiteral("ms");
    case Port:
        return QStringLiteral("Port");
    case Direction:
        return QStringLiteral("Dir");
    case Text:
        return QStringLiteral("Line");
    case Reply:
        return QStringLiteral("Reply ms");
    default:
        return {};
    }
}

void LineTableModel::append(const QList<LineEntry> &entries)
{
    if (entries.isEmpty())
        return;
    // New rows go after the last one. For example, 3 rows plus 2 entries inserts rows 3 to 4.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    for (const LineEntry &e : entries)
        m_rows.push_back(e);
    endInsertRows();
    // Trims from the front after inserting. With capacity 1000, 998 rows plus 5 entries makes
    // 1003, so over is 3 and rows 0 to 2 are removed.
    const int over = int(m_rows.size()) - m_capacity;
    if (over > 0) {
        beginRemoveRows({}, 0, over - 1);
        m_rows.erase(m_rows.begin(), m_rows.begin() + over);
        endRemoveRows();
    }
}

void LineTableModel::setStyle(VisibleStyle style)
{
    // Skips the reset when nothing changes, which keeps the view's selection and scroll position.
    if (style == m_style)
        return;
    // A style change may alter every Text cell, so the whole model is reset.
    beginResetModel();
    m_style = style;
    endResetModel();
}

void LineTableModel::clear()
{
    // Empties only the table. clearAll empties the ring separately.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

LineMonitorWindow::LineMonitorWindow(Session &session, LineRing &ring, QWidget *parent, LineTap &tap)
    : QWidget(parent, Qt::Window), m_session(session), m_ring(ring), m_tap(tap), m_attachment(tap, ring)
{
    setObjectName(QStringLiteral("lineMonitor"));
    setWindowTitle(QStringLiteral("Line Monitor"));

    // The model's cap equals the ring's capacity, so the table never holds more lines than the
    // ring can.
    m_model = new LineTableModel(ring.capacity(), this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // A key column of -1 makes the filter match text in any column.
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("lines"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    // Row height is the font height plus 4 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->setWordWrap(false);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view->horizontalHeader()->setStretchLastSection(false);
    // The Text column takes the spare width; the others keep the fixed widths below.
    m_view->horizontalHeader()->setSectionResizeMode(LineTableModel::Text, QHeaderView::Stretch);
    m_view->setColumnWidth(LineTableModel::Time, 90);
    m_view->setColumnWidth(LineTableModel::Port, 110);
    m_view->setColumnWidth(LineTableModel::Direction, 40);
    m_view->setColumnWidth(LineTableModel::Reply, 80);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter"));
    m_filter->setClearButtonEnabled(true);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The count is refreshed because the number of shown rows changes with the filter.
        m_proxy->setFilterFixedString(text);
        updateCount();
    });

    m_pause = new QPushButton(QStringLiteral("&Pause"), this);
    m_pause->setObjectName(QStringLiteral("pause"));
    m_pause->setCheckable(true);
    connect(m_pause, &QPushButton::toggled, this, [this](bool on) {
        // Releasing Pause catches up at once instead of waiting for the next tick.
        if (!on)
            refresh();
        updateCount();
    });
    auto *clear = new QPushButton(QStringLiteral("C&lear"), this);
    clear->setObjectName(QStringLiteral("clear"));
    connect(clear, &QPushButton::clicked, this, &LineMonitorWindow::clearAll);
    auto *copy = new QPushButton(QStringLiteral("&Copy"), this);
    copy->setObjectName(QStringLiteral("copy"));
    connect(copy, &QPushButton::clicked, this, &LineMonitorWindow::copyLines);
    auto *save = new QPushButton(QStringLiteral("Save &As..."), this);
    save->setObjectName(QStringLiteral("saveAs"));
    connect(save, &QPushButton::clicked, this, &LineMonitorWindow::saveAs);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Filter:"), this));
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_pause);
    bar->addWidget(clear);
    bar->addWidget(copy);
    bar->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_count);
    resize(760, 440);

    const QFontMetrics metrics(m_view->font());
    // Symbols are used only when the fixed font has both the CR and LF symbol characters;
    // otherwise escapes are shown.
    setVisibleStyle(metrics.inFont(QChar(0x240D)) && metrics.inFont(QChar(0x240A)) ? VisibleStyle::Symbols
                                                                                     : VisibleStyle::Escapes);

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &LineMonitorWindow::refresh);
    m_timer.start();
    // Fills the table right away, so a newly opened window is not empty for the first 100 ms.
    refresh();
    updateCount();
}

LineMonitorWindow::~LineMonitorWindow() = default;

LineMonitorWindow *LineMonitorWindow::showFor(Session &session, QWidget *parent)
{
    LineMonitorWindow *w = nullptr;
    if (parent) {
        // Only direct children of parent are searched. If there are several, the last one found is
        // used.
        for (QObject *child : parent->children())
            if (auto *m = dynamic_cast<LineMonitorWindow *>(child))
                w = m;
    }
    if (!w) {
        w = new LineMonitorWindow(session, sharedLineRing(), parent);
        // A closed monitor deletes itself, so the next showFor builds a fresh one.
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool LineMonitorWindow::paused() const
{
    return m_pause->isChecked();
}

void LineMonitorWindow::refresh()
{
    // While paused the ring keeps recording. The next refresh picks up everything since m_lastSeq,
    // limited by what the ring still holds.
    if (paused())
        return;
    const QList<LineEntry> fresh = m_ring.since(m_lastSeq);
    if (fresh.isEmpty())
        return;
    // Remembers the newest sequence number, so the next call asks only for later entries.
    m_lastSeq = fresh.last().seq;
    QScrollBar *bar = m_view->verticalScrollBar();
    // Checked before appending, so the view follows new lines only when the user was already at
    // the bottom.
    const bool atEnd = bar->value() >= bar->maximum();
    m_model->append(fresh);
    if (atEnd)
        m_view->scrollToBottom();
    updateCount();
}

void LineMonitorWindow::updateCount()
{
    QString text = QStringLiteral("%1 of %2 lines").arg(m_proxy->rowCount()).arg(m_model->rowCount());
    if (paused())
        text += QStringLiteral(" (paused)");
    m_count->setText(text);
}

QStringList LineMonitorWindow::shownLines() const
{
    QStringList out;
    // Walks proxy rows in view order and maps each to its source entry, so the filter and the
    // order on screen both apply.
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        out << formatEntry(m_model->entry(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
    return out;
}

void LineMonitorWindow::copyLines()
{
    QList<int> rows;
    // selectedRows gives proxy rows in selection order; sorting puts them back in on-screen order.
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    // With nothing selected, Copy takes every shown line.
    if (rows.isEmpty()) {
        lines = shownLines();
    } else {
        for (int r : rows)
            lines << formatEntry(m_model->entry(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
    }
    // Each line, the last included, ends with a newline.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void LineMonitorWindow::saveAs()
{
    // Without a file chooser, Save As does nothing.
    if (!m_session.files)
        return;
    const QString path = m_session.files->saveFile(QStringLiteral("Save As"), m_session.startFolder(),
                                                   QStringLiteral("Text Files|*.txt|All Files|*.*"),
                                                   QStringLiteral("linemonitor.txt"));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    QFile f(path);
    QByteArray text;
    for (const QString &line : shownLines())
        text += line.toUtf8() + '\n';
    // A failure to open, a short write or a failed flush is reported, but only if a prompter
    // exists.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() || !f.flush()) {
        if (m_session.prompter)
            m_session.prompter->message(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + f.errorString(),
                                        QStringLiteral("Error"), Prompter::Icon::Critical);
    }
}

void LineMonitorWindow::clearAll()
{
    // The ring is cleared too, so unpausing or the next tick does not bring the old lines back.
    m_ring.clear();
    m_model->clear();
    updateCount();
}

} // namespace korvel
