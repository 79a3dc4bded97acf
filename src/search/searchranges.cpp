/*
 * Converts between the editor's rows and the image's text fields, and holds the rules that
 * normalise a row before it is stored. Rows come from searchData by parsing the mode and step
 * codes and go back as text. applySearchRows also mirrors start, end and tag into the search range
 * store. firstRowWithMissingStep and missingStepMessage give the editor its refusal of steps the
 * model lacks.
 */
#include "searchranges.h"

#include "core/memoryimage.h"

#include <cmath>

namespace korvel {

QString storedSearchLimit(double mhz)
{
    double v = mhz;
    // 0 marks an unset limit and is left unclamped.
    if (v != 0) {
        if (v < 25)
            v = 25;
        if (v > 1300)
            v = 1300;
        const double whole = std::floor(v);
        // The gaps are tested on whole MHz: 805.9 has whole 805 and becomes 512, while 806.0 is
        // kept.
        if (whole > 512 && whole < 806)
            v = 512;
        if (whole > 960 && whole < 1240)
            v = 956;
    }
    // Five decimals are the 10 Hz the scanner resolves; the text is the exact decimal
    // rounding of the value, so 162.4 stays 0162.40000.
    const qint64 units = qRound64(v * 100000.0);
    return QStringLiteral("%1.%2")
        .arg(units / 100000, 4, 10, QLatin1Char('0'))
        .arg(units % 100000, 5, 10, QLatin1Char('0'));
}

SearchRow storedSearchRow(const SearchRow &row)
{
    SearchRow r = row;
    double start = parseNumber(row.start);
    double end = parseNumber(row.end);
    // A range with only one limit becomes empty, both limits 0.
    if (start == 0 || end == 0)
        start = end = 0;
    r.start = storedSearchLimit(start);
    r.end = storedSearchLimit(end);
    r.tag = row.tag.left(16);
    return r;
}

SearchRows searchRowsFromImage(const MemoryImage &image)
{
    SearchRows rows;
    for (int b = 0; b < SearchBanks; ++b) {
        const auto &d = image.searchData[b];
        rows[b].start = d[0];
        rows[b].end = d[1];
        rows[b].mode = parseInt(d[2]);
        rows[b].step = parseInt(d[3]);
        rows[b].tag = d[4];
    }
    return rows;
}

void applySearchRows(const SearchRows &rows, MemoryImage &image)
{
    for (int b = 0; b < SearchBanks; ++b) {
        const SearchRow &r = rows[b];
        auto &d = image.searchData[b];
        d[0] = r.start;
        d[1] = r.end;
        d[2] = QString::number(r.mode);
        d[3] = QString::number(r.step);
        d[4] = r.tag;
        // The search range store uses the channel fields by number, not by their channel meaning.
        image.channels[1][b][SearchRangeBank] = r.start;
        image.channels[2][b][SearchRangeBank] = r.end;
        image.channels[5][b][SearchRangeBank] = r.tag.left(16);
    }
}

int firstRowWithMissingStep(const SearchRows &rows, Model model)
{
    for (int b = 0; b < SearchBanks; ++b)
        if (rows[b].step >= 1 && rows[b].step <= 10 && !modelHasSearchStep(model, rows[b].step))
            return b;
    return -1;
}

QString missingStepMessage(int row, int stepCode, Model model)
{
    return QStringLiteral("Search bank %1: the %2 has no %3 kHz search step. Please choose another step.")
        .arg(row + 1)
        .arg(modelName(model), searchStepText(QString::number(stepCode)));
}

} // namespace korvel
