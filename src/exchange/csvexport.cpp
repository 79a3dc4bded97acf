/*
 * Turns a MemoryImage into CSV lines for one of five export choices and writes them to a file.
 * csvExportLines picks the header and the row builders (channelCsvLines, idCsvLines,
 * searchCsvLines) for the choice, and loops over every scanner bank for the two all-bank choices.
 * writeCsvExport applies the name rule, passes the lines to writeTextLines, and turns a failed
 * write into the three-line error message. The builders only read the image, and the value helpers
 * supply every text conversion.
 */
#include "csvexport.h"

#include "core/memoryimage.h"
#include "core/textfile.h"
#include "core/values.h"

namespace korvel {

namespace {

// Error number of a file that cannot be created or written ("Path/File access error").
constexpr int ErrPathAccess = 75;

// Builds one channel row from the image's field tables, indexed [field][channel][bank] with the
// channel counted from 1; a frequency that does not parse above zero gives the fixed "Empty" row
// instead of the fields.
QString channelLine(const MemoryImage &image, int bank, int c)
{
    auto f = [&](Field field) -> const QString & { return image.channels[field][c][bank]; };
    if (parseNumber(f(Frequency)) <= 0)
        return QStringLiteral("Empty,,,,,,,,,,,");
    QString tag = f(Tag);
    // Commas and semicolons in the tag become spaces, so the tag stays a single field for a reader
    // that splits at either one.
    tag.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));

    // PL/DPL is read as a number; a number outside the tables is written as stored.
    QString plDpl = f(PlDpl);
    // The code is normalised and read as an integer before the range test: 150 passes the second
    // range and becomes its text, while 143 fails both tests and keeps the stored text.
    const int pl = parseInt(normalisePlDplCode(plDpl));
    if (pl == 0 || (pl >= 1 && pl <= 142) || (pl >= 150 && pl <= 291))
        plDpl = plDplText(QString::number(pl));

    // Fields follow the header's column order; bank 0 is written as 1, and the channel is the
    // absolute number from absoluteChannel rather than 1..100.
    const QStringList fields{
        QString::number(bank + 1),
        QString::number(absoluteChannel(bank, c)),
        f(Frequency),
        tag,
        onOffText(f(Trunk)),
        delayText(f(DelayTime), 1), // the BC785D-family wording whatever the model
        onOffText(f(AuxFlag)),      // the Record column shows the aux flag
        onOffText(f(Beep)),
        plDpl,
        onOffText(f(Lockout)),
        onOffText(f(Attenuator)),
        modeText(f(Mode)),
        stepText(f(Step)),
    };
    return fields.join(QLatin1Char(','));
}

} // namespace

QString channelCsvHeader()
{
    return QStringLiteral("Bank,Channel,Frequency,Tag,Trunk,Delay Time,Record,Beep Alert,PL/DPL,"
                          "Lockout,Attenuator,Mode,Step");
}

QString idCsvHeader() { return QStringLiteral("Index,ID,Tag"); }

QString searchCsvHeader() { return QStringLiteral("Start,End,Tag,Mode,Step"); }

QStringList channelCsvLines(const MemoryImage &image, int bank)
{
    QStringList lines;
    // A bank outside 0..DummyBank gives no lines, so CurrentBank then writes a file holding only
    // the header.
    if (bank < 0 || bank > DummyBank)
        return lines;
    for (int c = 1; c <= ChannelsPerBank; ++c)
        lines << channelLine(image, bank, c);
    return lines;
}

QStringList idCsvLines(const MemoryImage &image, int bank)
{
    QStringList lines;
    // Each row number maps to a list and a position: row 23 gives list 3, position 3, entry 23,
    // written as "3_3"; row 30 gives list 3, position 10, entry 20, written as "3_10".
    for (int r = 1; r <= 100; ++r) {
        const int list = (r - 1) / 10 + 1;
        const int pos = (r - 1) % 10 + 1;
        // The editor shows entry (L-1)*10 + n at positions 1..9 and entry (L-1)*10 at 10.
        const int entry = (list - 1) * 10 + (pos == 10 ? 0 : pos);
        QString id, tag;
        // A bank outside 0..ScannerBanks-1, the dummy bank included, still yields all 100 rows
        // with empty ID and tag.
        if (bank >= 0 && bank < ScannerBanks) {
            id = image.idEntries[bank][entry][0];
            tag = image.idEntries[bank][entry][1];
        }
        lines << QStringLiteral("%1_%2,%3,%4").arg(list).arg(pos).arg(id, tag);
    }
    return lines;
}

QStringList searchCsvLines(const MemoryImage &image)
{
    QStringList lines;
    for (int n = 0; n < 10; ++n) {
        const auto &row = image.searchData[n];
        if (parseNumber(row[0]) <= 0) {
            lines << QStringLiteral("Empty,,,,");
            continue;
        }
        // A search row keeps start, end, mode code, step code and tag at indexes 0..4; they are
        // reordered here to match the Start,End,Tag,Mode,Step header.
        lines << QStringList{row[0], row[1], row[4], searchModeText(row[2]), searchStepText(row[3])}
                     .join(QLatin1Char(','));
    }
    return lines;
}

QStringList csvExportLines(const MemoryImage &image, ExportChoice choice, int currentBank)
{
    QStringList lines;
    // A choice value with no case, such as 3, matches nothing and gives an empty list, so the file
    // is written empty.
    switch (choice) {
    case ExportChoice::CurrentBank:
        lines << channelCsvHeader() << channelCsvLines(image, currentBank);
        break;
    case ExportChoice::AllBanks:
        lines << channelCsvHeader();
        for (int b = 0; b < ScannerBanks; ++b)
            lines << channelCsvLines(image, b);
        break;
    case ExportChoice::Search:
        lines << searchCsvHeader() << searchCsvLines(image);
        break;
    case ExportChoice::IdsCurrentBank:
        lines << idCsvHeader() << idCsvLines(image, currentBank);
        break;
    case ExportChoice::IdsAllBanks:
        lines << idCsvHeader();
        for (int b = 0; b < ScannerBanks; ++b)
            lines << idCsvLines(image, b);
        break;
    }
    return lines;
}

QString csvExportFileName(const QString &chosen)
{
    // The test is case-sensitive and looks anywhere in the name: "data.csv" stays as it is,
    // "data.Csv" becomes "data.Csv.csv", and "list.csv.bak" stays as it is.
    if (chosen.contains(QLatin1String(".CSV")) || chosen.contains(QLatin1String(".csv")))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

QString exportErrorMessage(const QString &title, int number, const QString &text)
{
    return title + QStringLiteral("\r\n Err = ") + QString::number(number) + QStringLiteral("\r\n Error: ") + text;
}

CsvExportResult writeCsvExport(const MemoryImage &image, ExportChoice choice, int currentBank,
                               const QString &chosenName, bool addSuffix)
{
    CsvExportResult result;
    // Without addSuffix the chosen name is used unchanged; result.path always reports the name
    // that was actually written.
    result.path = addSuffix ? csvExportFileName(chosenName) : chosenName;
    const WriteResult w = writeTextLines(result.path, csvExportLines(image, choice, currentBank));
    result.ok = w.ok;
    // Every write failure reports ErrPathAccess together with writeTextLines' error text, whatever
    // the cause.
    if (!w.ok)
        result.message = exportErrorMessage(QStringLiteral("Problem in export routine 1."), ErrPathAccess, w.error);
    return result;
}

} // namespace korvel
