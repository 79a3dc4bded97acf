/*
 * Turns the scanner's poll replies into PanelState fields. decodeDisplay reads the four LCD lines
 * and takes channel, frequency, bank, lock-out, talk-group ID, trunk type and subtone from fixed
 * character positions, then returns the fast-poll condition. decodeReply handles each of the other
 * replies by poll step. The MD reply recomputes the status text and hit kind, combining the mode
 * with values left earlier by the display and TB replies, so those values are only as fresh as the
 * last decoded display. lookupIdTag looks a talk-group ID up in a memory image's ID lists.
 */
#include "displaydecoder.h"

#include "core/memoryimage.h"

namespace korvel {

namespace {

// Characters from..from+count-1 (1-based), as many as there are.
QString chars(const QString &s, int from, int count)
{
    // QString::mid clips at the end, so a short line yields fewer characters and a start beyond it
    // yields an empty string; callers compare the result rather than rely on its length.
    return s.mid(from - 1, count);
}

bool startsWithAny(const QString &s, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (s.startsWith(QLatin1String(p)))
            return true;
    return false;
}

bool containsAny(const QString &s, std::initializer_list<const char *> parts)
{
    for (const char *p : parts)
        if (s.contains(QLatin1String(p)))
            return true;
    return false;
}

// Latin-1 keeps one character per byte, so character positions match the reply's byte positions;
// every trailing CR and LF is stripped.
QString withoutCr(const QByteArray &buffer)
{
    QString s = QString::fromLatin1(buffer);
    while (s.endsWith(QLatin1Char('\r')) || s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

// Letters A..J after the first two characters.
std::array<bool, 10> activeLetters(const QByteArray &buffer)
{
    std::array<bool, 10> out{};
    // The first two characters are the reply's marker (IS, SB or CB) and are skipped; any other
    // character outside A..J, such as the separating blank, is ignored. For example "SB ACJ" sets
    // entries 0, 2 and 9.
    const QString s = withoutCr(buffer).mid(2);
    for (QChar c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('J'))
            out[c.unicode() - 'A'] = true;
    return out;
}

} // namespace

// Maps signal 0..255 to 0..8 bar segments in steps of 31.875 (255 / 8): any positive value lights
// one, 32 lights two, and 224 or more lights all eight (7 × 31.875 = 223.125).
int PanelState::signalSegments() const
{
    if (signal <= 0)
        return 0;
    int n = 0;
    for (int i = 0; i < 8; ++i)
        if (signal >= 31.875 * i)
            n = i + 1;
    return n;
}

bool replyComplete(int pollStep, const QByteArray &buffer)
{
    if (!buffer.endsWith('\r'))
        return false;
    return pollStep != ReplyLcd || buffer.contains("LCD4");
}

bool decodeDisplay(const QByteArray &buffer, PanelState &s)
{
    // Anything before "LCD1" is ignored; with no marker at all the state is left as it was and the
    // previous fast-poll condition is returned.
    const int p = buffer.indexOf("LCD1");
    if (p < 0)
        return s.fastPoll;
    // 167 characters cover the four bracketed lines from LCD1 through LCD4's attributes, as laid
    // out in the header.
    const QString text = QString::fromLatin1(buffer.mid(p, 167));
    std::array<QString, 4> segment;
    for (int i = 0; i < 4; ++i) {
        const int at = text.indexOf(QStringLiteral("LCD%1").arg(i + 1));
        if (at < 0)
            return s.fastPoll; // a cut reply: keep what was shown
        // After "LCDn [" (6 characters) come 16 text characters, then "][" and 16 attribute
        // characters at offset 24; segment keeps both halves (34 characters) so later tests see
        // text and blink marks together. Lines before a missing marker have already been
        // overwritten when the loop returns.
        s.lines[i].text = text.mid(at + 6, 16);
        s.lines[i].attributes = text.mid(at + 24, 16);
        segment[i] = text.mid(at + 6, 34);
    }
    // line1 and line2 are references into the state, so the scanning and lock-out rewrites below
    // change what the panel shows.
    QString &line1 = s.lines[0].text;
    QString &line2 = s.lines[1].text;
    const QString &line3 = s.lines[2].text;
    const QString &line4 = s.lines[3].text;

    // 1. Channel, and the system option menu's help list.
    s.channel = chars(line1, 11, 4);
    s.systemOptionHelp = line1.contains(QLatin1String("SYSTEM OPTION  "));
    // 2. Frequency.
    if (line2.contains(QLatin1Char('.')))
        s.frequency = chars(line2, 1, 9);
    // 3. Mute.
    s.mute = line4.contains(QLatin1String("MUTE ON"));
    // 4. Whether line 1 shows a talk-group ID.
    s.idShown = startsWithAny(line1, {"M ID:", "ID S", "E ID:", "L ID:"}) ||
                (startsWithAny(line1, {" M", "PM", " E", "PE", " L", "PL"}) && line1.size() >= 4 &&
                 line1[3] == QLatin1Char('-'));
    // These prefixes are never treated as showing an ID, overriding the tests above even when the
    // dash form matched.
    if (startsWithAny(line1, {"SCAN", "SRCH", "SRVC", "     "}))
        s.idShown = false;
    // 5. The bank: a blinking digit in columns 7..16 of line 3, else the number there.
    if (containsAny(line3, {"Bank", "Range"})) {
        // The test covers text and attributes; the loop then takes the last blinking column among
        // 7..16 as the bank, so a '#' in column 9 gives bank 3. When no attribute in that range
        // blinks, the bank stays.
        if (segment[2].contains(QLatin1Char('#'))) {
            for (int col = 7; col <= 16; ++col)
                if (s.lines[2].attributes.size() >= col && s.lines[2].attributes[col - 1] == QLatin1Char('#'))
                    s.currentBank = col - 6;
        } else {
            // A number outside the ten banks is a misread line: the bank stays.
            const int bank = parseInt(chars(line3, 7, 2));
            if (bank >= 1 && bank <= 10)
                s.currentBank = bank;
        }
    }
    // 6. Scanning.
    if (containsAny(line2, {" SCAN", "CAN   ", "     S"}))
        line2 = QStringLiteral("SCANNING");
    // 7. Lock-out: line 1 keeps 14 characters and shows " L/O" in 18 cells.
    const QString rawLine1 = line1;
    s.lockout = line1.endsWith(QLatin1String("Lo"));
    if (s.lockout)
        line1 = line1.left(14) + QStringLiteral(" L/O");
    // 8. Talk-group ID and list location.
    s.talkGroupId.clear();
    // The ID and its validity are cleared on every display reply, so they hold only what this
    // reply shows; idListLocation is written only by the dash forms.
    s.idValid = false;
    // Each form reads the ID at its own column and width and counts it valid only when no dash
    // placeholder run is in it: "M ID:" and "E ID:" take characters 6..11, "L ID:" 6..13, and the
    // dash forms 7..12 or 7..14 with the list location in characters 3..5.
    if (startsWithAny(rawLine1, {"M ID:", "E ID:"})) {
        s.talkGroupId = chars(rawLine1, 6, 6);
        s.idValid = !s.talkGroupId.contains(QLatin1String("-----"));
    } else if (rawLine1.startsWith(QLatin1String("L ID:"))) {
        s.talkGroupId = chars(rawLine1, 6, 8);
        s.idValid = !s.talkGroupId.contains(QLatin1String("--"));
    } else if (rawLine1.size() >= 4 && rawLine1[3] == QLatin1Char('-')) {
        if (startsWithAny(rawLine1, {" M", "PM", " E", "PE"})) {
            s.talkGroupId = chars(rawLine1, 7, 6);
            s.idListLocation = chars(rawLine1, 3, 3);
            s.idValid = !s.talkGroupId.contains(QLatin1String("---"));
        } else if (startsWithAny(rawLine1, {" L", "PL"})) {
            s.talkGroupId = chars(rawLine1, 7, 8);
            s.idListLocation = chars(rawLine1, 3, 3);
            s.idValid = !s.talkGroupId.contains(QLatin1String("---"));
        }
    }
    // 10. Trunk type.
    const QString t = chars(rawLine1, 9, 2);
    if (t == QLatin1String(" M"))
        s.trunkTypeText = QStringLiteral("Motorola");
    else if (t == QLatin1String(" E"))
        s.trunkTypeText = QStringLiteral("Edacs");
    else if (t == QLatin1String(" L"))
        s.trunkTypeText = QStringLiteral("LTR");
    else
        s.trunkTypeText.clear();
    // 12. Subtone or DCS code from line 3.
    const QString &seg = segment[2];
    const bool ctcss = seg.contains(QLatin1String("CTCSS"));
    const bool dcs = seg.contains(QLatin1String("DCS"));
    if (ctcss && seg.contains(QLatin1String("##### ##### "))) {
        s.subtoneText = chars(seg, 9, 5);
        s.subtoneKind = 1;
    } else if (ctcss && seg.contains(QLatin1String("##### #### "))) {
        s.subtoneText = chars(seg, 9, 4);
        s.subtoneKind = 1;
    } else {
        s.subtoneKind = seg.contains(QLatin1String(" CTCSS ")) ? 3 : 0;
        if (ctcss)
            s.subtoneText = chars(seg, 9, 5);
        else if (dcs)
            s.subtoneText = chars(seg, 9, 3);
    }
    if (dcs && seg.contains(QLatin1String("###   ###"))) {
        s.subtoneText = chars(seg, 9, 3);
        s.subtoneKind = 2;
    }

    return line2 == QLatin1String("SCANNING") ||
           (line3.contains(QLatin1String("SERVICE SEARCH")) && !rawLine1.startsWith(QLatin1String("SRVC"))) ||
           (line3.contains(QLatin1String("Range ")) && !rawLine1.startsWith(QLatin1String("SRCH"))) ||
           rawLine1.startsWith(QLatin1String("ID S"));
}

void decodeReply(int pollStep, const QByteArray &buffer, PanelState &s)
{
    const QString r = withoutCr(buffer);
    switch (pollStep) {
    case ReplySt: {
        const int at = r.indexOf(QLatin1String("ST"));
        if (at < 0)
            return;
        // The value starts after "ST " (at + 3), so "ST 12.5K" gives "12.5"; an empty remainder
        // leaves the step unchanged.
        const QString rest = r.mid(at + 3);
        const int k = rest.indexOf(QLatin1Char('K'));
        if (k >= 0)
            s.step = rest.left(k);
        else if (!rest.isEmpty())
            s.step = rest; // "ST AUTO"
        return;
    }
    case ReplySg: {
        // The three digits after the marker (the reply is "SG" + three digits).
        const int at = r.indexOf(QLatin1String("SG"));
        if (at >= 0)
            s.signal = std::clamp(parseInt(r.mid(at + 2, 3)), 0, 255); // "SG-12" from a garbled line
        return;
    }
    case ReplySq:
    case ReplySq2:
    case ReplySq3:
        if (r.contains(QLatin1Char('+')))
            s.busy = !s.idShown ||
                     (s.idValid && modeIn(s.modeCode, {10, 12, 14, 16, 18, 20}));
        else
            s.busy = false;
        return;
    case ReplyMd: {
        const int at = r.indexOf(QLatin1String("MD"));
        // A reply with NG, or mode 22, is treated as the menu; a reply too short for two
        // characters after MD returns before the status is touched.
        if (r.contains(QLatin1String("NG")) || r.contains(QLatin1String("MD22")))
            s.modeCode = QStringLiteral("Menu");
        else if (at >= 0 && r.size() >= at + 4)
            s.modeCode = r.mid(at + 2, 2);
        else
            return;
        // Both depend on the mode and are combined with subtoneKind, trunkTypeText,
        // trunkBankNumber and idValid from the most recent display and TB replies.
        s.statusText = panelStatusText(s, s.statusText);
        s.hitKind = panelHitKind(s.modeCode, s.idValid);
        return;
    }
    case ReplyRm:
        if (r.contains(QLatin1String("RM"))) {
            // Each reply matches one test: the leading blank keeps " FM" from matching inside
            // "WFM" or "NFM".
            if (r.contains(QLatin1String("WFM")))
                s.modulation = QStringLiteral("WFM");
            if (r.contains(QLatin1String(" FM")))
                s.modulation = QStringLiteral("FM");
            if (r.contains(QLatin1String(" AM")))
                s.modulation = QStringLiteral("AM");
            if (r.contains(QLatin1String("NFM")))
                s.modulation = QStringLiteral("NFM");
        }
        return;
    case ReplyAt:
        // Any other reply leaves the attenuator as it was.
        if (r.contains(QLatin1String("ATN")))
            s.attenuator = true;
        else if (r.contains(QLatin1String("ATF")))
            s.attenuator = false;
        return;
    case ReplyIs:
        s.scanLists = activeLetters(buffer);
        return;
    case ReplySb:
        s.scanBanks = activeLetters(buffer);
        return;
    case ReplyCb:
        s.searchBanks = activeLetters(buffer);
        return;
    case ReplyTb: {
        const int at = r.indexOf(QLatin1String("TB"));
        if (at < 0)
            return;
        // The bank letter is the fourth character from the marker's start: 'A' (65) gives 1 and
        // 'J' gives 10, while a blank or other non-letter clamps to 0. Without an ID on the
        // display the number is 0, which drops the bank from the trunk status text.
        if (s.idShown && r.size() > at + 3)
            s.trunkBankNumber = std::clamp(int(r[at + 3].unicode()) - 64, 0, 10);
        else
            s.trunkBankNumber = 0;
        return;
    }
    default:
        return;
    }
}

QString panelStatusText(const PanelState &s, const QString &previous)
{
    const QString &m = s.modeCode;
    const int kind = s.subtoneKind;
    if (m == QLatin1String("Menu"))
        return QStringLiteral("Menu mode");
    bool ok = false;
    const int mode = m.toInt(&ok);
    // A mode code that isn't a number leaves the status text unchanged.
    if (!ok)
        return previous;
    switch (mode) {
    case 0:
        if (kind == 0)
            return QStringLiteral("Scan Mode");
        if (kind == 1)
            return QStringLiteral("Scan Mode - subtone detected");
        if (kind == 3)
            return QStringLiteral("Scan Mode - searching subtone");
        return previous;
    case 1: {
        QString text;
        if (s.trunkTypeText == QLatin1String("Motorola"))
            text = QStringLiteral("Manual Mode - Motorola Trunk Channel - Bank:");
        else if (s.trunkTypeText == QLatin1String("Edacs"))
            text = QStringLiteral("Manual Mode - Edacs Trunk Channel - Bank:");
        else if (s.trunkTypeText == QLatin1String("LTR"))
            text = QStringLiteral("Manual Mode - LTR Trunk Channel - Bank:");
        else if (kind == 0)
            text = QStringLiteral("Manual Mode - Bank:");
        else if (kind == 1)
            text = QStringLiteral("Manual Mode - subtone detected - Bank:");
        else if (kind == 2)
            text = QStringLiteral("Manual Mode - DCS tone detected - Bank:");
        else
            text = QStringLiteral("Manual Mode - searching subtone - Bank:");
        // The bank comes from the channel number through bankOfAbsolute, plus one.
        return text + QLatin1Char(' ') + QString::number(bankOfAbsolute(parseInt(s.channel)) + 1);
    }
    case 2:
        if (kind == 0)
            return QStringLiteral("Limit Search");
        return kind == 1 ? QStringLiteral("Limit Search - subtone detected") : previous;
    case 3:
        if (kind == 0)
            return QStringLiteral("Limit Search Hold");
        return kind == 1 ? QStringLiteral("Limit Search Hold - subtone detected") : previous;
    case 4:
        return QStringLiteral("Service Search");
    case 5:
        return QStringLiteral("Service Search Hold");
    case 6:
    case 7:
    case 8:
        return QStringLiteral("--");
    case 9:
        return QStringLiteral("VFO");
    default:
        break;
    }
    static const char *const trunk[12] = {
        "Trunk - Motorola ID Search", "Trunk - Motorola ID Search Hold", "Trunk - Motorola ID Scan",
        "Trunk - Motorola ID Scan Hold", "Trunk - EDACS ID Search",     "Trunk - EDACS ID Search Hold",
        "Trunk - EDACS ID Scan",      "Trunk - EDACS ID Scan Hold",      "Trunk - LTR ID Search",
        "Trunk - LTR ID Search Hold",  "Trunk - LTR ID Scan",             "Trunk - LTR ID Scan Hold"};
    // Trunk modes 10..21 index the table from 0, so mode 15 gives "Trunk - EDACS ID Search Hold";
    // the bank is appended only when the TB reply gave one.
    if (mode < 10 || mode > 21)
        return previous;
    QString text = QLatin1String(trunk[mode - 10]);
    if (s.trunkBankNumber >= 1)
        text += QStringLiteral(" - Bank: ") + QLatin1Char(' ') + QString::number(s.trunkBankNumber);
    return text;
}

QString panelHitKind(const QString &modeCode, bool idValid)
{
    // Modes 00 and 01 are matched as text; a code that isn't a number, such as "Menu", yields an
    // empty kind.
    if (modeCode == QLatin1String("00"))
        return QStringLiteral("SCAN");
    if (modeCode == QLatin1String("01"))
        return QStringLiteral("VFO");
    bool ok = false;
    const int mode = modeCode.toInt(&ok);
    if (ok && mode >= 2 && mode <= 5)
        return QStringLiteral("SRC");
    // Modes above 5 count as TRUNK hits only with a valid talk-group ID, otherwise as CONV.
    if (ok && mode > 5)
        return idValid ? QStringLiteral("TRUNK") : QStringLiteral("CONV");
    return QString();
}

QString lookupIdTag(const MemoryImage &image, int bank, const QString &id)
{
    if (bank < 1 || bank > 10)
        return QString();
    // Types 1, 3, 4 and 5 compare zero-padded IDs, types 2, 6, 7 and 8 the plain text; any other
    // type gives no tag.
    const int type = parseInt(image.trunkType[bank - 1]);
    const bool padded = type == 1 || type == 3 || type == 4 || type == 5;
    const bool plain = type == 2 || type == 6 || type == 7 || type == 8;
    if (!padded && !plain)
        return QString();
    // The display pads the ID with blanks; the lists hold it without them.
    const QString wanted = padded ? id.trimmed().rightJustified(5, QLatin1Char('0')) : id.trimmed();
    QString tag;
    // All 100 entries are scanned and a substring match is enough, so the last matching entry's
    // tag wins; an empty ID matches nothing.
    for (int i = 0; i < 100; ++i) {
        const QString entry = padded ? image.idEntries[bank - 1][i][0].trimmed() : image.idEntries[bank - 1][i][0];
        if (!wanted.isEmpty() && entry.contains(wanted))
            tag = image.idEntries[bank - 1][i][1];
    }
    return tag;
}

} // namespace korvel
