/*
 * Writes rows imported from a radio database into a MemoryImage. Conventional rows go into empty
 * channels of a bank, trunk site frequencies into channels, and talkgroups into a bank's 100 ID
 * entries along with the trunk type and band plan. Small helpers shape the tags (blanks removed
 * when the options say so, cut to ImportTagLength, upper case on request), the frequencies and the
 * tone codes. importTrunkSites takes its channel counter by reference, so a caller can keep
 * numbering across several sites in one bank.
 */
#include "bankbuilder.h"

#include "trunk/trunkids.h"

#include "core/memoryimage.h"
#include "core/prompter.h"
#include "core/values.h"

namespace korvel {

namespace {

// A shorter tag comes back unchanged.
QString cutTag(const QString &tag)
{
    return tag.left(ImportTagLength);
}

QString removeBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// "Automatically Remove Spaces from Tags" takes the blanks out of a tag too long for the
// scanner; with "Do not modify tags smaller than 16 characters" unticked, out of every tag.
bool removesBlanks(const ImportOptions &options, const QString &tag)
{
    return options.removeSpaces && (tag.size() > ImportTagLength || !options.keepShortTags);
}

bool isNumeric(const QString &t)
{
    // An empty string is not a number. isDigit also accepts non-ASCII digits.
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}


QString storeFrequency(const QString &text, const ImportOptions &options)
{
    return formatFrequency(text, options.hideLeadingZeros);
}

} // namespace

QString TrunkSystemKind::bandLabel() const
{
    if (bandplan.isEmpty())
        return QString();
    // Only the first band plan entry decides. A base of 851.0125 gives UHF and 150.0 gives VHF;
    // below 136, or with no plan, the label is empty.
    const double base = leadingNumberOf(bandplan.first().base);
    if (base >= 200)
        return QStringLiteral("UHF");
    if (base >= 136)
        return QStringLiteral("VHF");
    return QString();
}

double TrunkSystemKind::leadingNumberOf(const QString &text)
{
    return parseNumber(text);
}

bool TrunkSystemKind::isEdacsOrLtr() const
{
    // The type is compared without regard to case.
    const QString t = type.toUpper();
    return t == QLatin1String("EDACS") || t == QLatin1String("LTR");
}

QString frequencyText(double mhz)
{
    // Six decimals, then trailing zeros and a bare point are dropped: 154.3 gives "154.3" and
    // 155.0 gives "155".
    QString t = QString::number(mhz, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

QString plDplForTone(const QString &tone)
{
    // Later matches win over earlier ones. The kind is used only to refuse P25 tones.
    QString kind;
    if (tone.contains(QLatin1String("CSQ")))
        kind = QStringLiteral("SEARCH");
    if (tone.contains(QLatin1String(" PL")))
        kind = QStringLiteral("CTCSS");
    if (tone.contains(QLatin1String(" DPL")))
        kind = QStringLiteral("DCS");
    if (tone.contains(QLatin1String(" NAC")))
        kind = QStringLiteral("P25");
    QString rest;
    for (QChar c : tone) {
        const ushort u = c.unicode();
        // Only codes 0, 46 to 57 (point, slash and digits) and those above 128 are kept. "100.0
        // PL" leaves "100.0".
        if ((u >= 1 && u <= 45) || (u >= 58 && u <= 128))
            continue;
        rest += c;
    }
    if (parseNumber(rest) == 0 || kind == QLatin1String("P25"))
        return QString();
    // CTCSS codes are numbered from 1 by their position in ctcssTones. DCS codes start at 39 by
    // their position in dcsCodes.
    const int ct = ctcssTones().indexOf(rest);
    if (ct >= 0)
        return QString::number(ct + 1);
    const int dcs = dcsCodes().indexOf(rest);
    if (dcs >= 0)
        return QString::number(39 + dcs);
    return QString();
}

QString trunkTypeFor(const TrunkSystemKind &kind)
{
    const QString type = kind.type.toUpper();
    const QString flavor = kind.flavor.toUpper();
    const QString band = kind.bandLabel();
    QString code = QStringLiteral("1");
    if (flavor == QLatin1String("TYPE I") || flavor == QLatin1String("TYPE III HYBRID"))
        code = QStringLiteral("2");
    // LTR systems are the scanner's "LT" type (8); code 7 is EDACS narrowband.
    if (type == QLatin1String("LTR"))
        code = QStringLiteral("8");
    if (type == QLatin1String("EDACS"))
        code = QStringLiteral("6");
    if (type == QLatin1String("EDACS") && flavor == QLatin1String("NARROWBAND"))
        code = QStringLiteral("7");
    if (type == QLatin1String("PROJECT 25"))
        code = QStringLiteral("1");
    if (band == QLatin1String("VHF"))
        code = QStringLiteral("5");
    if (band == QLatin1String("UHF"))
        code = QStringLiteral("4");
    return code;
}

bool bankHoldsData(const MemoryImage &image, int bank)
{
    // Channels are checked first. The ID entries are checked only for an index inside the
    // scanner's banks, and only their first column, trimmed.
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (!image.isEmptyChannel(bank, c))
            return true;
    if (bank >= 0 && bank < ScannerBanks)
        for (int e = 0; e < 100; ++e)
            if (!image.idEntries[bank][e][0].trimmed().isEmpty())
                return true;
    return false;
}

void nameBank(MemoryImage &image, int bank, const ImportOptions &options)
{
    // With a name, blanks are removed and commas become semicolons before the cut. A custom name
    // is only cut. Any other choice leaves the bank's tag as it is.
    if (options.bankName == ImportOptions::UseName) {
        QString tag = removeBlanks(options.name);
        tag.replace(QLatin1Char(','), QLatin1Char(';'));
        image.bankTags[bank] = cutTag(tag);
    } else if (options.bankName == ImportOptions::Custom) {
        image.bankTags[bank] = cutTag(options.customName);
    }
}

int importConventional(MemoryImage &image, int bank, const QList<ConventionalRow> &rows,
                       const ImportOptions &options)
{
    // A negative start channel counts as 0. The first row then goes to the first empty channel
    // after the start.
    int counter = options.startChannel < 0 ? 0 : options.startChannel;
    int stored = 0;
    for (const ConventionalRow &row : rows) {
        if (counter >= ChannelsPerBank)
            break;
        // Occupied channels are skipped, never overwritten.
        ++counter;
        // With channels 1 and 2 occupied and a start of 0, the first row goes to channel 3.
        while (counter <= ChannelsPerBank && !image.isEmptyChannel(bank, counter))
            ++counter;
        QString tag = row.descr;
        if (removesBlanks(options, tag))
            tag = removeBlanks(tag);
        // The display tag replaces the description after blanks were taken out, so it keeps its
        // own blanks.
        if (options.useDisplayTags && !row.alpha.isEmpty())
            tag = row.alpha;
        tag = cutTag(tag);
        if (options.upperCase)
            tag = tag.toUpper();
        // The bank is full once the search runs past its last channel; the remaining rows are
        // dropped.
        if (counter > ChannelsPerBank)
            break;
        image.at(bank, counter, Tag) = tag;
        image.at(bank, counter, Frequency) = storeFrequency(row.frequency, options);
        // Every stored channel gets step "7".
        image.at(bank, counter, Step) = QStringLiteral("7");
        image.at(bank, counter, PlDpl) = plDplForTone(row.tone);
        ++stored;
    }
    return stored;
}

int importTrunkSites(MemoryImage &image, int bank, const QList<SiteFrequencyRow> &rows,
                     const TrunkSystemKind &kind, const ImportOptions &options, int &counter)
{
    const bool edacsOrLtr = kind.isEdacsOrLtr();
    const QString band = kind.bandLabel();
    // Control-channel mode is on with primary control, or with alternate control when any row is
    // marked "d" or "a". EDACS, LTR and VHF or UHF band plans always turn it off.
    bool controlMode = options.primaryControl;
    if (!controlMode && options.alternateControl)
        for (const SiteFrequencyRow &r : rows)
            if (r.use == QLatin1String("d") || r.use == QLatin1String("a"))
                controlMode = true;
    if (edacsOrLtr || band == QLatin1String("UHF") || band == QLatin1String("VHF"))
        controlMode = false;

    auto store = [&](int channel, const SiteFrequencyRow &row) {
        image.at(bank, channel, Frequency) = storeFrequency(row.frequency, options);
        image.at(bank, channel, Tag) = QString();
        image.at(bank, channel, Trunk) = QStringLiteral("1");
        image.at(bank, channel, Step) = QStringLiteral("7");
    };

    int stored = 0;
    // Outside control mode every row takes the next channel without checking whether it is
    // occupied, so channels already in use are overwritten.
    for (const SiteFrequencyRow &row : rows) {
        if (!controlMode) {
            if (counter >= ChannelsPerBank)
                continue;
            ++counter;
            // EDACS and LTR channels sit at their logical channel number.
            const bool byLcn = edacsOrLtr && counter < 50 && row.lcn >= 1 && row.lcn <= ChannelsPerBank;
            // An EDACS or LTR row with LCN 7 goes to channel 7 while counter is below 50; counter
            // still advances by one.
            store(byLcn ? row.lcn : counter, row);
            ++stored;
        } else {
            // In control mode only wanted rows are stored, up to counter 50, and occupied channels
            // are skipped.
            if (counter >= 50)
                continue;
            const bool wanted = (row.use == QLatin1String("d") && options.primaryControl)
                                || (row.use == QLatin1String("a") && options.alternateControl);
            if (!wanted)
                continue;
            ++counter;
            while (counter <= ChannelsPerBank && !image.isEmptyChannel(bank, counter))
                ++counter;
            if (counter > ChannelsPerBank)
                continue;
            store(counter, row);
            ++stored;
        }
    }
    return stored;
}

int importTrunkSystem(MemoryImage &image, int bank, const QList<TalkgroupRow> &rows,
                      const TrunkSystemKind &kind, const ImportOptions &options, Prompter *prompter)
{
    // The bank's tag, trunk type and band plan are set before the talkgroups are written.
    nameBank(image, bank, options);
    const QString type = trunkTypeFor(kind);
    image.trunkType[bank] = type;

    const QString band = kind.bandLabel();
    if (band == QLatin1String("UHF") || band == QLatin1String("VHF")) {
        // Row j is base configuration j+1, as the trunk editor and the transfer read it:
        // base frequency, step, offset.
        for (int j = 0; j < 3; ++j) {
            // Band plan rows missing from the kind are cleared, so no values from an earlier
            // system stay behind.
            const bool has = j < kind.bandplan.size();
            image.trunkBankSettings[bank][j][0] = has ? kind.bandplan[j].base : QString();
            image.trunkBankSettings[bank][j][1] = has ? kind.bandplan[j].spacing : QString();
            image.trunkBankSettings[bank][j][2] = has ? kind.bandplan[j].offset : QString();
        }
    }

    const bool ltr = kind.type.toUpper() == QLatin1String("LTR");
    int k = 0;
    bool warned = false;
    for (const TalkgroupRow &row : rows) {
        // Stops at the 101st row and warns once, when a prompter is given; the count returned is
        // never above 100.
        if (k >= 100) {
            if (!warned && prompter)
                prompter->message(QStringLiteral("WARNING: You are importing more than 100 trunk id's but your "
                                                 "scanner can only store 100 TG id's per system!"));
            warned = true;
            break;
        }
        // A missing talkgroup or "0" falls back to the subfleet.
        QString id = row.tgDec;
        if (id.isEmpty() || id == QLatin1String("0"))
            id = row.subfleet;
        // Numeric LTR IDs of 4 or 5 digits are padded to 6: "1234" becomes "001234".
        if (ltr && isNumeric(id)) {
            if (id.size() == 4)
                id = QStringLiteral("00") + id;
            else if (id.size() == 5)
                id = QStringLiteral("0") + id;
        }
        id = normaliseImportedTrunkId(id, type);

        QString tag = row.descr;
        // HTML entities from the database are undone and double quotes become single ones.
        tag.replace(QLatin1String("&amp;"), QLatin1String("&"));
        tag.remove(QLatin1String("&quot;"));
        tag.replace(QLatin1Char('"'), QLatin1Char('\''));
        // Here the display tag replaces the description before the blanks are removed, unlike in
        // the conventional import.
        if (options.useDisplayTags && !row.alpha.isEmpty())
            tag = row.alpha;
        if (removesBlanks(options, tag))
            tag = removeBlanks(tag);
        tag = cutTag(tag);
        if (options.upperCase)
            tag = tag.toUpper();

        image.idEntries[bank][k][0] = id;
        image.idEntries[bank][k][1] = tag;
        ++k;
    }

    // The first system setting is "1" only with tag filters on and type "1". Type "2" always sets
    // it to "1" and sets the eighth setting to "0".
    image.trunkSystemSettings[bank][0] =
        options.useTagFilters && type == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    if (type == QLatin1String("2")) {
        image.trunkSystemSettings[bank][0] = QStringLiteral("1");
        image.trunkSystemSettings[bank][7] = QStringLiteral("0");
    }
    return k;
}

QString normaliseImportedTrunkId(const QString &idIn, const QString &trunkType)
{
    // The database's IDs take the same rules as IDs typed into the ID list editor.
    return normaliseTrunkId(idIn.trimmed(), trunkType);
}

} // namespace korvel
