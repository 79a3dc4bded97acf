/*
 * Keeps, for each scanner model and for real or demo ports, a stored copy of what the scanner is
 * known to hold. The copy is a .mem image plus an .ini with the time, the port and which parts are
 * known, both kept in a scanners folder. ScannerRecord loads and saves the pair. recordTransfer
 * updates it after a transfer, copying only what the request covered and the report shows went
 * through, and marking a part known only when every bank of it was covered. requestChannels turns
 * a request into its channel list.
 */
#include "scannerrecord.h"

#include "core/memfile.h"
#include "core/settings.h"
#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace korvel {

namespace {

QString folderOf(const QString &programFolder)
{
    // An empty program folder means the current directory.
    return QDir(programFolder.isEmpty() ? QStringLiteral(".") : programFolder).filePath(QStringLiteral("scanners"));
}

struct KnownName
{
    const char *name;
    bool RecordKnowledge::*flag;
};
// The same table parses and writes the known= list, so the names in the file are exactly these
// strings.
const KnownName KnownNames[] = {{"channels", &RecordKnowledge::channels},
                                {"bankTags", &RecordKnowledge::bankTags},
                                {"priorityChannels", &RecordKnowledge::priorityChannels},
                                {"activeBanks", &RecordKnowledge::activeBanks},
                                {"trunk", &RecordKnowledge::trunk},
                                {"ids", &RecordKnowledge::ids},
                                {"search", &RecordKnowledge::search}};

void copyChannel(MemoryImage &to, const MemoryImage &from, int n)
{
    const int bank = bankOfAbsolute(n);
    const int ch = channelOfAbsolute(n);
    // Copies every field from Frequency up to FieldCount.
    for (int f = Frequency; f < FieldCount; ++f)
        to.at(bank, ch, f) = from.at(bank, ch, f);
}

void copyTrunk(MemoryImage &to, const MemoryImage &from, int b)
{
    to.trunkType[b] = from.trunkType[b];
    to.trunkSystemSettings[b] = from.trunkSystemSettings[b];
    to.trunkBankSettings[b] = from.trunkBankSettings[b];
}

void copyIds(MemoryImage &to, const MemoryImage &from, int b)
{
    // Each bank has 100 ID entries and 10 ID list tags.
    for (int e = 0; e < 100; ++e)
        to.idEntries[b][e] = from.idEntries[b][e];
    for (int l = 0; l < 10; ++l)
        to.idListTags[b][l] = from.idListTags[b][l];
}

bool allOf(const std::array<bool, 10> &flags)
{
    for (bool f : flags)
        if (!f)
            return false;
    return true;
}

} // namespace

ScannerRecord::ScannerRecord() : image(std::make_unique<MemoryImage>()) {}

QString ScannerRecord::key(Model model, const QString &port)
{
    // The match is case-insensitive, so "DEMO:1" and "demo:x" both get a "demo-" key; every other
    // port of a model shares a single key.
    const bool demo = port.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive);
    return (demo ? QStringLiteral("demo-") : QString()) + modelName(model);
}

QString ScannerRecord::memPath(const QString &programFolder, Model model, const QString &port)
{
    return QDir(folderOf(programFolder)).filePath(key(model, port) + QStringLiteral(".mem"));
}

QString ScannerRecord::infoPath(const QString &programFolder, Model model, const QString &port)
{
    return QDir(folderOf(programFolder)).filePath(key(model, port) + QStringLiteral(".ini"));
}

bool ScannerRecord::exists(const QString &programFolder, Model model, const QString &port)
{
    // A record counts only when both of its files exist.
    return QFileInfo::exists(memPath(programFolder, model, port)) &&
           QFileInfo::exists(infoPath(programFolder, model, port));
}

bool ScannerRecord::load(const QString &programFolder, Model model, const QString &port)
{
    if (!exists(programFolder, model, port))
        return false;
    if (readMemFile(*image, memPath(programFolder, model, port)).status != MemReadResult::Ok)
        return false;
    // known is reset before parsing, so flags of a previously loaded record do not carry over.
    known = RecordKnowledge();
    for (const QString &line : readTextLines(infoPath(programFolder, model, port))) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', such as the "[record]" header, are skipped; keys are trimmed and
        // compared in lower case.
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("time"))
            time = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("port"))
            this->port = value;
        else if (key == QLatin1String("known"))
            for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                for (const KnownName &k : KnownNames)
                    if (part.trimmed() == QLatin1String(k.name))
                        known.*k.flag = true;
    }
    // A record whose channels are not known counts as not loaded, even though its image and flags
    // were read.
    return known.channels;
}

bool ScannerRecord::save(const QString &programFolder, Model model, QString *error, const QString &port) const
{
    if (!QDir().mkpath(folderOf(programFolder))) {
        if (error)
            *error = QStringLiteral("cannot create ") + folderOf(programFolder);
        return false;
    }
    Settings settings; // bank tags as they are, whatever the user's "save names" says
    // savenames 1 is set on a default Settings, not on the user's own.
    settings.savenames = 1;
    const MemWriteResult w = writeMemFile(*image, settings, memPath(programFolder, model, port));
    if (!w.ok) {
        if (error)
            *error = w.error;
        return false;
    }
    QStringList parts;
    for (const KnownName &k : KnownNames)
        if (known.*k.flag)
            parts << QLatin1String(k.name);
    const WriteResult r = writeTextLines(infoPath(programFolder, model, port),
                                         {QStringLiteral("[record]"),
                                          QStringLiteral("time=") + time.toString(Qt::ISODate),
                                          QStringLiteral("port=") + QString(this->port).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                          QStringLiteral("known=") + parts.join(QLatin1Char(','))});
    // error is filled in only when a pointer was given.
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

std::vector<int> requestChannels(const TransferRequest &request)
{
    std::vector<int> out;
    // A list of changes overrides the range options.
    if (request.changes) {
        out = request.changes->channels;
        return out;
    }
    int first = 1, last = 1000;
    switch (request.option) {
    case RangeOption::AllBanks:
        break;
    case RangeOption::SingleBank:
        if (request.bank < 0 || request.bank > 9)
            return out;
        // Bank b covers b*100+1 to b*100+100: bank 2 gives 201..300. A bank outside 0..9 gives no
        // channels.
        first = request.bank * 100 + 1;
        last = first + 99;
        break;
    case RangeOption::ChannelRange: {
        const ChannelSpan span = clampChannelRange(request.start, request.end);
        first = span.first;
        last = span.last;
        break;
    }
    case RangeOption::None:
        return out;
    }
    for (int n = first; n <= last; ++n)
        out.push_back(n);
    return out;
}

bool recordTransfer(const QString &programFolder, const QString &port, TransferMode mode,
                    const TransferRequest &request, Outcome outcome, const TransferData &data, const QDateTime &when)
{
    // Only Done or Stopped outcomes are recorded, and only once the report has started.
    if (outcome != Outcome::Done && outcome != Outcome::Stopped)
        return false;
    const TransferReport &report = data.report;
    if (!report.started())
        return false;
    const Model model = data.settings.scannerModel();
    // complete needs Done and a report that is not incomplete. allBanks excludes requests driven
    // by a changes list, even when the option says all banks.
    const bool complete = outcome == Outcome::Done && !report.incomplete();
    const bool allBanks = request.option == RangeOption::AllBanks && !request.changes;

    ScannerRecord record;
    const bool had = record.load(programFolder, model, port);
    if (!had) {
        // A record is started only from a transfer of every channel that went through: of a
        // part, nothing can be said about the rest.
        if (!(complete && allBanks && request.frequencies))
            return false;
        // load may have parsed known flags from a record without known channels, so they are
        // cleared before a new record starts.
        record.known = RecordKnowledge();
    }
    MemoryImage &rec = *record.image;
    const MemoryImage &img = data.image;
    bool changed = false;

    // Channels are copied even for a Stopped transfer, but only those the report counts as done.
    if (request.frequencies)
        for (int n : requestChannels(request))
            if (report.channelDone(n)) {
                copyChannel(rec, img, n);
                changed = true;
            }
    if (complete && request.frequencies && allBanks)
        record.known.channels = true;

    // Everything other than channels is recorded only from a complete transfer.
    if (complete) {
        const Settings &s = data.settings;
        const bool bankRange = request.option == RangeOption::AllBanks || request.option == RangeOption::SingleBank;
        const int firstBank = request.option == RangeOption::SingleBank ? request.bank : 0;
        const int lastBank = request.option == RangeOption::SingleBank ? request.bank : 9;
        if (mode == TransferMode::Read) {
            if (data.scanner.namesReadOk) {
                for (int b = 0; b < 10; ++b)
                    rec.bankTags[b] = data.scanner.names[b].isEmpty() ? QStringLiteral(" ") : data.scanner.names[b];
                record.known.bankTags = true;
            }
            if (request.frequencies) {
                // The final step reads the priority channel of every bank.
                rec.priorityChannels = img.priorityChannels;
                record.known.priorityChannels = true;
            }
        } else {
            // The send-side copy needs synctagst 1, a bank range and frequencies. With a changes
            // list, banks that changed neither tags nor priority are left alone.
            if (s.synctagst == 1 && bankRange && request.frequencies) {
                for (int b = firstBank; b <= lastBank; ++b) {
                    if (request.changes && !request.changes->bankTags[b] && !request.changes->priorityChannels[b])
                        continue;
                    if (!request.changes || request.changes->bankTags[b])
                        rec.bankTags[b] = img.bankTags[b];
                    if (!request.changes || request.changes->priorityChannels[b])
                        rec.priorityChannels[b] = img.priorityChannels[b];
                }
                // Tags and priorities become known only on an all-banks send in which no changes
                // list left a bank out.
                if (request.option == RangeOption::AllBanks) {
                    record.known.bankTags = record.known.bankTags || !request.changes || allOf(request.changes->bankTags);
                    record.known.priorityChannels = record.known.priorityChannels || !request.changes ||
                                                    allOf(request.changes->priorityChannels);
                }
            }
            if (s.linkbank == 1) {
                bool anyScan = false, anySearch = false;
                for (int b = 0; b < 10; ++b) {
                    // Scan and search activity are copied only when at least one bank is active,
                    // and they become known only when both are.
                    anyScan = anyScan || img.scanBankActive[b] == 1;
                    anySearch = anySearch || img.searchBankActive[b] == 1;
                }
                if (anyScan && (!request.changes || request.changes->scanBanks))
                    rec.scanBankActive = img.scanBankActive;
                if (anySearch && (!request.changes || request.changes->searchBanks))
                    rec.searchBankActive = img.searchBankActive;
                if (anyScan && anySearch &&
                    (!request.changes || (request.changes->scanBanks && request.changes->searchBanks)))
                    record.known.activeBanks = true;
            }
        }
        if (bankRange && request.trunkBankSettings) {
            for (int b = firstBank; b <= lastBank; ++b)
                if (!request.changes || request.changes->trunkBanks[b])
                    copyTrunk(rec, img, b);
            // Trunk settings become known only when every bank was covered.
            if (request.option == RangeOption::AllBanks && (!request.changes || allOf(request.changes->trunkBanks)))
                record.known.trunk = true;
        }
        if (bankRange && request.trunkIds) {
            for (int b = firstBank; b <= lastBank; ++b)
                if (!request.changes || request.changes->idBanks[b])
                    copyIds(rec, img, b);
            if (request.option == RangeOption::AllBanks && (!request.changes || allOf(request.changes->idBanks)))
                record.known.ids = true;
        }
        if (request.searchEvents && (!request.changes || request.changes->search)) {
            rec.searchData = img.searchData;
            record.known.search = true;
        }
        // A complete transfer always saves, even when nothing was copied, so the record's time and
        // port are renewed.
        changed = true;
    }
    if (!changed)
        return false;
    record.time = when;
    record.port = port;
    // Save errors are not collected; only success is returned.
    return record.save(programFolder, model, nullptr, port);
}

} // namespace korvel
