// The CSV Mapper on any file and any clipboard text. The first two bytes set the open filters;
// the rest up to a NUL byte is the file, what follows the NUL is pasted into the grid.
//
// Opening: the stored lines hold no line ends and none of the dropped characters; the grid has
// one row per passing line plus ten, row numbers in column 0, captions only from the caption
// list, and cells without quotes or control characters. Pasting: the grid keeps its rows (it
// may widen) and nothing outside the pasted rectangle changes. The saved file has the banner and one line
// per row.

#include "fuzzsupport.h"

#include "exchange/csvmapper.h"

using namespace korvel;

namespace {

bool storedChar(QChar c)
{
    const ushort u = c.unicode();
    return u >= 10 && !(u >= 14 && u <= 29) && (u <= 127 || (u >= 160 && u <= 255)) && u != '\r' && u != '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    MapperFilters filters;
    filters.comma = data[0] & 1;
    filters.frequency = data[0] & 2;
    filters.digits = data[0] & 4;
    filters.dash = data[0] & 8;
    filters.text = data[0] & 16;
    filters.textValue = (data[0] & 32) ? QStringLiteral("FM") : QString();
    filters.digitCount = data[1] % 12;
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const qsizetype nul = rest.indexOf('\0');
    const QByteArray file = nul >= 0 ? rest.left(nul) : rest;
    const QString clip = nul >= 0 ? QString::fromLatin1(rest.mid(nul + 1)) : QString();

    bool tooLarge = false;
    const QStringList lines = mapperLinesFromBytes(file, &tooLarge);
    FUZZ_REQUIRE(lines.size() <= MapperMaxLines + 1);
    FUZZ_REQUIRE(tooLarge == (lines.size() > MapperMaxLines));
    int passing = 0;
    for (const QString &line : lines) {
        FUZZ_REQUIRE(!line.isEmpty());
        for (QChar c : line)
            FUZZ_REQUIRE(storedChar(c));
        if (mapperLinePasses(line, filters))
            ++passing;
    }

    MapperGrid grid;
    const int placed = grid.open(lines, filters);
    FUZZ_REQUIRE(placed == passing);
    FUZZ_REQUIRE(grid.rows() == placed + 10);
    FUZZ_REQUIRE(grid.columns() >= 2);
    for (int c = 1; c < grid.columns(); ++c) {
        const QString caption = grid.cell(0, c);
        FUZZ_REQUIRE(caption.isEmpty() || (c <= MapperCaptionSlots && mapperCaptions().contains(caption)));
    }
    for (int r = 1; r < grid.rows(); ++r) {
        FUZZ_REQUIRE(grid.cell(r, 0) == QString::number(r));
        for (int c = 1; c < grid.columns(); ++c)
            for (QChar ch : grid.cell(r, c))
                FUZZ_REQUIRE(ch != QLatin1Char('"') && ch.unicode() >= 32);
    }

    if (nul >= 0) {
        const MapperGrid before = grid;
        const int row = 1 + (data[0] >> 6) % (grid.rows() - 1);
        const int column = 1 + data[1] % (grid.columns() - 1);
        int lastRow = -1, lastColumn = -1;
        grid.paste(row, column, clip, &lastRow, &lastColumn);
        // A paste wider than the grid widens it; the rows stay.
        FUZZ_REQUIRE(grid.rows() == before.rows() && grid.columns() >= before.columns());
        FUZZ_REQUIRE(lastRow >= 0 && lastRow < grid.rows() && lastColumn >= 0 && lastColumn < grid.columns());
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.columns(); ++c)
                if (r < row || r > lastRow || c < column || c > lastColumn)
                    FUZZ_REQUIRE(grid.cell(r, c) == (c < before.columns() ? before.cell(r, c) : QString()));
    }
    const QStringList saved = grid.saveLines();
    FUZZ_REQUIRE(saved.size() == grid.rows());
    return 0;
}
