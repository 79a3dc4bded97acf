#pragma once
// The CSV Mapper's rows into a bank of the memory image ("Import Into Bank..."): each row with
// a frequency becomes one channel, from a chosen channel on; the other captioned columns fill
// the channel's fields as the memory table would take the same text. Rows whose frequency the
// scanner cannot tune are skipped without using a channel, as every import into a bank does.
//
//   MapperImport plan = mapperImportPlan(grid);          // which column feeds which field
//   MapperImportCount n = importMapperRows(grid, plan, image, 2, 1, settings, enter);
//   n.message(); // "12 frequencies written; 1 skipped (outside 25-1300 MHz)."

#include "csvmapper.h"

#include "core/frequencywrite.h"
#include "core/memoryimage.h"
#include "core/values.h"

#include <QList>
#include <QString>
#include <functional>

namespace korvel {

// One captioned column and the channel field it feeds.
struct MapperColumnUse
{
    int column = 0;  // grid column (1..)
    QString caption; // the column's caption
    Field field = Frequency;
};

struct MapperImport
{
    int frequencyColumn = 0;        // 0: no column is captioned "Frequency (MHz)"
    QList<MapperColumnUse> columns; // the other fields, the first column of each caption
    // "Frequency (MHz): column 3", "Tag/Name: column 2", ... for the dialog.
    QStringList describe() const;
};

// The first column of every caption the import understands. Captions that name no channel
// field ("Trunk ID", "Trunk Frequency", "Priority", "Unknown") take no part.
MapperImport mapperImportPlan(const MapperGrid &grid, int family);

// Rows whose frequency cell starts with a number (headings and empty rows are none).
int mapperFrequencyRowCount(const MapperGrid &grid, const MapperImport &plan);

struct MapperImportCount
{
    FrequencyWriteCount frequencies;
    int rows = 0;     // rows with a frequency value (headings and empty rows are none)
    int leftOut = 0;  // cells of other columns whose text no channel field takes (left unchanged)
    QString message() const; // always one line, also when everything went in
};

// The text of a mapper cell as the channel field's code; empty when the field has no such
// value (an empty cell is empty too: the field stays as it is).
QString mapperFieldCode(Field field, const QString &caption, const QString &cell, int family, Model model);

// Writes the rows into channels firstChannel.. of the bank. enterFrequency writes one frequency
// as typing it would (canonical text, band plan mode and step); the row's own mode and step,
// when it has them, come after and so take precedence.
MapperImportCount importMapperRows(const MapperGrid &grid, const MapperImport &plan, MemoryImage &image, int bank,
                                   int firstChannel, int family, Model model,
                                   const std::function<void(MemoryImage &, int bank, int channel, const QString &)>
                                       &enterFrequency);

} // namespace korvel
