/*
 * Adapts BankTexts to Qt's table model interface: rows are the bank's channels, columns are the
 * data columns BankTexts reports, and cell text comes straight from it. BankTexts' signals are
 * translated into model resets, dataChanged and header updates, so attached views repaint without
 * polling.
 */
#include "memorytablemodel.h"

#include "core/columns.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace korvel {

MemoryTableModel::MemoryTableModel(BankTexts &texts, QObject *parent)
    : QAbstractTableModel(parent), m_texts(texts)
{
    // A change in the set of columns is wrapped in a full model reset, because the column count
    // may change; the per-cell changes below use the lighter dataChanged.
    connect(&m_texts, &BankTexts::columnsAboutToChange, this, [this] { beginResetModel(); });
    connect(&m_texts, &BankTexts::columnsChanged, this, [this] { endResetModel(); });
    connect(&m_texts, &BankTexts::cellChanged, this, [this](int row, int column) {
        const QModelIndex i = index(row, column);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    });
    // A reload of every cell keeps the model's shape, so a dataChanged over the whole range
    // repaints the view without a reset and leaves its selection in place.
    connect(&m_texts, &BankTexts::cellsReset, this, [this] { Q_EMIT dataChanged(index(0, 0), lastCell()); });
    connect(&m_texts, &BankTexts::bankChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Vertical, 0, ChannelsPerBank - 1); });
}

QModelIndex MemoryTableModel::lastCell() const
{
    // With no data columns this index is invalid, which is why setAlignment checks the count
    // before using it.
    return index(ChannelsPerBank - 1, m_texts.dataColumnCount() - 1);
}

void MemoryTableModel::setAlignment(int align)
{
    m_align = align;
    if (m_texts.dataColumnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), lastCell(), {Qt::TextAlignmentRole});
}

void MemoryTableModel::setFixedFont(const QFont &font)
{
    m_fontStore = font;
    // No dataChanged is sent; views pick up the font the next time they query FontRole.
    m_hasFont = true;
}

int MemoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ChannelsPerBank;
}

int MemoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_texts.dataColumnCount();
}

QVariant MemoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_texts.text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // Any value other than 1 or 2 falls back to left.
        const Qt::Alignment h = m_align == 1   ? Qt::AlignHCenter
                                : m_align == 2 ? Qt::AlignRight
                                               : Qt::AlignLeft;
        return QVariant::fromValue(Qt::Alignment(h | Qt::AlignVCenter));
    }
    case Qt::FontRole:
        // The font applies only to the Tag column; other cells keep the view's font.
        if (m_hasFont && m_texts.fieldAt(index.column()) == Tag)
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
            return columnTitle(m_texts.fieldAt(section));
        // Row numbers are the 1-based channels of the current bank passed through absoluteChannel,
        // so they follow bankChanged.
        return QString::number(absoluteChannel(m_texts.bank(), section + 1));
    }
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(206, 228, 255)); // the fixed cells' light blue
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

} // namespace korvel
