#pragma once
// The ten search ranges of the range editor and the rules that store them into the memory
// image. A row holds what the editor shows for one search bank; searchData keeps the same five
// fields as text: 0 start, 1 end, 2 mode code, 3 step code, 4 tag. Step codes follow the one
// scheme of core/values.h (1 5 kHz ... 8 Auto, 9 6.25 kHz, 10 20 kHz).

#include "core/values.h"

#include <QString>
#include <array>

namespace korvel {

class MemoryImage;

constexpr int SearchBanks = 10;

struct SearchRow
{
    QString start;
    QString end;
    int mode = 0; // 0 none, 1 AM, 2 FM, 3 WFM, 4 NFM, 5 Auto
    int step = 0; // step code, 0 none
    QString tag;

    bool operator==(const SearchRow &) const = default;
};
using SearchRows = std::array<SearchRow, SearchBanks>;

// A limit as stored: its numeric value brought into the scanner's coverage (below 25 MHz
// becomes 25, above 1300 becomes 1300, 513..805 becomes 512, 961..1239 becomes 956; 0 stays
// 0), written with four integer digits and five decimals ("0025.00000").
QString storedSearchLimit(double mhz);

// The storing rules applied to one row: numeric limits (both 0 when either is), the
// coverage clamps, five decimals, the tag cut to 16 characters.
SearchRow storedSearchRow(const SearchRow &row);

// searchData <-> rows. Codes that are no number read as 0.
SearchRows searchRowsFromImage(const MemoryImage &image);
// Writes the rows into searchData and the search range store (bank 11, entries 0..9:
// field 1 start, field 2 end, field 5 tag).
void applySearchRows(const SearchRows &rows, MemoryImage &image);

// The first row (0..9) whose step the model's search-bank menu lacks, or -1.
int firstRowWithMissingStep(const SearchRows &rows, Model model);
// The editor's refusal of such a row.
QString missingStepMessage(int row, int stepCode, Model model);

} // namespace korvel
