/*
 * Reads and sets the scanner's menu-3 system options and its FIPS slots over a ScannerLine. The
 * rowInfo table drives every step: its item and sub-item digits make the key walks of menuRead and
 * sendAll, and its shown texts are what optionFromDisplay looks for in the captured display. The
 * FIPS helpers format the boxes, parse replies and build the "FP" commands, both for Sequences and
 * for the image copy. The reset itself asks nothing; confirmReset is its guard.
 */
#include "generalparams.h"

#include "core/memoryimage.h"
#include "core/prompter.h"
#include "core/settings.h"

#include <algorithm>

namespace korvel::generalparams {

namespace {

QStringList onOffShown()
{
    // Unlike the other rows' shown texts these have no leading space, so their padded display
    // marker differs.
    return {QStringLiteral("1:ON"), QStringLiteral("2:OFF")};
}

QString leaveKey(int family)
{
    return family == 1 ? QStringLiteral("KEY09") : QStringLiteral("KEY07");
}

QString digitKey(int d)
{
    return QStringLiteral("KEY02 ") + QString::number(d);
}

} // namespace

const RowInfo &rowInfo(Row row)
{
    static const QStringList onOff{QStringLiteral("On"), QStringLiteral("Off")};
    // Indexed by Row; each entry is label, list, item, sub-item, shown texts, family0Only,
    // readOnly. The two dimmer rows share item 1 and differ by sub-item. Only they are
    // family-0-only, and only Clone is read-only.
    static const std::array<RowInfo, RowCount> rows{{
        {QStringLiteral("Dimmer Light:"),
         {QStringLiteral("High"), QStringLiteral("Medium")},
         1,
         1,
         {QStringLiteral(" 1:HIGH"), QStringLiteral(" 2:MEDIUM")},
         true,
         false},
        {QStringLiteral("Dimmer Time:"),
         {QStringLiteral("15 sec."), QStringLiteral("Infinite")},
         1,
         2,
         {QStringLiteral(" 1:15SECONDS"), QStringLiteral(" 2:INFINITE")},
         true,
         false},
        {QStringLiteral("Screen Mask:"), onOff, 2, 0, onOffShown(), false, false},
        {QStringLiteral("Key Beep:"), onOff, 3, 0, onOffShown(), false, false},
        {QStringLiteral("Enter Lock:"), onOff, 4, 0, onOffShown(), false, false},
        {QStringLiteral("Data Skip:"), onOff, 7, 0, onOffShown(), false, false},
        {QStringLiteral("SQ Mode:"),
         {QStringLiteral("CSQ"), QStringLiteral("Tone SQ"), QStringLiteral("Search")},
         8,
         0,
         {QStringLiteral(" 1:CSQ"), QStringLiteral(" 2:TONE SQ"), QStringLiteral(" 3:TONE SEARCH")},
         false,
         false},
        {QStringLiteral("Apco Digital Card:"),
         {QStringLiteral("Enable"), QStringLiteral("Disable")},
         0,
         0,
         {QStringLiteral(" 1:ENABLE"), QStringLiteral(" 2:DISABLE")},
         false,
         false},
        {QStringLiteral("Clone:"),
         {QStringLiteral("MASTER"), QStringLiteral("SLAVE")},
         6,
         0,
         {QStringLiteral("MASTER"), QStringLiteral("SLAVE")},
         false,
         true},
    }};
    return rows.at(row);
}

int optionFromDisplay(Row row, const QByteArray &display)
{
    const RowInfo &info = rowInfo(row);
    int found = -1;
    for (int i = 0; i < info.shown.size(); ++i) {
        // Each option text is padded to 16 characters and framed: "1:ON" gives "[1:ON
        // ][*****". leftJustified does not cut a longer text. When several markers appear, the
        // last list position found wins.
        const QByteArray marker = '[' + info.shown[i].leftJustified(16, u' ').toLatin1() + "][*****";
        if (display.contains(marker))
            found = i;
    }
    return found;
}

Captions captionsFor(const ModelFlags &flags)
{
    Captions c;
    if (flags.ubc33 == 1) {
        c.title = QStringLiteral("UBC3300 General parameters");
        c.resetButton = QStringLiteral("Reset UBC3300");
        c.fipsEnabled = false;
    } else if (flags.family() == 1) {
        c.title = QStringLiteral("BC785/796 General parameters");
        c.resetButton = QStringLiteral("Reset BC785/796D");
        c.dimmerRows = false;
    } else {
        c.title = QStringLiteral("BC250/296 General Parameters:");
        c.resetButton = QStringLiteral("Reset BC250/296D");
    }
    return c;
}

bool rowApplies(Row row, const ModelFlags &flags)
{
    return !rowInfo(row).family0Only || flags.family() == 0;
}

QString fipsFormatted(const QString &box)
{
    const QString t = box.trimmed();
    // Only an all-digit text is reformatted. Anything else, including an empty box or "--", comes
    // back untrimmed. "123" gives "000123", and "1234567" keeps its last six digits, "234567".
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return box;
    return t.right(6).rightJustified(6, u'0');
}

std::optional<QString> fipsFromReply(const QByteArray &reply)
{
    const int at = int(reply.indexOf("FIPS"));
    if (at < 0)
        return std::nullopt;
    // The code starts at the eighth byte after the F of "FIPS". A reply cut short gives fewer than
    // six characters, and carriage returns inside the window are dropped.
    QString code = QString::fromLatin1(reply.mid(at + 8, 6));
    code.remove(u'\r');
    if (code == QLatin1String("------"))
        return QStringLiteral("--");
    return code;
}

QString fipsQuery(int slot)
{
    return QStringLiteral("FP ") + QString::number(slot).rightJustified(2, u'0');
}

QString fipsCommand(int slot, const QString &box)
{
    const QString code = fipsFormatted(box).trimmed();
    // An empty box, or a slot the scanner showed as empty ("--"), clears the slot.
    const bool digits = !code.isEmpty() && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); });
    return fipsQuery(slot) + (digits ? QStringLiteral(" ") + code : QStringLiteral(" 0"));
}

void storeFips(FipsBoxes &boxes, MemoryImage &image)
{
    for (int i = 0; i < FipsSlots; ++i) {
        boxes[i] = fipsFormatted(boxes[i]);
        image.fipsCodes[i] = boxes[i];
    }
}

FipsBoxes fipsFromImage(const MemoryImage &image)
{
    FipsBoxes boxes;
    for (int i = 0; i < FipsSlots; ++i)
        boxes[i] = image.fipsCodes[i];
    return boxes;
}

QString resetQuestion()
{
    return QStringLiteral("WARNING: This option will clear the ENTIRE memory contents of your scanner! Are you "
                          "sure you want to continue?");
}

bool confirmReset(const QString &box, Prompter &prompter)
{
    // The match is exact and case-sensitive, with no trimming: "reset" or " RESET" returns false
    // without asking.
    if (box != QLatin1String("RESET"))
        return false;
    return prompter.ask(QStringLiteral("Warning"), resetQuestion(), Prompter::Yes | Prompter::No,
                        Prompter::Icon::Critical) == Prompter::Yes;
}

// ------------------------------------------------------------------------------ sequences

Sequences::Sequences(ScannerLine &line, const Settings &settings)
    : m_line(line), m_flags(settings.flags),
      m_delayMs(speedDelayMs(settings.baud, settings.delay1, settings.delay2, settings.delay3))
{
}

bool Sequences::pause()
{
    return m_line.wait(m_delayMs / 1000.0);
}

void Sequences::opening()
{
    m_line.flush();
    if (!m_line.wait(0.1))
        return;
    for (const QString &c : {leaveKey(m_flags.family()), QStringLiteral("KEY07"), QStringLiteral("IDF"),
                             QStringLiteral("CDF"), QStringLiteral("QUF")})
        if (!m_line.sendWait(c, 0.1))
            return;
    m_line.flush();
}

QByteArray Sequences::menuRead(int item, int subItem)
{
    // The walk always starts from channel 1 ("MA001") before it opens menu 3, then sends the item
    // digit and the sub-item digit when there is one.
    QStringList keys{QStringLiteral("MA001"), QStringLiteral("KEY11"), digitKey(3), digitKey(item)};
    if (subItem)
        keys << digitKey(subItem);
    for (const QString &k : keys) {
        m_line.send(k);
        // A failed pause returns an empty display, which readAll counts as not read; the leave key
        // is not sent in that case.
        if (!pause())
            return QByteArray();
    }
    m_line.flush();
    m_line.send(QStringLiteral("LCD"));
    m_line.wait(0.1);
    const QByteArray text = m_line.readInput();
    const int at = int(text.indexOf("LCD1 ["));
    // Takes up to 180 bytes from the "LCD1 [" marker, or fewer when less arrived; with no marker
    // the result is empty.
    const QByteArray display = at < 0 ? QByteArray() : text.mid(at, 180);
    // The leave key and the pause follow even when no display line was found.
    m_line.send(leaveKey(m_flags.family()));
    pause();
    m_line.flush();
    return display;
}

QStringList Sequences::readAll(Positions &positions, FipsBoxes &fips)
{
    QStringList notRead;
    for (int r = 0; r < RowCount; ++r) {
        const Row row = Row(r);
        if (!rowApplies(row, m_flags))
            continue;
        // Stop is checked before and after each menu walk. An early return leaves the remaining
        // rows out of notRead and leaves the FIPS slots unread.
        if (m_line.stopRequested())
            return notRead;
        const RowInfo &info = rowInfo(row);
        const QByteArray display = menuRead(info.item, info.subItem);
        if (m_line.stopRequested())
            return notRead;
        if (display.isEmpty()) {
            notRead << info.label;
            continue;
        }
        const int pos = optionFromDisplay(row, display);
        if (pos >= 0)
            positions[r] = pos;
    }
    for (int slot = 1; slot <= FipsSlots; ++slot) {
        // The flush before each query keeps an earlier slot's reply out of this slot's parse. A
        // reply without "FIPS" leaves the box unchanged.
        m_line.flush();
        if (!m_line.sendWait(fipsQuery(slot), 0.1))
            return notRead;
        if (const std::optional<QString> code = fipsFromReply(m_line.readInput()))
            fips[slot - 1] = *code;
    }
    return notRead;
}

void Sequences::sendAll(const Positions &positions, FipsBoxes &fips)
{
    for (int r = 0; r < RowCount; ++r) {
        const Row row = Row(r);
        const RowInfo &info = rowInfo(row);
        if (info.readOnly || !rowApplies(row, m_flags) || positions[r] < 0 || positions[r] >= info.list.size())
            continue;
        // Setting starts with KEY07 rather than MA001. The last digit is the list position plus
        // one, so SQ Mode "Search" (position 2) ends with "KEY02 3".
        QStringList keys{QStringLiteral("KEY07"), QStringLiteral("KEY11"), digitKey(3), digitKey(info.item)};
        if (info.subItem)
            keys << digitKey(info.subItem);
        keys << digitKey(positions[r] + 1);
        for (const QString &k : keys) {
            m_line.send(k);
            // A failed pause stops the whole send here, so neither the leave key nor the FIPS
            // codes go out.
            if (!pause())
                return;
        }
    }
    // The leave key goes out even when no row was set, so the scanner is never left in a menu.
    m_line.send(leaveKey(m_flags.family()));
    if (!pause())
        return;
    m_line.flush();
    for (int slot = 1; slot <= FipsSlots; ++slot) {
        fips[slot - 1] = fipsFormatted(fips[slot - 1]);
        if (!m_line.sendWait(fipsCommand(slot, fips[slot - 1]), 0.1))
            return;
    }
    m_line.flush();
}

void Sequences::reset()
{
    // Sends the clear without a question of its own; confirmReset is the check the caller makes
    // first.
    m_line.send(QStringLiteral("AC"));
    m_line.wait(0.1);
    m_line.flush();
}

} // namespace korvel::generalparams
