#include "memfile.h"

#include "memoryimage.h"
#include "quotedlist.h"
#include "settings.h"
#include "textfile.h"
#include "values.h"

#include <QFileInfo>

namespace korvel {

namespace {

// Error numbers reported in "Not a valid file!" messages.
constexpr int ErrFileNotFound = 53;
constexpr int ErrPathAccess = 75;
constexpr int ErrPastEnd = 62;

const char *const HeaderNotice = "Memory file of Korvel for Uniden scanners. Do not edit by hand.";

QString quotedList(const QString *values, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QLatin1Char(',') + quotedItem(values[i]);
    return s;
}

template <std::size_t N> QString quotedList(const std::array<QString, N> &values, int count = int(N))
{
    return quotedList(values.data(), count);
}

QString quotedInts(const std::array<int, 10> &values)
{
    QString s;
    for (int v : values)
        s += QLatin1Char(',') + quotedItem(QString::number(v));
    return s;
}

// Reads items and lines, keeping the loop counters of the section being read for the
// "Not a valid file!" message.
class SectionReader : public StrictListReader
{
public:
    using StrictListReader::StrictListReader;

    void at(int b, int e, int f)
    {
        bank = b;
        entry = e;
        field = f;
    }

    int bank = 0, entry = 0, field = 0;
};

QString invalidMessage(int bank, int entry, int field, int error)
{
    return QStringLiteral("Not a valid file! Line: %1 / %2 / %3 Error: %4")
        .arg(bank)
        .arg(entry)
        .arg(field)
        .arg(error);
}

// Banks 0..11, channels 0..100: line number "", frequency "0", other fields "", comment "".
void clearForReading(MemoryImage &image)
{
    for (int b = 0; b <= SearchRangeBank; ++b)
        for (int c = 0; c <= ChannelsPerBank; ++c) {
            for (int f = 0; f < FieldCount; ++f)
                image.channels[f][c][b] = f == Frequency ? QStringLiteral("0") : QString();
            image.comments[c][b].clear();
        }
}

// The twelve "#$BT" lines: tag n from character 7 (banks 0..9) or 8 (10, 11) to the end.
void readBankTagLines(SectionReader &in, MemoryImage &image)
{
    for (int n = 0; n < 12; ++n) {
        in.at(n, 0, 0);
        const QString l = in.line();
        if (!l.contains(QLatin1String("#$BT")))
            continue;
        if (n < 10 && l.size() > 5)
            image.bankTags[n] = l.mid(6);
        else if (n > 9 && l.size() > 6)
            image.bankTags[n] = l.mid(7);
    }
}

void readTrunkIds(SectionReader &in, MemoryImage &image)
{
    for (int b = 0; b < 10; ++b)
        for (int e = 0; e < 100; ++e) {
            in.at(b, e, 0);
            in.item();
            for (int k = 0; k < 5; ++k) {
                in.at(b, e, k + 1);
                image.idEntries[b][e][k] = in.item();
            }
        }
}

// A prefix item per bank, then ten items into that bank's row of the table.
template <typename Row>
void readTenPerBank(SectionReader &in, std::array<Row, 10> &table)
{
    for (int b = 0; b < 10; ++b) {
        in.at(b, 0, 0);
        in.item();
        for (int k = 0; k < 10; ++k) {
            in.at(b, k, 1);
            table[b][k] = in.item();
        }
    }
}

void readIdListTags(SectionReader &in, MemoryImage &image)
{
    readTenPerBank(in, image.idListTags);
}

void readTrunkSystems(SectionReader &in, MemoryImage &image)
{
    readTenPerBank(in, image.trunkSystemSettings);
}

void readTrunkTypeLines(SectionReader &in, MemoryImage &image)
{
    for (int n = 0; n < 10; ++n) {
        in.at(n, 0, 0);
        const QString l = in.line();
        if (l.contains(QLatin1String("#$TT")))
            image.trunkType[n] = l.mid(6, 1);
    }
}

void readTrunkBankSettings(SectionReader &in, MemoryImage &image, int itemsPerRow)
{
    for (int b = 0; b < 10; ++b)
        for (int r = 0; r < 3; ++r) {
            in.at(b, r, 0);
            in.item();
            for (int k = 0; k < itemsPerRow; ++k) {
                in.at(b, r, k + 1);
                image.trunkBankSettings[b][r][k] = in.item();
            }
        }
}

void readSearchData(SectionReader &in, MemoryImage &image)
{
    for (int n = 0; n < 10; ++n) {
        in.at(n, 0, 0);
        in.item();
        for (int k = 0; k < 10; ++k) {
            in.at(n, k, 1);
            const QString v = in.item();
            if (k < 5)
                image.searchData[n][k] = v;
        }
    }
}

void readActiveBanks(SectionReader &in, MemoryImage &image)
{
    for (int which = 0; which < 2; ++which) {
        std::array<int, 10> &target = which == 0 ? image.scanBankActive : image.searchBankActive;
        in.at(which, 0, 0);
        in.item();
        for (int k = 0; k < 10; ++k) {
            in.at(which, k, 1);
            target[k] = parseInt(in.item());
        }
    }
}

bool readFile(const QString &path, QByteArray &bytes, MemReadResult &result)
{
    if (!QFileInfo::exists(path)) {
        result.status = MemReadResult::Invalid;
        result.fileMissing = true;
        result.message = invalidMessage(0, 0, 0, ErrFileNotFound);
        return false;
    }
    if (!readFileBytes(path, bytes)) {
        result.status = MemReadResult::Invalid;
        result.message = invalidMessage(0, 0, 0, ErrPathAccess);
        return false;
    }
    return true;
}

} // namespace

MemWriteResult writeMemFile(const MemoryImage &image, const Settings &settings, const QString &path)
{
    MemWriteResult result;
    result.path = path;
    if (path.size() == 4 && path.startsWith(QLatin1Char('.')))
        result.path = QStringLiteral("bc250") + path;

    QStringList out;
    out.reserve(2200);
    out << QStringLiteral("KORVEL MEM V1.02 - ") + QLatin1String(HeaderNotice);
    for (int b = 0; b < ScannerBanks; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            QString l = QString::number(absoluteChannel(b, c));
            for (int f = Frequency; f < FieldCount; ++f)
                l += QLatin1Char(',') + quotedItem(image.channels[f][c][b]);
            l += QLatin1Char(',') + quotedItem(image.comments[c][b]);
            out << l;
        }
    out << QStringLiteral(" ");
    for (int n = 0; n < 12; ++n)
        out << QStringLiteral("#$BT%1 ").arg(n) +
                   (settings.savenames == 1 ? lineSafe(image.bankTags[n]) : QStringLiteral("None"));
    for (int n = 0; n < 10; ++n) {
        QString l = QStringLiteral("SR%1 ").arg(n);
        for (int f = 1; f <= 5; ++f)
            l += QLatin1Char(',') + quotedItem(image.channels[f][n][SearchRangeBank]);
        out << l;
    }
    for (int b = 0; b < 10; ++b)
        for (int e = 0; e < 100; ++e)
            out << QStringLiteral("TD%1 ").arg(b * 100 + e) + quotedList(image.idEntries[b][e]);
    for (int b = 0; b < 10; ++b)
        out << QStringLiteral("TID%1 ").arg(b) + quotedList(image.idListTags[b], 10);
    for (int b = 0; b < 10; ++b)
        out << QStringLiteral("TSI%1 ").arg(b) + quotedList(image.trunkSystemSettings[b]);
    for (int n = 0; n < 10; ++n)
        out << QStringLiteral("#$TT%1 ").arg(n) + lineSafe(image.trunkType[n]);
    for (int b = 0; b < 10; ++b)
        for (int r = 0; r < 3; ++r)
            out << QStringLiteral("#$TBS%1").arg(b) + quotedList(image.trunkBankSettings[b][r]);
    for (int n = 0; n < 10; ++n)
        out << QStringLiteral("#$SD%1").arg(n) + quotedList(image.searchData[n]);
    out << QStringLiteral("#$LKM") + quotedInts(image.scanBankActive);
    out << QStringLiteral("#$LKS") + quotedInts(image.searchBankActive);
    out << QStringLiteral("FIPS") + quotedList(image.fipsCodes);
    for (int n = 0; n < 10; ++n)
        out << QStringLiteral("PRCH%1 %2").arg(n).arg(image.priorityChannels[n]);

    const WriteResult w = writeTextLines(result.path, out);
    result.ok = w.ok;
    result.error = w.error;
    return result;
}

MemReadResult readMemFile(MemoryImage &image, const QString &path, const std::function<void(int)> &progress)
{
    MemReadResult result;
    QByteArray bytes;
    if (!readFile(path, bytes, result))
        return result;

    SectionReader in(bytes);
    try {
        const QString header = in.item();
        const bool v100 = header.contains(QLatin1String("KORVEL MEM V1.00"));
        const bool v102 = header.contains(QLatin1String("KORVEL MEM V1.01")) ||
                          header.contains(QLatin1String("KORVEL MEM V1.02"));
        if (!v100 && !v102) {
            result.status = MemReadResult::Incompatible;
            result.message = QStringLiteral("File is not compatible with this version.");
            return result;
        }
        clearForReading(image);

        for (int b = 0; b < ScannerBanks; ++b)
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                if (progress)
                    progress(c);
                for (int f = 0; f < FieldCount; ++f) {
                    in.at(b, c, f);
                    image.channels[f][c][b] = in.item();
                }
                in.at(b, c, FieldCount);
                image.comments[c][b] = in.item();
            }
        in.at(10, 0, 0);
        in.item(); // the single-space line
        if (progress)
            progress(-1);

        readBankTagLines(in, image);
        for (int n = 0; n < 10; ++n) {
            in.at(n, 0, 0);
            in.line(); // search ranges are not taken from the file
        }
        readTrunkIds(in, image);
        readIdListTags(in, image);
        readTrunkSystems(in, image);
        readTrunkTypeLines(in, image);
        readTrunkBankSettings(in, image, 8);
        readSearchData(in, image);
        readActiveBanks(in, image);

        if (v102) {
            in.at(0, 0, 0);
            in.item();
            for (int k = 0; k < 16; ++k) {
                in.at(0, k, 1);
                image.fipsCodes[k] = in.item();
            }
            for (int n = 0; n < 10; ++n) {
                in.at(n, 0, 0);
                const QString l = in.item();
                const QString marker = QStringLiteral("H%1").arg(n);
                const int at = l.indexOf(marker);
                if (at >= 0)
                    image.priorityChannels[n] = parseInt(l.mid(at + marker.size()));
            }
        }
    } catch (const QuotedListPastEnd &) {
        if (progress)
            progress(-1);
        result.status = MemReadResult::Invalid;
        result.message = invalidMessage(in.bank, in.entry, in.field, ErrPastEnd);
    }
    return result;
}

MemReadResult readTalmexFile(MemoryImage &image, const QString &path, int currentBank)
{
    MemReadResult result;
    QByteArray bytes;
    if (!readFile(path, bytes, result))
        return result;

    SectionReader in(bytes);
    try {
        const QString header = in.item();
        int version = 0;
        for (int v = 7; v >= 0 && version == 0; --v) {
            if (header.contains(QStringLiteral("V1.0%1").arg(v)))
                version = v == 0 ? 1 : (v <= 2 ? 2 : v);
        }
        if (!header.contains(QLatin1String("780"))) {
            result.status = MemReadResult::NotTalmex;
            result.message =
                QStringLiteral("This is not an TALMEX file! For KORVEL mem files select FILE _ OPEN");
            return result;
        }
        if (version == 0) {
            result.status = MemReadResult::Incompatible;
            result.message = QStringLiteral("File is not compatible.");
            return result;
        }
        // The image is cleared only once the file is known to be a Talmex file: a wrong pick
        // must not blank the table while the document still carries its old name, where the
        // next Save would write the empty table over it.
        clearForReading(image);

        // Talmex always cleared the shown bank once more, its own way.
        if (currentBank >= 0 && currentBank <= DummyBank) {
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                for (int f = 0; f < FieldCount; ++f)
                    image.channels[f][c][currentBank] =
                        f == Frequency ? QStringLiteral("Empty") : QStringLiteral(" ");
                image.comments[c][currentBank] = QStringLiteral(" ");
            }
        }
        for (auto &n : image.searchData)
            for (int k = 0; k < 5; ++k)
                n[k].clear();

        for (int b = 0; b < ScannerBanks; ++b)
            for (int c = 1; c <= 50; ++c) {
                for (int f = 0; f < FieldCount; ++f) {
                    in.at(b, c, f);
                    image.channels[f][c][b] = in.item();
                }
                if (version >= 7) {
                    in.at(b, c, FieldCount);
                    image.comments[c][b] = in.item();
                }
            }
        if (version >= 2) {
            in.at(10, 0, 0);
            in.item();
            readBankTagLines(in, image);
        }
        if (version >= 3) {
            for (int n = 0; n < 10; ++n) {
                in.at(n, 0, 0);
                in.line();
            }
            readTrunkIds(in, image);
            readIdListTags(in, image);
        }
        if (version >= 4) {
            readTrunkSystems(in, image);
            readTrunkTypeLines(in, image);
            readTrunkBankSettings(in, image, version == 4 ? 3 : 8);
        }
        if (version >= 6)
            readSearchData(in, image);
        if (version >= 7)
            readActiveBanks(in, image);
    } catch (const QuotedListPastEnd &) {
        result.status = MemReadResult::Invalid;
        result.message = invalidMessage(in.bank, in.entry, in.field, ErrPastEnd);
    }
    return result;
}

} // namespace korvel
