#pragma once
// The memory table's model: the display texts of one bank (rows 1..100, the data columns of
// the model family) plus the comments of its channels, which the grid does not show but the
// editor strip edits. The model is the grid's own copy: commitGrid() moves it into the memory
// image and redrawBank() fills it from there.

#include "core/memoryimage.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QStringList>
#include <array>

namespace korvel {

class MemoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MemoryTableModel(QObject *parent = nullptr);

    // Rebuilds the column set for a model family (10 or 11 data columns); clears the cells.
    void setFamily(int family);
    int family() const { return m_family; }
    // The field shown in a 0-based model column, and the column of a field (-1 when absent).
    Field fieldAt(int column) const { return m_columns.value(column, Frequency); }
    int columnOf(Field field) const { return m_columns.indexOf(field); }
    int dataColumnCount() const { return int(m_columns.size()); }

    void setBank(int bank);
    int bank() const { return m_bank; }
    void setAlignment(int align); // 0 left, 1 centre, 2 right
    void setFixedFont(const QFont &font);

    // Cell texts; row is 0-based (channel = row + 1).
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    QString textOf(int row, Field field) const;
    void setTextOf(int row, Field field, const QString &text);
    QString comment(int row) const;
    void setComment(int row, const QString &text);

    // Fills the cells of the bank from the image (blank rows for empty channels).
    void loadFrom(const MemoryImage &image, int bank);
    void clearCells();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int m_family = 0;
    int m_bank = 0;
    int m_align = 0;
    QList<Field> m_columns;
    std::array<QStringList, ChannelsPerBank> m_cells;
    std::array<QString, ChannelsPerBank> m_comments;
    QFont m_fontStore;
    bool m_hasFont = false;
};

} // namespace korvel
