/*
 * Reads and writes the program folder's small data files, each name resolved through
 * AppPaths::file. Readers change only what a file actually holds, so a missing or short file
 * leaves the rest of the image or settings as it was. Writers return the writer's ok flag.
 * TTYPE.dat, defdata.ini and lastfile.ini go through the quoted-list reader, while names.dat and
 * bandplan.dat are read as plain lines.
 */
#include "folderfiles.h"

#include "memoryimage.h"
#include "quotedlist.h"
#include "session.h"
#include "settings.h"
#include "textfile.h"
#include "values.h"

#include <QFileInfo>

namespace korvel {

bool readNamesDat(MemoryImage &image, const AppPaths &paths)
{
    const QString path = paths.file(QStringLiteral("names.dat"));
    // A missing file returns false and leaves every tag unchanged. A file with fewer lines than
    // banks fills only the first banks.
    if (!QFileInfo::exists(path))
        return false;
    const QStringList lines = readTextLines(path);
    for (int n = 0; n <= DummyBank && n < lines.size(); ++n)
        image.bankTags[n] = QString(lines[n]).replace(QLatin1Char(','), QLatin1Char(';'));
    return true;
}

bool writeNamesDat(const MemoryImage &image, const AppPaths &paths)
{
    QStringList lines;
    // Always writes DummyBank + 1 lines, each passed through lineSafe, so line n is the tag of
    // bank n on the next read.
    for (int n = 0; n <= DummyBank; ++n)
        lines << lineSafe(image.bankTags[n]);
    return writeTextLines(paths.file(QStringLiteral("names.dat")), lines).ok;
}

bool readTrunkTypes(MemoryImage &image, const AppPaths &paths)
{
    QByteArray bytes;
    // Written as TTYPE.dat; older installations have it in lower case.
    if (!readFileBytes(paths.file(QStringLiteral("TTYPE.dat")), bytes) &&
        !readFileBytes(paths.file(QStringLiteral("ttype.dat")), bytes))
        return false;
    QuotedListReader in(bytes);
    for (int b = 0; b < ScannerBanks; ++b) {
        QString item;
        // A file with fewer items than banks stops here, and the remaining banks keep their trunk
        // type.
        if (!in.readItem(item))
            break;
        // Only a negative number is replaced; any other item is stored exactly as read, without
        // normalising.
        image.trunkType[b] = parseInt(item) < 0 ? QStringLiteral("0") : item;
    }
    return true;
}

bool writeTrunkTypes(const MemoryImage &image, const AppPaths &paths)
{
    QStringList lines;
    for (int b = 0; b < ScannerBanks; ++b)
        lines << quotedItem(image.trunkType[b]);
    // Always writes the upper-case name, whichever name was read.
    return writeTextLines(paths.file(QStringLiteral("TTYPE.dat")), lines).ok;
}

void readDefData(Settings &s, const AppPaths &paths)
{
    QByteArray bytes;
    // Without the file both arrays get the built-in defaults. With the file, entries it does not
    // reach keep their current values.
    if (!readFileBytes(paths.file(QStringLiteral("defdata.ini")), bytes)) {
        s.defEnabled = {1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
        s.defValues = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return;
    }
    QuotedListReader in(bytes);
    QString item;
    // The i < 11 test comes first, so the reader is not asked for a twelfth item and the second
    // loop starts at the first default value. A file with eleven or fewer items therefore leaves
    // every default value as it was.
    for (int i = 0; i < 11 && in.readItem(item); ++i) {
        const int v = parseInt(item);
        s.defEnabled[i] = (v == 0 || v == 1) ? v : 0;
    }
    for (int i = 0; i < 11 && in.readItem(item); ++i)
        s.defValues[i] = parseInt(item);
}

bool writeDefData(const Settings &s, const AppPaths &paths)
{
    QStringList lines;
    // Flags first, then values, in array order: the same order readDefData expects.
    for (int v : s.defEnabled)
        lines << QString::number(v);
    for (int v : s.defValues)
        lines << QString::number(v);
    return writeTextLines(paths.file(QStringLiteral("defdata.ini")), lines).ok;
}

bool readBandplanDat(MemoryImage &image, const AppPaths &paths)
{
    const QString path = paths.file(QStringLiteral("bandplan.dat"));
    if (!QFileInfo::exists(path))
        return false;
    const QStringList lines = readTextLines(path);
    for (int i = 0; i < 50 && i < lines.size(); ++i) {
        const QString &l = lines[i];
        // indexOf finds the first occurrence of each marker. A line lacking any of them is
        // skipped, and its entry keeps its old values.
        const int fr = l.indexOf(QLatin1String("FR"));
        const int md = l.indexOf(QLatin1String("MD"));
        const int st = l.indexOf(QLatin1String("ST"));
        if (fr < 0 || md < 0 || st < 0)
            continue;
        // The frequency runs from just after "FR" to one character before "MD". For
        // "FR123.4500,MD1,ST2": fr = 0, md = 11, length = 8, giving "123.4500". When "MD" comes
        // too early the frequency is left as it was.
        const int length = md - fr - 3;
        if (length >= 0)
            image.channels[Frequency][i][CustomPlanBank] = l.mid(fr + 2, length);
        // The custom plan keeps the mode code in field 2 and the step code in field 3.
        image.channels[2][i][CustomPlanBank] = l.mid(md + 2, 1);
        // The mode and step codes are the single character after their markers.
        image.channels[3][i][CustomPlanBank] = l.mid(st + 2, 1);
    }
    return true;
}

QString readLastFile(const AppPaths &paths)
{
    QByteArray bytes;
    if (!readFileBytes(paths.file(QStringLiteral("lastfile.ini")), bytes))
        return QString();
    QuotedListReader in(bytes);
    QString item;
    // When no item can be read, item stays empty and an empty path is returned.
    in.readItem(item);
    return item;
}

bool writeLastFile(const AppPaths &paths, const QString &memPath)
{
    return writeTextLines(paths.file(QStringLiteral("lastfile.ini")), {quotedItem(memPath)}).ok;
}

QByteArray defaultSearchPresetsText()
{
    // Public band plans: US civil air band, marine VHF, amateur 2 m and 70 cm, NOAA weather
    // radio, the AAR railroad channels, public safety VHF, UHF and 800 MHz, FRS/GMRS and MURS.
    static const char *const lines[] = {
        "Korvel preset search ranges",
        "Start (MHz), End (MHz), Mode (AM, FM, NFM, WFM), Step (kHz), Tag (max. 16 characters)",
        "The first three lines are not read. Add your own ranges below, one per line.",
        "108.0000,136.9750,AM,25,\"Air band civil\"",
        "156.0000,157.4250,FM,25,\"Marine VHF\"",
        "144.0000,148.0000,FM,5,\"2m amateur\"",
        "420.0000,450.0000,FM,12.5,\"70cm amateur\"",
        "162.4000,162.5500,FM,25,\"NOAA weather\"",
        "160.2150,161.6100,NFM,7.5,\"Railroad AAR\"",
        "150.8000,159.4800,NFM,7.5,\"VHF pub safety\"",
        "453.0000,454.0000,NFM,12.5,\"UHF local gov\"",
        "460.0000,460.6500,NFM,12.5,\"UHF police/fire\"",
        "851.0000,869.0000,NFM,12.5,\"800 pub safety\"",
        "462.5500,462.7250,FM,12.5,\"FRS/GMRS\"",
        "467.5625,467.7125,NFM,12.5,\"FRS 8-14\"",
        "151.8200,151.9400,NFM,7.5,\"MURS 1-3\"",
        "154.5700,154.6000,FM,5,\"MURS 4-5\"",
    };
    QByteArray text;
    for (const char *l : lines)
        text += QByteArray(l) + "\r\n";
    return text;
}

bool installDefaultSearchPresets(const AppPaths &paths)
{
    // A file under either name counts as the user's, so nothing is written and false is returned.
    if (QFileInfo::exists(paths.file(QStringLiteral("SEARCH.TXT"))) ||
        QFileInfo::exists(paths.file(QStringLiteral("search.txt"))))
        return false;
    return writeFileBytes(paths.file(QStringLiteral("SEARCH.TXT")), defaultSearchPresetsText()).ok;
}

} // namespace korvel
