/*
 * Builds the text of each scanner command and reads each reply by finding a fixed marker and
 * taking characters at fixed offsets from it. Commands, reply markers and the reply checks in
 * replyBelongs all name a bank or channel through bankLetter and channelDigits, so a query and the
 * marker searched for in its answer always agree. Write helpers return an empty text when a field
 * code is unknown, and parsers return nullopt when their marker is missing, so the caller can skip
 * that field. replyLines cuts a received text into lines that replyBelongs then matches to the
 * request that is waiting.
 */
#include "scannercommands.h"

#include "core/memoryimage.h"

#include <QStringList>
#include <algorithm>

namespace korvel::cmd {

namespace {

// Latin-1 maps each byte to one character, so offsets counted in the QString are the same as
// offsets in the reply bytes.
QString latin(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

// Text after the marker up to the next CR (or the end), at most 16 characters, trailing
// blanks removed. A reply that lost its CR also ends where the next reply's marker starts
// (the poll replies follow each other in one buffer).
QString textToCr(const QString &s, int from, const QString &nextMarker = QString())
{
    int end = s.indexOf(QLatin1Char('\r'), from);
    if (end < 0)
        end = s.size();
    if (!nextMarker.isEmpty()) {
        const int next = s.indexOf(nextMarker, from);
        // Only a marker that comes before the CR shortens the text; the search starts after the
        // current marker, so that marker itself is never found again.
        if (next >= 0 && next < end)
            end = next;
    }
    // The 16-character cut comes before blanks are trimmed, so "ABC   " followed by CR gives
    // "ABC".
    QString t = s.mid(from, end - from).left(16);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// 'F' gives "0" and 'N' gives "1"; any other character leaves out untouched and returns false, so
// the caller records no flag.
bool onOffValue(QChar c, QString *out)
{
    if (c == QLatin1Char('F')) {
        *out = QStringLiteral("0");
        return true;
    }
    if (c == QLatin1Char('N')) {
        *out = QStringLiteral("1");
        return true;
    }
    return false;
}

// A code is read like every number of the image: its leading number, 0 when there is none.
// The table check leaves an empty delay of the BC785D family as it is (it reads as 0), so the
// sender must read it as 0 too; otherwise the step sends nothing and the channel is retried
// until the transfer gives up with a time-out.
int codeOf(const QString &code, int max)
{
    const double v = parseNumber(code.trimmed());
    const int whole = int(v);
    // The int conversion truncates, so "2.5" gives whole 2, which differs from 2.5 and is
    // rejected; with max 7, "3" gives 3 and "8" gives -1.
    return whole == v && whole >= 0 && whole <= max ? whole : -1;
}

// A text that goes out inside a command: a line end in it would end the command early and
// start another one, so line ends become blanks.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// No range check: 0 gives 'A', 9 gives 'J' and 10 gives 'K'.
QChar bankLetter(int bank)
{
    return QChar(char16_t(u'A' + bank));
}

QString channelDigits(int absoluteChannel)
{
    // Only the last three digits are kept: 5 gives "005" and 1000 gives "000".
    return QStringLiteral("%1").arg(absoluteChannel % 1000, 3, 10, QLatin1Char('0'));
}

QString frequencyDigits(const QString &frequency)
{
    // Characters 0 to 3 and 5 to 8 are joined, skipping position 4 where the point of NNNN.NNNN
    // sits; that character itself is not checked. "0155.7000" gives "01557000", while a shorter
    // text gives fewer than 8 characters and an empty result.
    const QString d = frequency.mid(0, 4) + frequency.mid(5, 4);
    if (d.size() != 8)
        return QString();
    for (QChar c : d)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return d;
}

QString leaveMenuKey(int family)
{
    // Family 1 gets KEY09; every other family value gets KEY07.
    return family == 1 ? QStringLiteral("KEY09") : QStringLiteral("KEY07");
}

QStringList wakeUpSequence(int family)
{
    return {leaveMenuKey(family),  QStringLiteral("MA001"), QStringLiteral("IDF"),
            QStringLiteral("CDF"), QStringLiteral("QUF"),   QStringLiteral("MA001")};
}

ModelDetection detectModel(const QByteArray &reply, const ModelFlags &current)
{
    ModelDetection d;
    d.flags = current;
    auto has = [&](const char *m) { return reply.contains(m); };
    // Detection is true when any one of the five model names appears anywhere in the reply.
    d.detected = has("UBC3300") || has("BC250D") || has("BC785D") || has("BC796D") || has("BC296D");
    // The rules run in a fixed order and later ones overwrite earlier ones: a reply naming both
    // "BC250D" and "BC796D" ends with bc785d 1 and x96 1, because the BC796D rules come after.
    if (has("BC250D") || has("BC296D") || has("UBC3300"))
        d.flags.bc785d = 0;
    if (has("BC785D") || has("BC796D"))
        d.flags.bc785d = 1;
    if (has("BC250D") || has("BC785D") || has("UBC3300"))
        d.flags.x96 = 0;
    if (has("BC296D") || has("BC796D"))
        d.flags.x96 = 1;
    // The UBC3300 block runs last, so it overrides every earlier rule with ubc33 1, x96 1 and
    // bc785d 0.
    if (has("UBC3300")) {
        d.flags.ubc33 = 1;
        d.flags.x96 = 1;
        d.flags.bc785d = 0;
        d.detected = true;
    } else {
        // Unlike bc785d and x96, which keep their current values when no model names them, ubc33
        // is cleared whenever "UBC3300" is absent.
        d.flags.ubc33 = 0;
    }
    return d;
}

int familyFromVersionText(const QByteArray &text, int currentFamily)
{
    int family = currentFamily;
    if (text.contains("BC250D"))
        family = 0;
    // BC785D is checked second, so a text naming both models gives family 1; a text naming neither
    // keeps currentFamily.
    if (text.contains("BC785D"))
        family = 1;
    return family;
}

QString noScannerMessage(DetectPurpose purpose)
{
    // Read and Send differ only in the final period; DeleteBank, and any value outside the enum,
    // gets the text after the switch.
    switch (purpose) {
    case DetectPurpose::Read:
        return QStringLiteral(
            "No scanner detected at comport. Check baudrate/comport/scanner is in remote mode");
    case DetectPurpose::Send:
        return QStringLiteral(
            "No scanner detected at comport. Check baudrate/comport/scanner is in remote mode.");
    case DetectPurpose::DeleteBank:
        break;
    }
    return QStringLiteral("No scanner detected at comport. Check baudrate/comport is in remote mode");
}

QString withTriedLine(const QString &message, const QString &device, int baud)
{
    // A device name made only of blanks counts as none; a real name is shown trimmed.
    const QString tried = device.trimmed().isEmpty() ? QStringLiteral("(no device)") : device.trimmed();
    return message + QLatin1Char('\n') + QStringLiteral("Tried %1 at %2 baud.").arg(tried).arg(baud);
}

QString noScannerMessage(DetectPurpose purpose, const QString &device, int baud)
{
    return withTriedLine(noScannerMessage(purpose), device, baud);
}

QString portBusyDuringQueryMessage()
{
    return QStringLiteral("Another device/software is using the comport or the selected comport is not "
                          "available in you system.\r\nClose the other software or select the right "
                          "comport in communication setup.");
}

// ---------------------------------------------------------------- channel commands

QString selectChannel(int n)
{
    return QStringLiteral("MA") + channelDigits(n);
}

QString writeChannel(int n, bool trunk, const QString &f8)
{
    // The character after the channel digits is 'T' for a trunked channel and a blank otherwise,
    // so f8 always begins at the same offset: channel 12, trunked, with f8 "01557000" gives
    // "PM012T01557000".
    return QStringLiteral("PM") + channelDigits(n) + (trunk ? QStringLiteral("T") : QStringLiteral(" ")) + f8;
}

QString clearChannel(int n)
{
    // The all-zero frequency is what ChannelLine::empty later reads back as an empty channel.
    return QStringLiteral("PM") + channelDigits(n) + QStringLiteral(" 00000000");
}

QString beepQuery(int n)
{
    return QStringLiteral("BA C ") + channelDigits(n);
}
QString tagQuery(int n)
{
    return QStringLiteral("TA C ") + channelDigits(n);
}

QString stepCommand(const QString &code)
{
    static const char *forms[] = {"ST 5K",  "ST 7.5K", "ST 10K",  "ST 12.5K", "ST 25K",
                                  "ST 50K", "ST 100K", "ST AUTO", "ST 6.25K", "ST 20K"};
    // The code is the index into forms, so AUTO is code 7 and the two later steps are 8 and 9: "8"
    // gives "ST 6.25K", while "10" gives -1 and an empty text.
    const int c = codeOf(code, 9);
    return c < 0 ? QString() : QString::fromLatin1(forms[c]);
}

static QString flagCommand(const QString &flag, const char *on, const char *off)
{
    // Only the exact text "1" selects the on form; "0", an empty text or anything else sends the
    // off form, whereas the coded fields send nothing for an unknown value.
    if (flag == QLatin1String("1"))
        return QString::fromLatin1(on);
    return QString::fromLatin1(off);
}

QString lockoutCommand(const QString &flag)
{
    return flagCommand(flag, "LON", "LOF");
}
QString attenuatorCommand(const QString &flag)
{
    return flagCommand(flag, "ATN", "ATF");
}
QString recordCommand(const QString &flag)
{
    return flagCommand(flag, "ARN", "ARF");
}

QString delayCommand(const QString &code)
{
    static const char *forms[] = {"DLF",    "DLN +1", "DLN +2", "DLN +4",
                                  "DLN +-", "DLN -2", "DLN -5", "DLN -10"};
    // Code 7 sends "DLN -10", which parseDelay reads back through its two-character form "-1".
    const int c = codeOf(code, 7);
    return c < 0 ? QString() : QString::fromLatin1(forms[c]);
}

QString beepCommand(int n, const QString &flag)
{
    // The same rule as flagCommand: only "1" sends BAN, anything else sends BAF.
    return (flag == QLatin1String("1") ? QStringLiteral("BAN C ") : QStringLiteral("BAF C ")) +
           channelDigits(n);
}

QString tagCommand(int n, const QString &tag)
{
    // The tag goes out whole after oneLine; its length is not limited here.
    return QStringLiteral("TA C ") + channelDigits(n) + QLatin1Char(' ') + oneLine(tag);
}

QString modeCommand(const QString &code)
{
    // The order FM, WFM, AM, NFM matches the codes 0 to 3 that parseMode returns.
    static const char *forms[] = {"RM FM", "RM WFM", "RM AM", "RM NFM"};
    const int c = codeOf(code, 3);
    return c < 0 ? QString() : QString::fromLatin1(forms[c]);
}

QString plDplCommand(const QString &code)
{
    // Texts of 0, 1 or 2 characters are padded with leading zeros to three.
    QString t = code.trimmed();
    // A text of more than three characters is rejected before padding; after padding, any
    // non-digit such as the '-' in "0-5" rejects it too.
    if (t.size() > 3)
        return QString();
    t = t.rightJustified(3, QLatin1Char('0'));
    for (QChar c : t)
        if (!c.isDigit())
            return QString();
    const int v = t.toInt();
    // From 150 the value goes out as an offset with an "L" suffix: 150 gives "CS001L" and 223
    // gives "CS074L"; below 150 the padded digits go out as they are, so "7" gives "CS007".
    if (v >= 150)
        return QStringLiteral("CS%1L").arg(v - 149, 3, 10, QLatin1Char('0'));
    return QStringLiteral("CS") + t;
}

// ---------------------------------------------------------------- channel replies

bool ChannelLine::empty() const
{
    // A line counts as empty when its frequency reads as 0, as after clearChannel wrote 00000000.
    return parseNumber(frequency) == 0.0;
}

std::optional<ChannelLine> parseChannelLine(const QByteArray &reply, int n, int family)
{
    const QString s = latin(reply);
    // Every later search starts at the channel marker, so text earlier in the reply is ignored.
    const int marker = s.indexOf(QLatin1Char('C') + channelDigits(n));
    if (marker < 0)
        return std::nullopt;
    ChannelLine line;
    const int f = s.indexOf(QLatin1String(" F"), marker);
    // The frequency is taken at fixed offsets and its digits are not checked here; " F01557000"
    // gives "0155.7000".
    if (f >= 0)
        line.frequency = s.mid(f + 2, 4) + QLatin1Char('.') + s.mid(f + 6, 4);

    struct Marker
    {
        const char *text;
        int field;
    };
    // " T" and " N" both feed Trunk, and " R" feeds Record in family 1 but AuxFlag in every other
    // family.
    const Marker markers[] = {{" T", Trunk},
                              {" D", Record},
                              {" L", Lockout},
                              {" A", Attenuator},
                              {" R", family == 1 ? Record : AuxFlag},
                              {" N", Trunk}};
    struct Hit
    {
        int pos;
        FieldValue value;
    };
    std::vector<Hit> hits;
    for (const Marker &m : markers) {
        // Only the first occurrence of each marker after the channel marker counts, and it is
        // dropped unless the next character is 'F' or 'N'.
        const int p = s.indexOf(QLatin1String(m.text), marker);
        QString v;
        if (p >= 0 && p + 2 < s.size() && onOffValue(s.at(p + 2), &v))
            hits.push_back({p, {m.field, v}});
    }
    // Sorting by position keeps the line's order, so when the flags are applied in sequence the
    // later of " T" and " N" sets the trunk field.
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.pos < b.pos; });
    for (const Hit &h : hits)
        line.flags.push_back(h.value);
    return line;
}

std::optional<QString> parseMode(const QByteArray &reply)
{
    const QString s = latin(reply);
    const int p = s.indexOf(QLatin1String("RM "));
    if (p < 0)
        return std::nullopt;
    // Two characters are enough to tell the four modes apart: "WFM" and "NFM" are read as "WF" and
    // "NF".
    const QString m = s.mid(p + 3, 2);
    if (m == QLatin1String("FM"))
        return QStringLiteral("0");
    if (m == QLatin1String("WF"))
        return QStringLiteral("1");
    if (m == QLatin1String("AM"))
        return QStringLiteral("2");
    if (m == QLatin1String("NF"))
        return QStringLiteral("3");
    return std::nullopt;
}

std::optional<QString> parseDelay(const QByteArray &reply)
{
    const QString s = latin(reply);
    const int p = s.indexOf(QLatin1String("DL"));
    if (p < 0)
        return std::nullopt;
    // "DLF" is code 0; any other character after "DL" goes on to the two-character lookup.
    if (s.mid(p + 2, 1) == QLatin1String("F"))
        return QStringLiteral("0");
    // Offset +3 skips the F/N letter, and one blank after it is skipped, so "DLN +2" reads "+2"
    // and gives code 2.
    int at = p + 3;
    if (s.mid(at, 1) == QLatin1String(" "))
        ++at;
    // Only two characters are compared, so "-1" stands for the "-10" form; each code is its index
    // plus one, so "-1" gives 7.
    static const char *codes[] = {"+1", "+2", "+4", "+-", "-2", "-5", "-1"};
    const QString two = s.mid(at, 2);
    for (int i = 0; i < 7; ++i)
        if (two == QLatin1String(codes[i]))
            return QString::number(i + 1);
    return std::nullopt;
}

std::optional<QString> parseBeep(const QByteArray &reply)
{
    const QString s = latin(reply);
    const int p = s.indexOf(QLatin1String("BA"));
    QString v;
    // The character right after "BA" is the on/off letter: "BAN C 005" gives "1".
    if (p < 0 || p + 2 >= s.size() || !onOffValue(s.at(p + 2), &v))
        return std::nullopt;
    return v;
}

std::optional<QString> parseStep(const QByteArray &reply)
{
    const QString s = latin(reply);
    const int p = s.indexOf(QLatin1String("ST"));
    if (p < 0)
        return std::nullopt;
    // Offset +3 expects one blank after "ST"; every check below runs, and a later match overwrites
    // an earlier one.
    const QString two = s.mid(p + 3, 2);
    std::optional<QString> code;
    auto at = [&](const char *t, const char *c) {
        if (two == QLatin1String(t))
            code = QString::fromLatin1(c);
    };
    auto anywhere = [&](const char *t, const char *c) {
        if (s.contains(QLatin1String(t)))
            code = QString::fromLatin1(c);
    };
    at("5K", "0");
    at("7.", "1");
    // "10K" and "100K" share their first two characters "10", so they are searched in the whole
    // reply instead: "ST 100K" gives two "10", which matches nothing exactly, and then "100K" sets
    // 6.
    anywhere("10K", "2");
    at("12", "3");
    at("25", "4");
    at("50", "5");
    anywhere("100K", "6");
    at("6.", "8");
    at("20", "9");
    at("AU", "7");
    return code;
}

std::optional<QString> parseTag(const QByteArray &reply, int n)
{
    const QString s = latin(reply);
    const QString marker = QStringLiteral("TA C ") + channelDigits(n) + QLatin1Char(' ');
    const int p = s.indexOf(marker);
    if (p < 0)
        return std::nullopt;
    // The tag runs to the last CR of the reply, not the first, and with no CR it runs to the end;
    // its length is not cut here.
    QString t = s.mid(p + marker.size());
    const int cr = t.lastIndexOf(QLatin1Char('\r'));
    if (cr >= 0)
        t.truncate(cr);
    t.replace(QLatin1Char('"'), QLatin1Char(' '));
    return t;
}

std::optional<QString> parsePlDpl(const QByteArray &reply)
{
    const QString s = latin(reply);
    const int p = s.indexOf(QLatin1String("CS"));
    if (p < 0)
        return std::nullopt;
    // The four characters after "CS" include an "L" when there is one: "CS074L" gives "074L", and
    // "CS007" followed by CR gives "007" once the CR is removed.
    QString t = s.mid(p + 2, 4);
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t.trimmed();
}

// ---------------------------------------------------------------- reply matching

QList<QByteArray> replyLines(const QByteArray &text)
{
    QList<QByteArray> out;
    // Lines are split only at CR; LF and blanks at the start of each piece are dropped, so
    // "OK\r\nRM FM\r" gives "OK" and "RM FM". Trailing blanks stay.
    for (QByteArray line : text.split('\r')) {
        int i = 0;
        while (i < line.size() && (line[i] == '\n' || line[i] == ' '))
            ++i;
        if (i > 0)
            line.remove(0, i);
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

bool isRefusal(const QByteArray &line)
{
    return line.startsWith("ERR");
}

static bool isChannelLine(const QByteArray &line, int n)
{
    // A record line must begin with the channel marker and carry " F" followed by eight digits:
    // "C005 F01557000" belongs to channel 5, while a line cut short as "C005 F0155" does not.
    const QByteArray marker = 'C' + channelDigits(n).toLatin1();
    if (!line.startsWith(marker))
        return false;
    const int f = line.indexOf(" F", marker.size());
    if (f < 0 || f + 10 > line.size())
        return false;
    for (int i = f + 2; i < f + 10; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    return true;
}

bool replyBelongs(const QByteArray &line, ReplyKind kind, int n)
{
    switch (kind) {
    case ReplyKind::ChannelLine:
        return isChannelLine(line, n);
    case ReplyKind::Mode:
        return line.startsWith("RM ");
    case ReplyKind::Delay:
        return line.startsWith("DL");
    case ReplyKind::Beep:
        // A BA line with no " C " is accepted for any channel; one that names a channel must name
        // this one.
        return line.startsWith("BA") &&
               (!line.contains(" C ") || line.contains(" C " + channelDigits(n).toLatin1()));
    case ReplyKind::Step:
        return line.startsWith("ST");
    case ReplyKind::Tag:
        return line.startsWith("TA C " + channelDigits(n).toLatin1());
    case ReplyKind::PlDpl:
        return line.startsWith("CS");
    case ReplyKind::ChannelWrite:
        // A PM write is answered either by the channel's record line or by "ERR".
        return isRefusal(line) || isChannelLine(line, n);
    case ReplyKind::FieldWrite:
        return isRefusal(line) || line.startsWith("OK");
    }
    // This return is reached only for a value outside the enum.
    return false;
}

bool priorityReplyBelongs(const QByteArray &line, int bank)
{
    // The reply must begin with the bank's own query text: "PC A005" belongs to bank 0 only.
    return line.startsWith(priorityQuery(bank).toLatin1());
}

// ---------------------------------------------------------------- bank commands

QString bankNameQuery(int bank)
{
    return QStringLiteral("TA B ") + bankLetter(bank);
}
QString bankNameCommand(int bank, const QString &name)
{
    return QStringLiteral("TA B ") + bankLetter(bank) + QLatin1Char(' ') + oneLine(name);
}
QString trunkTypeQuery(int bank)
{
    return QStringLiteral("TB ") + bankLetter(bank);
}
QString priorityQuery(int bank)
{
    return QStringLiteral("PC ") + bankLetter(bank);
}
QString priorityCommand(int bank, int channel)
{
    // The channel number has no leading zeros: bank 2, channel 5 gives "PC C5".
    return QStringLiteral("PC ") + bankLetter(bank) + QString::number(channel);
}

static QString bankLetters(const std::array<int, 10> &active)
{
    QString letters;
    // Only an entry that is exactly 1 counts, and letters come in bank order: active 1,0,1,0,1 and
    // then zeros gives "ACE".
    for (int b = 0; b < 10; ++b)
        if (active[b] == 1)
            letters += bankLetter(b);
    return letters;
}

QString scanBanksCommand(const std::array<int, 10> &active)
{
    const QString l = bankLetters(active);
    return l.isEmpty() ? QString() : QStringLiteral("SB ") + l;
}

QString searchBanksCommand(const std::array<int, 10> &active)
{
    const QString l = bankLetters(active);
    return l.isEmpty() ? QString() : QStringLiteral("CB ") + l;
}

QString trunkTypeCommand(int bank, const QString &code)
{
    static const struct
    {
        const char *code;
        const char *digit;
    } table[] = {{"1", "2"}, {"2", "1"}, {"3", "3"}, {"6", "6"}, {"7", "7"}, {"8", "9"}, {"9", "8"}};
    const QString c = code.trimmed();
    for (const auto &e : table)
        if (c == QLatin1String(e.code))
            return QStringLiteral("TR ") + bankLetter(bank) + QLatin1Char(' ') + QLatin1String(e.digit);
    return QString();
}

std::optional<QString> parseBankName(const QByteArray &buffer, int bank)
{
    const QString s = latin(buffer);
    const QString marker = QStringLiteral("TA B ") + bankLetter(bank) + QLatin1Char(' ');
    const int p = s.indexOf(marker);
    if (p < 0)
        return std::nullopt;
    // Passing "TA B " as the next marker stops a reply that lost its CR at the next bank's reply.
    QString name = textToCr(s, p + marker.size(), QStringLiteral("TA B "));
    if (name.isEmpty())
        name = QStringLiteral("_");
    // A name such as "FIRE,EMS" comes back as "FIRE;EMS".
    name.replace(QLatin1Char(','), QLatin1Char(';'));
    return name;
}

QString trunkTypeFromText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    static const struct
    {
        const char *prefix;
        const char *code;
    } table[] = {{"E2-8", "1"},   {"TYPE", "2"},   {"E2-9", "3"},   {"E2-U", "4"}, {"E2-V", "5"},
                 {"EDCS W", "6"}, {"EDCS N", "7"}, {"EDCS S", "9"}, {"LT", "8"}};
    for (const auto &e : table) {
        const QLatin1String prefix(e.prefix);
        if (text.left(prefix.size()) == prefix)
            return QString::fromLatin1(e.code);
    }
    return text;
}

std::optional<QString> parseTrunkType(const QByteArray &buffer, int bank)
{
    const QString s = latin(buffer);
    const QString marker = QStringLiteral("TB ") + bankLetter(bank) + QLatin1Char(' ');
    const int p = s.indexOf(marker);
    if (p < 0)
        return std::nullopt;
    return trunkTypeFromText(textToCr(s, p + marker.size(), QStringLiteral("TB ")));
}

std::optional<int> parsePriority(const QByteArray &reply)
{
    if (reply.isEmpty())
        return std::nullopt;
    // Channel 1000 comes back as "000", like in every other channel command.
    const int channel = parseInt(latin(reply).mid(4, 3));
    if (channel < 0)
        return std::nullopt; // "PC A-80" names no channel
    // Only the exact text "000" becomes channel 1000; a 0 parsed from any other text stays 0.
    return channel == 0 && latin(reply).mid(4, 3) == QLatin1String("000") ? 1000 : channel;
}

} // namespace korvel::cmd
