/*
 * Keeps the texts in fixed arrays of ChannelsPerBank rows, with row r standing for channel r + 1.
 * setFamily sizes every row to the column count, and each reader and writer checks the row and
 * column before touching a cell. A write that leaves a cell unchanged emits nothing.
 */
#include "banktexts.h"

#include "core/columns.h"

namespace korvel {

BankTexts::BankTexts(QObject *parent) : QObject(parent)
{
    setFamily(0);
}

void BankTexts::setFamily(int family)
{
    // The about-to-change signal is sent before the rebuild so a listening model can start its
    // reset while the old columns still hold.
    Q_EMIT columnsAboutToChange();
    // Any family other than 1 falls back to 0; for example, setFamily(7) builds the family 0
    // columns.
    m_family = family == 1 ? 1 : 0;
    m_columns = tableColumns(m_family);
    for (QStringList &row : m_cells) {
        row.clear();
        for (int c = 0; c < m_columns.size(); ++c)
            row << QString();
    }
    Q_EMIT columnsChanged();
}

void BankTexts::setBank(int bank)
{
    m_bank = bank;
    Q_EMIT bankChanged();
}

QString BankTexts::text(int row, int column) const
{
    if (row < 0 || row >= ChannelsPerBank || column < 0 || column >= m_columns.size())
        return QString();
    return m_cells[row][column];
}

void BankTexts::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= ChannelsPerBank || column < 0 || column >= m_columns.size())
        return;
    // Writing the text a cell already has returns early, so no cellChanged is emitted.
    if (m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    Q_EMIT cellChanged(row, column);
}

QString BankTexts::textOf(int row, Field field) const
{
    // columnOf gives -1 for a field the family lacks, so text reads empty and setText ignores the
    // write.
    return text(row, columnOf(field));
}

void BankTexts::setTextOf(int row, Field field, const QString &text)
{
    setText(row, columnOf(field), text);
}

QString BankTexts::comment(int row) const
{
    return row >= 0 && row < ChannelsPerBank ? m_comments[row] : QString();
}

void BankTexts::setComment(int row, const QString &text)
{
    if (row >= 0 && row < ChannelsPerBank)
        m_comments[row] = text;
}

void BankTexts::loadFrom(const MemoryImage &image, int bank)
{
    // m_bank is set directly rather than through setBank, so bankChanged is sent once, after
    // cellsReset.
    m_bank = bank;
    for (int r = 0; r < ChannelsPerBank; ++r) {
        m_cells[r] = channelDisplayTexts(image, bank, r + 1, m_family);
        // Comments are indexed by channel first, then bank.
        m_comments[r] = image.comments[r + 1][bank];
    }
    Q_EMIT cellsReset();
    Q_EMIT bankChanged();
}

void BankTexts::clearCells()
{
    for (int r = 0; r < ChannelsPerBank; ++r) {
        // The cells are emptied in place and each row keeps its length, unlike setFamily, which
        // rebuilds the rows.
        for (QString &t : m_cells[r])
            t.clear();
        m_comments[r].clear();
    }
    Q_EMIT cellsReset();
}

} // namespace korvel
