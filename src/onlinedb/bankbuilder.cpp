#include "bankbuilder.h"

#include "core/memoryimage.h"
#include "core/prompter.h"
#include "core/values.h"

namespace korvel {

namespace {

QString cutTag(const QString &tag)
{
    return tag.left(ImportTagLength);
}

QString removeBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

bool isNumeric(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

int digitsValue(const QString &t)
{
    return isNumeric(t) ? t.toInt() : parseInt(t);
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
    const QString t = type.toUpper();
    return t == QLatin1String("EDACS") || t == QLatin1String("LTR");
}

QString frequencyText(double mhz)
{
    QString t = QString::number(mhz, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

QString plDplForTone(const QString &tone)
{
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
        if ((u >= 1 && u <= 45) || (u >= 58 && u <= 128))
            continue;
        rest += c;
    }
    if (parseNumber(rest) == 0 || kind == QLatin1String("P25"))
        return QString();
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
    int counter = options.startChannel < 0 ? 0 : options.startChannel;
    int stored = 0;
    for (const ConventionalRow &row : rows) {
        if (counter >= ChannelsPerBank)
            break;
        // Occupied channels are skipped, never overwritten.
        ++counter;
        while (counter <= ChannelsPerBank && !image.isEmptyChannel(bank, counter))
            ++counter;
        QString tag = row.descr;
        if (options.removeSpaces && tag.size() > ImportTagLength)
            tag = removeBlanks(tag);
        if (options.useDisplayTags && !row.alpha.isEmpty())
            tag = row.alpha;
        tag = cutTag(tag);
        if (options.upperCase)
            tag = tag.toUpper();
        if (counter > ChannelsPerBank)
            break;
        image.at(bank, counter, Tag) = tag;
        image.at(bank, counter, Frequency) = storeFrequency(row.frequency, options);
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
    for (const SiteFrequencyRow &row : rows) {
        if (!controlMode) {
            if (counter >= ChannelsPerBank)
                continue;
            ++counter;
            // EDACS and LTR channels sit at their logical channel number.
            const bool byLcn = edacsOrLtr && counter < 50 && row.lcn >= 1 && row.lcn <= ChannelsPerBank;
            store(byLcn ? row.lcn : counter, row);
            ++stored;
        } else {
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
    nameBank(image, bank, options);
    const QString type = trunkTypeFor(kind);
    image.trunkType[bank] = type;

    const QString band = kind.bandLabel();
    if (band == QLatin1String("UHF") || band == QLatin1String("VHF")) {
        for (int i = 0; i < 3; ++i) {
            const bool has = i < kind.bandplan.size();
            image.trunkBankSettings[bank][0][i] = has ? kind.bandplan[i].base : QString();
            image.trunkBankSettings[bank][1][i] = has ? kind.bandplan[i].spacing : QString();
            image.trunkBankSettings[bank][2][i] = has ? kind.bandplan[i].offset : QString();
        }
    }

    const bool ltr = kind.type.toUpper() == QLatin1String("LTR");
    int k = 0;
    bool warned = false;
    for (const TalkgroupRow &row : rows) {
        if (k >= 100) {
            if (!warned && prompter)
                prompter->message(QStringLiteral("WARNING: You are importing more than 100 trunk id's but your "
                                                 "scanner can only store 100 TG id's per system!"));
            warned = true;
            break;
        }
        QString id = row.tgDec;
        if (id.isEmpty() || id == QLatin1String("0"))
            id = row.subfleet;
        if (ltr && isNumeric(id)) {
            if (id.size() == 4)
                id = QStringLiteral("00") + id;
            else if (id.size() == 5)
                id = QStringLiteral("0") + id;
        }
        id = normaliseImportedTrunkId(id, type);

        QString tag = row.descr;
        tag.replace(QLatin1String("&amp;"), QLatin1String("&"));
        tag.remove(QLatin1String("&quot;"));
        tag.replace(QLatin1Char('"'), QLatin1Char('\''));
        if (options.useDisplayTags && !row.alpha.isEmpty())
            tag = row.alpha;
        if (options.removeSpaces && tag.size() > ImportTagLength)
            tag = removeBlanks(tag);
        tag = cutTag(tag);
        if (options.upperCase)
            tag = tag.toUpper();

        image.idEntries[bank][k][0] = id;
        image.idEntries[bank][k][1] = tag;
        ++k;
    }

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
    QString id = idIn.trimmed();
    if (id.isEmpty())
        return id;
    const int type = parseInt(trunkType);
    const double value = parseNumber(id);
    auto isI = [](const QString &t) {
        return t.startsWith(QLatin1Char('i')) || t.startsWith(QLatin1Char('I'));
    };
    switch (type) {
    case 1:
    case 3:
    case 4:
    case 5: {
        if ((value > 65535 && value < 700000) || value > 765535)
            return QStringLiteral("0");
        QString t = id.left(6);
        const bool ordinary = t.startsWith(QLatin1Char('7')) && t.size() <= 4;
        if (!ordinary && (isI(t) || t.startsWith(QLatin1Char('7')))) {
            if (t.size() >= 2 && t.size() <= 5) {
                QString rest = t.mid(1).rightJustified(5, QLatin1Char('0'));
                if (digitsValue(rest) > 65535)
                    rest = QStringLiteral("00000");
                return QStringLiteral("7") + rest;
            }
            if (t.size() == 6 && isI(t))
                return QStringLiteral("7") + t.mid(1);
            return t;
        }
        return t.rightJustified(6, QLatin1Char('0'));
    }
    case 2: {
        if (value > 65536)
            return QStringLiteral("0");
        if (isI(id) && id.size() >= 2 && id.size() <= 5) {
            QString rest = id.mid(1).rightJustified(5, QLatin1Char('0'));
            if (digitsValue(rest) > 65536)
                rest = QStringLiteral("00000");
            return QStringLiteral("i") + rest;
        }
        return id;
    }
    case 6:
    case 7: {
        if (isI(id) && id.size() >= 2 && id.size() <= 5) {
            QString rest = id.mid(1).rightJustified(5, QLatin1Char('0'));
            if (digitsValue(rest) > 16383)
                rest = QStringLiteral("00000");
            return QStringLiteral("i") + rest;
        }
        const int dash = id.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            const int p = dash + 1;
            QString t = id;
            if (p > 4)
                return QString();
            if (p == 4)
                t = t.mid(1);
            else if (p == 2)
                t = QStringLiteral("0") + t;
            else if (p == 1)
                t = QStringLiteral("00") + t;
            if (parseInt(t.left(2)) > 15)
                t = QStringLiteral("15") + t.mid(2);
            t = t.left(6);
            if (t.size() == 4)
                t.insert(3, QLatin1Char('0'));
            if (t.size() >= 5 && parseInt(t.mid(3, 2)) > 15)
                t = t.left(3) + QStringLiteral("15") + t.mid(5);
            if (t.size() >= 6 && parseInt(t.mid(5, 1)) > 7)
                t = t.left(5) + QStringLiteral("7");
            if (t == QLatin1String("00----"))
                return QString();
            return t;
        }
        if (value == 0 || value > 2047)
            return QStringLiteral("0");
        return id;
    }
    case 8: {
        if (value == 0)
            return QStringLiteral("0");
        QString t = id.left(6);
        static const char *pads[] = {"", "00100", "0010", "001", "00", "0"};
        if (t.size() >= 1 && t.size() <= 5)
            t = QLatin1String(pads[t.size()]) + t;
        if (parseInt(t.mid(0, 1)) > 1)
            t.replace(0, 1, QStringLiteral("1"));
        if (parseInt(t.mid(1, 1)) > 2)
            t.replace(1, 1, QStringLiteral("2"));
        const int home = parseInt(t.mid(1, 2));
        if (home < 1)
            t.replace(1, 2, QStringLiteral("01"));
        else if (home > 20)
            t.replace(1, 2, QStringLiteral("20"));
        if (parseInt(t.mid(3, 3)) > 254)
            t.replace(3, 3, QStringLiteral("254"));
        return t;
    }
    default:
        return id;
    }
}

} // namespace korvel
