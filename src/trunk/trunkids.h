#pragma once
// Talk-group ID lists of the trunked banks: the format rules of each trunk type
// (normaliseTrunkId), the ID list editor's working copy with its row mapping, and the
// operations of the editor and its small dialogs (tags, sorting, the ID copy dialog) as
// plain functions over the memory image.
//
// Entry index = list * 10 + position digit; the position digit 0 is the tenth position of its
// list, so the editor shows entry 10k as the tenth row of list k+1 (row 10(k+1)).

#include "core/memoryimage.h"

#include <QString>
#include <QStringList>
#include <array>

namespace korvel {

// The ID format a trunk type code ("0".."9") follows.
enum class IdFormat { None, Motorola2, Motorola1, Edacs, Ltr };
IdFormat idFormatOf(const QString &trunkType);

// The format rules of the bank's trunk type, applied when an ID is entered. Empty IDs stay
// empty; types 0 and 9 are not normalised.
QString normaliseTrunkId(const QString &id, const QString &trunkType);
// The whole-grid pass: trimmed, characters of code 128 and above blanked, then normalised.
QString normaliseTrunkIdForGrid(const QString &id, const QString &trunkType);

// The trunk caption and the format caption of a bank's tab.
QString trunkCaption(const QString &trunkType);
QString idFormatCaption(const QString &trunkType);

// Grid row r (1..100) <-> entry index 0..99, and the row label "L-n".
constexpr int entryOfRow(int row) { return row % 10 == 0 ? row - 10 : row; }
constexpr int rowOfEntry(int entry) { return entry % 10 == 0 ? entry + 10 : entry; }
QString rowLabel(int row);

// The tag rewrites of Center Tags and Align Left (and of the list tag editor's buttons).
QString centreTag(const QString &tag);
QString alignTagLeft(const QString &tag);
// "Bank b List l" with bank and list counted from 1.
QString defaultListTag(int bank, int list);

// One grid row: ID, tag, record, beep, and the fifth value the editor carries along.
struct IdRow
{
    QString id, tag, record, beep, extra;
    bool operator==(const IdRow &) const = default;
};
using IdBankRows = std::array<IdRow, 100>; // index = row - 1

// The editor's working copy: entries 0..99 of all ten banks, in grid row order.
class IdWorkingCopy
{
public:
    void load(const MemoryImage &image);
    void store(MemoryImage &image) const;
    IdBankRows &bank(int b) { return m_banks[b]; }
    const IdBankRows &bank(int b) const { return m_banks[b]; }

private:
    std::array<IdBankRows, 10> m_banks;
};

// Sorting of a bank's rows (the four columns go together; the fifth field stays with its row,
// as in every row operation). Ascending sorts move rows with an empty ID to the end.
enum class IdSort { IdAscending, IdDescending, TagAscending, TagDescending };
void sortIdRows(IdBankRows &rows, IdSort how);
// Insert single id / Remove single id at row index i (0..99).
void insertIdRow(IdBankRows &rows, int i);
void removeIdRow(IdBankRows &rows, int i);
// Move single line up / down: rows a and b change their four columns.
void swapIdRows(IdBankRows &rows, int a, int b);

// Tag replace: the first occurrence of find (case-sensitive) in every tag, cut to 16.
void replaceInTags(IdBankRows &rows, const QString &find, const QString &replacement);

// ---- the ID copy dialog ("Edit Trunk ID's")
enum class IdCopyUnit { Ids, Lists };
enum class IdCopyScope { ActiveBank, AllBanks };
enum class IdCopyOp { Copy, Move, Swap };
QStringList idCopyItems(const MemoryImage &image, int bank, IdCopyUnit unit, IdCopyScope scope);
// Applies one copy, move or swap between two items of idCopyItems(); the same item on both
// sides does nothing. Returns false when nothing changed.
bool applyIdCopy(MemoryImage &image, int bank, IdCopyUnit unit, IdCopyScope scope, IdCopyOp op, int from,
                 int to);

} // namespace korvel
