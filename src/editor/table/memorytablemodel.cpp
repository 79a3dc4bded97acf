#include "memorytablemodel.h"

#include "core/columns.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace korvel {

MemoryTableModel::MemoryTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    setFamily(0);
}

void MemoryTableModel::setFamily(int family)
{
    beginResetModel();
    m_family = family == 1 ? 1 : 0;
    m_columns = tableColumns(m_family);
    for (QStringList &row : m_cells) {
        row.clear();
        for (int c = 0; c < m_columns.size(); ++c)
            row << QString();
    }
    endResetModel();
}

void MemoryTableModel::setBank(int bank)
{
    m_bank = bank;
    Q_EMIT headerDataChanged(Qt::Vertical, 0, ChannelsPerBank - 1);
}

void MemoryTableModel::setAlignment(int align)
{
    m_align = align;
    if (!m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(ChannelsPerBank - 1, int(m_columns.size()) - 1),
                           {Qt::TextAlignmentRole});
}

void MemoryTableModel::setFixedFont(const QFont &font)
{
    m_fontStore = font;
    m_hasFont = true;
}

QString MemoryTableModel::text(int row, int column) const
{
    if (row < 0 || row >= ChannelsPerBank || column < 0 || column >= m_columns.size())
        return QString();
    return m_cells[row][column];
}

void MemoryTableModel::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= ChannelsPerBank || column < 0 || column >= m_columns.size())
        return;
    if (m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

QString MemoryTableModel::textOf(int row, Field field) const
{
    return text(row, columnOf(field));
}

void MemoryTableModel::setTextOf(int row, Field field, const QString &text)
{
    setText(row, columnOf(field), text);
}

QString MemoryTableModel::comment(int row) const
{
    return row >= 0 && row < ChannelsPerBank ? m_comments[row] : QString();
}

void MemoryTableModel::setComment(int row, const QString &text)
{
    if (row >= 0 && row < ChannelsPerBank)
        m_comments[row] = text;
}

void MemoryTableModel::loadFrom(const MemoryImage &image, int bank)
{
    m_bank = bank;
    for (int r = 0; r < ChannelsPerBank; ++r) {
        m_cells[r] = channelDisplayTexts(image, bank, r + 1, m_family);
        m_comments[r] = image.comments[r + 1][bank];
    }
    Q_EMIT dataChanged(index(0, 0), index(ChannelsPerBank - 1, int(m_columns.size()) - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, ChannelsPerBank - 1);
}

void MemoryTableModel::clearCells()
{
    for (int r = 0; r < ChannelsPerBank; ++r) {
        for (QString &t : m_cells[r])
            t.clear();
        m_comments[r].clear();
    }
    Q_EMIT dataChanged(index(0, 0), index(ChannelsPerBank - 1, int(m_columns.size()) - 1));
}

int MemoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ChannelsPerBank;
}

int MemoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MemoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const Qt::Alignment h = m_align == 1   ? Qt::AlignHCenter
                                : m_align == 2 ? Qt::AlignRight
                                               : Qt::AlignLeft;
        return QVariant::fromValue(Qt::Alignment(h | Qt::AlignVCenter));
    }
    case Qt::FontRole:
        if (m_hasFont && fieldAt(index.column()) == Tag)
            return m_fontStore;
        return {};
    default:
        return {};
    }
}

QVariant MemoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal)
            return columnTitle(fieldAt(section));
        return QString::number(absoluteChannel(m_bank, section + 1));
    }
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(206, 228, 255)); // the fixed cells' light blue
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

} // namespace korvel
