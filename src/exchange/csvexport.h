#pragma once
// CSV export of channels, talk-group IDs and search ranges: the line layouts and the file
// writer behind the "Export CSV data" dialog and `korvel-cli export`.

#include <QString>
#include <QStringList>

namespace korvel {

class MemoryImage;

// The dialog's option indexes (index 3 has no button).
enum class ExportChoice : int {
    CurrentBank = 0,
    AllBanks = 1,
    Search = 2,
    IdsCurrentBank = 4,
    IdsAllBanks = 5,
};

QString channelCsvHeader(); // "Bank,Channel,Frequency,Tag,..."
QString idCsvHeader();      // "Index,ID,Tag"
QString searchCsvHeader();  // "Start,End,Tag,Mode,Step"

// One line per channel 1..100 of the bank (0..10), "Empty,,,,,,,,,,," for an empty channel.
QStringList channelCsvLines(const MemoryImage &image, int bank);
// One line per row 1..100 of the ID list editor for the bank (0..9). The dummy bank has no
// ID lists: its rows are written with empty IDs and tags.
QStringList idCsvLines(const MemoryImage &image, int bank);
// One line per search bank 0..9, with the search mode and step texts of the shared search
// code scheme ("-" when none is set; a code outside it is written as stored).
QStringList searchCsvLines(const MemoryImage &image);

// Every line of the file for the choice, header first. currentBank is 0..10.
QStringList csvExportLines(const MemoryImage &image, ExportChoice choice, int currentBank);

// A name containing neither ".CSV" nor ".csv" gets ".csv" (lower case, as Linux names go).
QString csvExportFileName(const QString &chosen);

struct CsvExportResult
{
    bool ok = false;
    QString path;    // the file written (the name after csvExportFileName)
    QString message; // the three-line error message when !ok
};

// Writes the lines for the choice (Latin-1, CR LF) through the atomic save of the program's
// files: the file is replaced only when completely written.
// With addSuffix the dialog's name rule (csvExportFileName) applies first.
CsvExportResult writeCsvExport(const MemoryImage &image, ExportChoice choice, int currentBank,
                               const QString &chosenName, bool addSuffix = true);

// "Problem in export routine 1." + CR LF + " Err = n" + CR LF + " Error: text".
QString exportErrorMessage(const QString &title, int number, const QString &text);

} // namespace korvel
