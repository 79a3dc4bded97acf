/*
 * Moves the trunk settings and trunk ID lists of the banks in the requested range between the
 * memory image and the scanner, over the line transport. TrunkSettingsPhase reads each bank of
 * type 1..9 by walking the scanner's menus with key commands and scraping display lines. It does
 * this in three passes: the menu settings, then the base configurations of types 4 and 5, then the
 * fleet maps of type 2. It sends them back with menu keys plus the TR, FB and TCN/TCF commands.
 * TrunkIdPhase reads list tags, then IDs, then each ID's tag, beep and record flag, in separate
 * sweeps. It restores from a snapshot whatever a STOP or time-out cut off, and on send it logs
 * each ID to TRUNCK.TXT. Line paces every key, and SettingsWalk holds one bank's walk and its
 * count of display lines that did not come.
 */
#include "trunktransfer.h"

#include "core/values.h"
#include "link/port/scannerline.h"
#include "trunksettings.h"

#include <QDateTime>
#include <QRegularExpression>

namespace korvel {

namespace {

// What the trunk phases count in the transfer report.
const QString TrunkSettingsKind = QStringLiteral("trunk settings");
const QString IdKind = QStringLiteral("IDs");

// Bank and list letters: 0 gives "A" and 9 gives "J".
QString letter(int index)
{
    return QString(QChar(char('A' + index)));
}

// Strips every trailing CR and LF, so a reply written to the log carries no line end of its own.
QString chopCr(QString s)
{
    while (s.endsWith(QLatin1Char('\r')) || s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

// The text after a marker up to the CR, at most 16 characters, trailing blanks removed;
// nullopt when the marker is missing.
std::optional<QString> textAfter(const QString &buffer, const QString &marker)
{
    // Only the first occurrence of the marker counts. Example: marker "TA I A A1 " followed by
    // "FIRE", four blanks and CR gives "FIRE". A marker followed straight by CR gives an empty
    // text, not nullopt.
    const int p = buffer.indexOf(marker);
    if (p < 0)
        return std::nullopt;
    const int start = p + marker.size();
    int end = buffer.indexOf(QLatin1Char('\r'), start);
    if (end < 0)
        end = buffer.size();
    QString t = buffer.mid(start, end - start).left(16);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

double speedPauseOf(TransferJob &job)
{
    const Settings &s = job.data().settings;
    // speedDelayMs works in milliseconds, while every pause of the walks is in seconds.
    return speedDelayMs(job.transport().baud(), s.delay1, s.delay2, s.delay3) / 1000.0;
}

// The job's line with the steps both phases share. Every call returns false once STOP was
// pressed.
class Line
{
public:
    // The speed pause is taken once, when the Line is built, and every key of that Line uses it.
    explicit Line(TransferJob &job)
        : t(job.transport()), ui(job.ui()), family(job.data().settings.family()),
          speedPause(speedPauseOf(job))
    {
    }

    bool wait(double seconds) { return t.waitSeconds(seconds); }
    // The pause of the current speed (delay3 at 4800, delay2 at 9600, delay1 above): it paces
    // menu keys, "TBN" and "TC".
    bool delay() { return t.waitSeconds(speedPause); }
    // A negative pause means the speed pause; the base configuration walk passes 0.05 s instead.
    bool key(const QString &k, double pause = -1)
    {
        t.send(k);
        return t.waitSeconds(pause < 0 ? speedPause : pause);
    }
    // A command followed by one communication delay.
    bool command(const QString &c)
    {
        t.send(c);
        // Unlike key(), this paces with the transport's communication delay rather than the speed
        // pause.
        return t.waitDelay();
    }
    bool digit(const QString &d, double pause = -1) { return key(QStringLiteral("KEY02 ") + d, pause); }
    // The leave key depends on the model family. menuRead, menuSet and their scrolling forms all
    // start and end with it.
    QString leaveKey() const { return family == 0 ? QStringLiteral("KEY07") : QStringLiteral("KEY09"); }

    // Sends a query, waits the given pause and reads what came; a reply that has begun but
    // not ended by then is collected up to its CR.
    std::optional<QString> ask(const QString &command, double pause)
    {
        t.send(command);
        if (!t.waitSeconds(pause))
            return std::nullopt;
        QByteArray got = t.readInput();
        // A read with bytes but no final CR is partial, so the rest is awaited for up to
        // ResponseTimeoutMs and appended even after a time-out. An empty read is returned as it
        // is, so a silent scanner gives empty text. Only STOP gives nullopt.
        if (!got.isEmpty() && !got.endsWith('\r')) {
            QByteArray rest;
            const auto r = t.awaitReply(rest, LineTransport::ResponseTimeoutMs);
            if (r == LineTransport::Reply::Stopped)
                return std::nullopt;
            got += rest;
        }
        return QString::fromLatin1(got);
    }

    LineTransport &t;
    JobUi &ui;
    int family;
    double speedPause; // seconds
};

// ---------------------------------------------------------------- trunk settings

class SettingsWalk
{
public:
    SettingsWalk(TransferJob &job, int bank)
        : line(job), image(job.data().image), report(job.data().report), bank(bank)
    {
    }

    // A display line that did not come (dropped or garbled reply): the field keeps what it
    // held, and the report names it, so a bad line never passes for a scanner setting.
    void notRead(const QString &what)
    {
        // TrunkSettingsPhase::read checks missing before counting the bank as done.
        ++missing;
        report.addFailure(TrunkSettingsKind, QStringLiteral("bank %1").arg(bank + 1),
                          what + QStringLiteral(" not read: no display reply"));
    }

    bool enterBank(double pause = -1)
    {
        // Sends KEY11, then the digits 2, 2 and the bank's menu digit, each followed by pause (the
        // speed pause when negative). The chain stops at the first STOP.
        return line.key(QStringLiteral("KEY11"), pause) && line.digit(QStringLiteral("2"), pause) &&
               line.digit(QStringLiteral("2"), pause) && line.digit(menuBankDigit(bank), pause);
    }

    std::optional<QString> readDisplay(int form)
    {
        // Form 0 has no command and no walk uses it. Form 2 sends LCD and keeps up to 180
        // characters from "LCD1 [". Forms 1 and 3 keep 27 characters starting at the "[" of the
        // LCD3 or LCD4 marker, which on() and the short delay list match against. A reply without
        // its marker gives a null QString, which shown() reports as a missing display line.
        static const char *const commands[4] = {"", "LCD3", "LCD", "LCD4"};
        const auto reply = line.ask(QLatin1String(commands[form]), 0.1);
        if (!reply)
            return std::nullopt;
        if (form == 2) {
            const int p = reply->indexOf(QLatin1String("LCD1 ["));
            return p < 0 ? QString() : reply->mid(p, 180);
        }
        const QString marker = form == 1 ? QStringLiteral("LCD3 [") : QStringLiteral("LCD4 [");
        const int p = reply->indexOf(marker);
        return p < 0 ? QString() : reply->mid(p + 5, 27);
    }

    std::optional<QString> finishRead(int form)
    {
        // Input is flushed before the query so earlier replies cannot supply the marker. It is
        // flushed again after leaving the menu so the next step starts with an empty buffer.
        line.t.flushInput();
        const auto r = readDisplay(form);
        if (!r || !line.key(line.leaveKey()))
            return std::nullopt;
        line.t.flushInput();
        return r;
    }

    std::optional<QString> menuRead(int item, int form)
    {
        // Each read first leaves any open menu, then enters the bank's menu and picks the item by
        // its digit.
        if (!line.key(line.leaveKey()) || !enterBank() || !line.digit(QString::number(item)))
            return std::nullopt;
        return finishRead(form);
    }

    std::optional<QString> menuReadScroll(int steps, int form)
    {
        if (!line.key(line.leaveKey()) || !enterBank())
            return std::nullopt;
        // Presses KEY07 steps + 1 times before KEY04: steps 0 presses it once and steps 1 twice.
        for (int i = 0; i <= steps; ++i)
            if (!line.key(QStringLiteral("KEY07")))
                return std::nullopt;
        if (!line.key(QStringLiteral("KEY04")))
            return std::nullopt;
        return finishRead(form);
    }

    bool menuSet(int item, int value)
    {
        // The value digit picks the option by the number shown before it on the display, then the
        // menu is left.
        return line.key(line.leaveKey()) && enterBank() && line.digit(QString::number(item)) &&
               line.digit(QString::number(value)) && line.key(line.leaveKey());
    }

    bool menuSetScroll(int steps, int value)
    {
        if (!line.key(line.leaveKey()) || !enterBank())
            return false;
        for (int i = 0; i <= steps; ++i)
            if (!line.key(QStringLiteral("KEY07")))
                return false;
        return line.key(QStringLiteral("KEY04")) && line.digit(QString::number(value)) &&
               line.key(line.leaveKey());
    }

    static bool on(const QString &r, const char *option)
    {
        // The option text and a "[*****" run must both appear somewhere in the display text; the
        // option text alone reads as off.
        return r.contains(QLatin1String(option)) && r.contains(QLatin1String("[*****"));
    }

    QString &field(int f) { return image.trunkSystemSettings[bank][f]; }

    // The name of a setting in the report.
    QString fieldName(int f) const
    {
        const int type = parseInt(image.trunkType[bank]);
        switch (f) {
        case 1:
            // Field 1 is named by the bank's type: "ID format" for types 6, 7 and 9, "status bit"
            // otherwise.
            return type == 6 || type == 7 || type == 9 ? QStringLiteral("ID format") : QStringLiteral("status bit");
        case 2:
            return QStringLiteral("end code");
        case 4:
            return QStringLiteral("I-call");
        case 5:
            return QStringLiteral("delay");
        case 6:
            return QStringLiteral("record");
        case 8:
            return QStringLiteral("activity ID");
        case 9:
            return QStringLiteral("emergency alert");
        default:
            return QStringLiteral("setting %1").arg(f);
        }
    }

    // The display read of field f: nullopt after STOP; a null text (display missing) is
    // reported and leaves the field alone.
    bool shown(const std::optional<QString> &r, int f)
    {
        // There are three outcomes. nullopt (STOP) returns false and ends the walk. A null text is
        // reported and returns true with the field left alone. Any other text returns true for the
        // caller to parse.
        if (r && r->isNull())
            notRead(fieldName(f));
        return bool(r);
    }

    // One switch read: "[1:ON" (or another option text) selected gives "1", else "0".
    bool readSwitch(int item, int form, int f, const char *option = "[1:ON")
    {
        const auto r = menuRead(item, form);
        if (!shown(r, f))
            return false;
        // A null text has already been reported, so only a real display line rewrites the field.
        if (!r->isNull())
            field(f) = on(*r, option) ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    bool readSwitchScroll(int steps, int form, int f, const char *option)
    {
        const auto r = menuReadScroll(steps, form);
        if (!shown(r, f))
            return false;
        if (!r->isNull())
            field(f) = on(*r, option) ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }

    bool readICall(int item)
    {
        const auto r = menuRead(item, 2);
        if (!shown(r, 4))
            return false;
        // OFF gives 0, ON gives 1 and ONLY gives 2. A display matching none of them, or a missing
        // one, leaves field 4 unchanged.
        if (r->contains(QLatin1String("[2:OFF           ][*****")))
            field(4) = QStringLiteral("0");
        else if (r->contains(QLatin1String("[1:ON            ][*****")))
            field(4) = QStringLiteral("1");
        else if (r->contains(QLatin1String("[3:ONLY          ][*****")))
            field(4) = QStringLiteral("2");
        return true;
    }

    bool readDelayList()
    {
        const auto r = menuRead(4, 2);
        if (!shown(r, 5))
            return false;
        if (r->isNull())
            return true;
        // Every option is tested and the last one found wins; a display line with none of them
        // sets the delay to 0.
        static const char *const options[8] = {
            "[1:NONE          ][*****", "[2:1 SECOND      ][*****", "[3:2 SECONDS     ][*****",
            "[4:4 SECONDS     ][*****", "[5:INFINITE      ][*****", "[6:-2 SECONDS    ][*****",
            "[7:-5 SECONDS    ][*****", "[8:-10 SECONDS   ][*****"};
        field(5) = QStringLiteral("0");
        for (int i = 0; i < 8; ++i)
            if (r->contains(QLatin1String(options[i])))
                field(5) = QString::number(i);
        return true;
    }

    bool readShortDelayList()
    {
        const auto r = menuRead(4, 1);
        if (!shown(r, 5))
            return false;
        if (r->isNull())
            return true;
        // The form-1 text begins at the "[" of the display, so its first four characters name the
        // option. For example, a text starting "[3:2" with "[*****" in it gives 2. Without
        // "[*****", the delay becomes 0.
        static const char *const starts[8] = {"[1:N", "[2:1", "[3:2", "[4:4", "[5:I", "[6:-", "[7:-", "[8:-"};
        field(5) = QStringLiteral("0");
        if (r->contains(QLatin1String("[*****")))
            for (int i = 0; i < 8; ++i)
                if (r->startsWith(QLatin1String(starts[i])))
                    field(5) = QString::number(i);
        return true;
    }

    bool readControlChannel()
    {
        line.t.flushInput();
        // The TC query names the bank letter, and its reply is read after one speed pause.
        const auto r = line.ask(QStringLiteral("TC ") + letter(bank), line.speedPause);
        if (!r)
            return false;
        // TCF gives 0. A P1..P4 gives that digit even when TCN is also present, because it is
        // tested first, so a reply holding "TCN A P3" stores "3". TCN without a plan gives "1",
        // and anything else leaves field 0 as it was.
        if (r->contains(QLatin1String("TCF")))
            field(0) = QStringLiteral("0");
        else if (r->contains(QLatin1Char('P')) && r->contains(QRegularExpression(QStringLiteral("P[1-4]"))))
            field(0) = r->mid(r->indexOf(QRegularExpression(QStringLiteral("P[1-4]"))) + 1, 1);
        else if (r->contains(QLatin1String("TCN")))
            field(0) = QStringLiteral("1");
        return true;
    }

    bool readFamily0(int type)
    {
        // Types 1..3 read the control channel before the menu fields. The && chain stops at the
        // first STOP. On family 0 the delay is read as a two-state switch into field 5, so it
        // becomes 0 or 1.
        if (type >= 1 && type <= 3 && !readControlChannel())
            return false;
        if (type >= 1 && type <= 5)
            return readSwitch(9, 1, 1) && readSwitch(0, 1, 2, "[1:DETECT") && readSwitch(7, 1, 8) &&
                   readICall(8) && readSwitch(4, 1, 5);
        if (type == 6 || type == 7 || type == 9)
            return readSwitch(0, 3, 1, "[2:DECIMAL") && readICall(8) && readSwitch(4, 1, 5) &&
                   readSwitch(7, 1, 8) && readSwitch(9, 1, 9);
        if (type == 8)
            return readSwitch(4, 1, 5) && readSwitch(7, 1, 8);
        return true;
    }

    bool readFamily1(int type)
    {
        // Family 1 reaches the end code by scrolling one step further on types 1..3 than on 4 and
        // 5. It reads the eight-option delay list, and type 8 uses the short delay list from
        // display form 1 instead.
        if (type >= 1 && type <= 3 && !readControlChannel())
            return false;
        if (type >= 1 && type <= 5)
            return readSwitch(0, 1, 1) &&
                   readSwitchScroll(type <= 3 ? 1 : 0, 1, 2, "[1:DETECT") && readSwitch(8, 1, 8) &&
                   readICall(9) && readDelayList() && readSwitch(5, 1, 6);
        if (type == 6 || type == 7 || type == 9)
            return readSwitchScroll(0, 3, 1, "[2:DECIMAL") && readICall(9) && readDelayList() &&
                   readSwitch(5, 1, 6) && readSwitch(8, 1, 8) && readSwitch(0, 1, 9);
        if (type == 8)
            return readShortDelayList() && readSwitch(8, 1, 8) && readSwitch(5, 1, 6);
        return true;
    }

    std::optional<QString> lcd2()
    {
        const auto r = line.ask(QStringLiteral("LCD2"), 0.1);
        if (!r)
            return std::nullopt;
        const int p = r->indexOf(QLatin1String("LCD2 ["));
        // Works like readDisplay: a null text when "LCD2 [" is missing, otherwise everything from
        // the marker to the end of the reply.
        return p < 0 ? QString() : r->mid(p);
    }
    static QString value(const QString &lcd, int offset, int count)
    {
        // Only leading blanks are removed; anything trailing within count stays.
        QString v = lcd.mid(offset, count);
        while (v.startsWith(QLatin1Char(' ')))
            v.remove(0, 1);
        return v;
    }

    // The user band plan: base, step and offset of each configuration from display line 2.
    // A configuration is stored only when all its values came; one whose display line did not
    // come keeps its row, and the walk ends there (where the menu stands is then unknown).
    bool readBaseConfigs()
    {
        auto &rows = image.trunkBankSettings[bank];
        auto next = [&] { return line.key(QStringLiteral("KEY04"), 0.05); };
        auto leave = [&](const QString &k) { return line.key(k, 0.05); };
        // lastLeave ends the walk early, after a missing display line or a zero third base. A
        // complete walk ends with KEY01 on either family.
        const QString lastLeave = family() == 0 ? QStringLiteral("KEY07") : QStringLiteral("KEY01");
        auto notReadFrom = [&](int j) {
            for (; j < 3; ++j)
                notRead(QStringLiteral("base configuration %1").arg(j + 1));
        };
        line.t.flushInput();
        // Leaves the menu with KEY07, enters the bank with 0.05 s pauses, then steps four times
        // with KEY04 to the first base's display line.
        if (!line.key(QStringLiteral("KEY07"), 0.05) || !enterBank(0.05))
            return false;
        for (int i = 0; i < 4; ++i)
            if (!next())
                return false;
        line.t.flushInput();
        for (int j = 0; j < 3; ++j) {
            // From the second configuration on, two more steps reach the next base.
            if (j > 0 && !(next() && next()))
                return false;
            const auto base = lcd2();
            if (!base)
                return false;
            if (base->isNull()) {
                notReadFrom(j);
                return leave(lastLeave);
            }
            // "LCD2 [" is six characters, so the base is the nine characters after it (NNNN.NNNN).
            // The step is six characters from the same place, and the offset three characters from
            // character 10.
            const QString baseText = value(*base, 6, 9);
            // A zero base for configuration 2 or 3 is stored with an empty step and offset,
            // without stepping to them. On the third configuration it ends the walk.
            if (j > 0 && baseText == QLatin1String("0000.0000")) {
                // A block without a base has no step and offset on the scanner.
                rows[j][0] = baseText;
                rows[j][1].clear();
                rows[j][2].clear();
                if (j == 2)
                    return leave(lastLeave);
                continue;
            }
            if (!next())
                return false;
            const auto step = lcd2();
            if (!step)
                return false;
            if (step->isNull()) {
                notReadFrom(j);
                return leave(lastLeave);
            }
            if (!next())
                return false;
            const auto offset = lcd2();
            if (!offset)
                return false;
            if (offset->isNull()) {
                notReadFrom(j);
                return leave(lastLeave);
            }
            // The three values are written only together, after all three display lines have come.
            rows[j][0] = baseText;
            // The step is reformatted to NNN.NN, while the base and offset are stored as shown.
            rows[j][1] = formatBaseStep(value(*step, 6, 6));
            rows[j][2] = value(*offset, 10, 3);
        }
        return leave(QStringLiteral("KEY01"));
    }

    bool readFleetMap()
    {
        // Field 7 starts as custom and is replaced by the preset match once all eight blocks are
        // in.
        field(7) = QStringLiteral("0");
        if (!line.key(family() == 0 ? QStringLiteral("KEY07") : QStringLiteral("KEY01")))
            return false;
        line.t.flushInput();
        std::array<QString, 8> codes;
        for (int k = 0; k < 8; ++k) {
            // Sends FB with the bank letter and block k. The two characters after the
            // seven-character prefix "FB A k " are the block's code. A reply without "FB " keeps
            // the stored code, which still takes part in the preset match.
            const auto r = line.ask(QStringLiteral("FB %1 %2").arg(letter(bank)).arg(k), 0.1);
            if (!r)
                return false;
            const int p = r->indexOf(QLatin1String("FB "));
            if (p >= 0)
                image.trunkBankSettings[bank][0][k] = r->mid(p + 7, 2);
            codes[k] = image.trunkBankSettings[bank][0][k];
        }
        field(7) = QString::number(matchFleetMapPreset(codes));
        return line.key(QStringLiteral("KEY07"));
    }

    int family() const { return line.family; }

    // ---- sending

    // A field's value when it is one of the listed texts, else -1 (nothing is sent).
    int code(int f, int count)
    {
        bool ok = false;
        const int v = field(f).trimmed().toInt(&ok);
        // Only the exact decimal text of 0..count-1 counts: "1" gives 1, while "01", "1.0" or text
        // that is not a number give -1, so such a field is never sent.
        return ok && v >= 0 && v < count && QString::number(v) == field(f).trimmed() ? v : -1;
    }

    bool sendFamily0(int type)
    {
        // Each setting is sent only when its field holds a valid code, and ok && stops all further
        // sends after the first STOP. Any delay above 0 selects option 1 and delay 0 selects
        // option 2. I-call 0, 1 and 2 select options 2, 1 and 3, and type 8 sends no I-call.
        bool ok = true;
        const int delay = code(5, 8);
        if (delay >= 0)
            ok = ok && menuSet(4, delay == 0 ? 2 : 1);
        const int activity = code(8, 2);
        if (activity >= 0)
            ok = ok && menuSet(7, activity == 1 ? 1 : 2);
        const int iCall = code(4, 3);
        if (type != 8 && iCall >= 0)
            ok = ok && menuSet(8, iCall == 0 ? 2 : (iCall == 1 ? 1 : 3));
        if (type >= 1 && type <= 5) {
            const int status = code(1, 2), end = code(2, 2);
            if (status >= 0)
                ok = ok && menuSet(9, status == 1 ? 1 : 2);
            if (end >= 0)
                ok = ok && menuSet(0, end == 1 ? 1 : 2);
        }
        if (type == 6 || type == 7 || type == 9) {
            const int format = code(1, 2), emergency = code(9, 2);
            if (format >= 0)
                ok = ok && menuSet(0, format == 1 ? 2 : 1);
            if (emergency >= 0)
                ok = ok && menuSet(9, emergency == 1 ? 1 : 2);
        }
        return ok;
    }

    bool sendFamily1(int type)
    {
        bool ok = true;
        // Family 1 selects delay index + 1, so index 3 gives option 4, and it also sends the
        // record flag. Status, end code, ID format and emergency use other menu items than on
        // family 0, and end code and ID format are reached by scrolling.
        const int delay = code(5, 8);
        if (delay >= 0)
            ok = ok && menuSet(4, delay + 1);
        const int activity = code(8, 2);
        if (activity >= 0)
            ok = ok && menuSet(8, activity == 1 ? 1 : 2);
        const int record = code(6, 2);
        if (record >= 0)
            ok = ok && menuSet(5, record == 1 ? 1 : 2);
        const int iCall = code(4, 3);
        if (type != 8 && iCall >= 0)
            ok = ok && menuSet(9, iCall == 0 ? 2 : (iCall == 1 ? 1 : 3));
        if (type >= 1 && type <= 5) {
            const int status = code(1, 2), end = code(2, 2);
            if (status >= 0)
                ok = ok && menuSet(0, status == 1 ? 1 : 2);
            if (end >= 0)
                ok = ok && menuSetScroll(type <= 3 ? 1 : 0, end == 1 ? 1 : 2);
        }
        if (type == 6 || type == 7 || type == 9) {
            const int format = code(1, 2), emergency = code(9, 2);
            if (format >= 0)
                ok = ok && menuSetScroll(0, format == 1 ? 2 : 1);
            if (emergency >= 0)
                ok = ok && menuSet(0, emergency == 1 ? 1 : 2);
        }
        return ok;
    }

    bool sendBandPlan(int type)
    {
        auto &rows = image.trunkBankSettings[bank];
        for (int j = 0; j < 3; ++j) {
            // Normalising writes back into the image, so the stored rows take the format that was
            // sent.
            rows[j][0] = formatBaseFrequency(rows[j][0]);
            rows[j][1] = formatBaseStep(rows[j][1]);
            // Each configuration goes as TR, then bank letter and type, then the base's eight
            // digits without the point. These are followed by the step's four digits without the
            // point, the offset as three digits clamped to 0..999, and the configuration number.
            // Example: base 0851.0125, step 012.50, offset 380 as configuration 1 of bank A type 4
            // gives "TR A 4 08510125 0125 380 1". A zero base sends zeros for all three values.
            const QString head = QStringLiteral("TR %1 %2 ").arg(letter(bank)).arg(type);
            QString command;
            if (rows[j][0] == QLatin1String("0000.0000"))
                command = head + QStringLiteral("00000000 0000 000 %1").arg(j + 1);
            else
                command = head + rows[j][0].left(4) + rows[j][0].mid(5, 4) + QLatin1Char(' ') +
                          rows[j][1].left(3) + rows[j][1].mid(4, 1) + QLatin1Char(' ') +
                          QStringLiteral("%1").arg(std::clamp(parseInt(rows[j][2].left(3)), 0, 999), 3, 10,
                                                   QLatin1Char('0')) +
                          QStringLiteral(" %1").arg(j + 1);
            line.ui.status(command);
            if (!line.command(command))
                return false;
        }
        return true;
    }

    bool sendFleetMap()
    {
        line.t.flushInput();
        for (int k = 0; k < 8; ++k) {
            const int size = parseInt(image.trunkBankSettings[bank][0][k]);
            // Skips the blocks that storeTrunkForm fills from a neighbour: an odd block holding
            // 12, blocks 1..3 and 5..7 holding 13, and any block but 0 holding 14. Example: 13,
            // 13, 13, 13, 4, 4, 4, 4 sends blocks 0 and 4..7 only.
            const bool covered = (k % 2 == 1 && size == 12) || (k != 0 && k != 4 && size == 13) ||
                                 (k != 0 && size == 14);
            if (covered)
                continue;
            // Each code is sent as two digits, so 5 goes as "05", followed by a 0.1 s pause.
            if (!line.key(QStringLiteral("FB %1 %2 %3").arg(letter(bank)).arg(k).arg(size, 2, 10, QLatin1Char('0')),
                          0.1))
                return false;
        }
        return line.delay() && line.key(line.leaveKey());
    }

    bool sendControlChannel(int type)
    {
        line.t.flushInput();
        // Type 3 accepts only 0 or 1, and other types accept 0..4. An invalid field sends nothing
        // and still counts as success.
        const int plan = code(0, type == 3 ? 2 : 5);
        if (plan < 0)
            return true;
        QString command;
        // Plan 0 turns the channel off with TCF, and type 3 sends TCN alone. Other types name the
        // plan, so plan 2 on bank C gives "TCN C P2".
        if (plan == 0)
            command = QStringLiteral("TCF ") + letter(bank);
        else if (type == 3)
            command = QStringLiteral("TCN ") + letter(bank);
        else
            command = QStringLiteral("TCN %1 P%2").arg(letter(bank)).arg(plan);
        return line.key(command);
    }

    Line line;
    MemoryImage &image;
    TransferReport &report;
    int bank;
    int missing = 0; // display lines that did not come in this bank
};

bool trunkRangeUsable(const TransferJob &job)
{
    // Any other range option skips both trunk phases as if they had succeeded.
    return job.request().option == RangeOption::AllBanks || job.request().option == RangeOption::SingleBank;
}

} // namespace

QString menuBankDigit(int bank)
{
    // The tenth bank is digit 0: bank 9 gives "0".
    return QString::number((bank + 1) % 10);
}

bool TrunkSettingsPhase::read(TransferJob &job)
{
    if (!trunkRangeUsable(job))
        return true;
    MemoryImage &image = job.data().image;
    LineTransport &t = job.transport();
    JobUi &ui = job.ui();
    const int family = job.data().settings.family();
    auto typeOf = [&](int b) { return parseInt(image.trunkType[b]); };
    std::array<int, 10> missing{};
    // First pass: the menu settings of every bank of type 1..9 in the range; type 0 banks are
    // skipped.
    for (int b = job.firstBank(); b <= job.lastBank(); ++b) {
        const int type = typeOf(b);
        if (type < 1 || type > 9)
            continue;
        Line line(job);
        // TBN with the bank letter comes before each walk, and whatever it answered is read and
        // discarded.
        if (!line.key(QStringLiteral("TBN ") + letter(b)))
            return false;
        t.readInput();
        ui.status(QStringLiteral("Reading Trunk Settings Bank:%1").arg(b + 1));
        // Progress grows by 10 per bank, so bank index 4 shows 50.
        ui.progress((b + 1) * 10);
        SettingsWalk walk(job, b);
        if (!(family == 0 ? walk.readFamily0(type) : walk.readFamily1(type)))
            return false;
        // missing adds up over the settings and base passes. The fleet map pass never calls
        // notRead, so it adds nothing.
        missing[b] += walk.missing;
    }
    ui.status(QStringLiteral("Reading Trunk Settings Ok"));
    for (int b = job.firstBank(); b <= job.lastBank(); ++b) {
        if (typeOf(b) != 4 && typeOf(b) != 5)
            continue;
        ui.status(QStringLiteral("Reading Base/Offset: %1").arg(b));
        SettingsWalk walk(job, b);
        if (!walk.readBaseConfigs())
            return false;
        missing[b] += walk.missing;
    }
    for (int b = job.firstBank(); b <= job.lastBank(); ++b) {
        if (typeOf(b) != 2)
            continue;
        ui.status(QStringLiteral("Reading fleetmap: %1").arg(b));
        if (!SettingsWalk(job, b).readFleetMap())
            return false;
    }
    ui.progress(0);
    // A final leave key and flush close the menus after all three passes.
    if (!Line(job).key(family == 0 ? QStringLiteral("KEY07") : QStringLiteral("KEY01")))
        return false;
    t.flushInput();
    // Each bank of type 1..9 is counted as done once, and only when none of its display lines went
    // missing.
    for (int b = job.firstBank(); b <= job.lastBank(); ++b)
        if (typeOf(b) >= 1 && typeOf(b) <= 9 && missing[b] == 0)
            job.data().report.addDone(TrunkSettingsKind);
    return true;
}

bool TrunkSettingsPhase::send(TransferJob &job)
{
    if (!trunkRangeUsable(job))
        return true;
    MemoryImage &image = job.data().image;
    LineTransport &t = job.transport();
    JobUi &ui = job.ui();
    const int family = job.data().settings.family();
    // bankEnd frames each bank's sends on both sides.
    const QString bankEnd = family == 0 ? QStringLiteral("KEY07") : QStringLiteral("MA001");
    for (int b = job.firstBank(); b <= job.lastBank(); ++b) {
        const int type = parseInt(image.trunkType[b]);
        if (type <= 0 || type > 9)
            continue;
        if (t.stopRequested())
            return false;
        ui.status(QStringLiteral("%1 - %2 Sending Trunk settings bank: %3")
                      .arg(job.firstBank())
                      .arg(job.lastBank())
                      .arg(b + 1));
        ui.progress((b + 1) * 10);
        SettingsWalk walk(job, b);
        if (!walk.line.command(bankEnd) || !walk.line.key(QStringLiteral("TBN ") + letter(b)))
            return false;
        // Types 4 and 5 send their band plan, whose TR commands carry the type, while other types
        // send the type command alone.
        if (type == 4 || type == 5) {
            if (!walk.sendBandPlan(type))
                return false;
        } else if (!walk.line.command(cmd::trunkTypeCommand(b, image.trunkType[b]))) {
            return false;
        }
        // A second TBN, without the blank, comes before the fleet map, the menu settings and the
        // control channel, which are sent in that order.
        if (!walk.line.key(QStringLiteral("TBN") + letter(b)))
            return false;
        if (type == 2 && !walk.sendFleetMap())
            return false;
        if (!(family == 0 ? walk.sendFamily0(type) : walk.sendFamily1(type)))
            return false;
        if (type >= 1 && type <= 3 && !walk.sendControlChannel(type))
            return false;
        if (!walk.line.command(bankEnd))
            return false;
        t.flushInput();
    }
    ui.progress(0);
    return true;
}

// ---------------------------------------------------------------- ID lists

namespace {

// Example: 357 gives "D F7", which is bank D, list F and slot 7.
QString idAddress(int n)
{
    // bank letter, blank, list letter and slot digit of ID index n (0..999)
    return letter(n / 100) + QLatin1Char(' ') + letter((n % 100) / 10) + QString::number(n % 10);
}

// Sends the first request of a sweep and waits for the scanner's first answer, which starts
// the sweep. False when the scanner stays silent (or STOP).
bool startSweep(LineTransport &t, const QString &first)
{
    // The first request is followed by one whole-second pause, then the first byte is awaited for
    // up to 3000 ms.
    t.send(first);
    if (!t.waitSeconds(t.wholeSecondPause()))
        return false;
    return t.awaitFirstByte(3000) == LineTransport::Reply::Ok;
}

enum class Sweep { Done, Stopped, TimedOut };

// List tags of all ten banks from the sweep's replies; lists without a reply keep their tag.
void parseListTags(MemoryImage &image, const QByteArray &buffer)
{
    // Every list of every bank is searched, not only the requested range. A reply with an empty
    // tag stores "-".
    const QString text = QString::fromLatin1(buffer);
    for (int b = 0; b < 10; ++b)
        for (int l = 0; l < 10; ++l)
            if (auto tag = textAfter(text, QStringLiteral("TA L %1 %2 ").arg(letter(b), letter(l))))
                image.idListTags[b][l] = tag->isEmpty() ? QStringLiteral("-") : *tag;
}

Sweep readListTags(TransferJob &job)
{
    LineTransport &t = job.transport();
    JobUi &ui = job.ui();
    MemoryImage &image = job.data().image;
    // Each attempt reopens and flushes the line and starts the sweep over; after the fifth failed
    // attempt, the sweep gives up with TimedOut.
    int retries = 0;
    for (;;) {
        ui.status(QStringLiteral("Reading ID list tags"));
        t.open();
        t.flushInput();
        ui.diagnostic(QStringLiteral("35"));
        QByteArray buffer;
        bool restart = false;
        if (!startSweep(t, QStringLiteral("TA L A 0"))) {
            if (t.stopRequested())
                return Sweep::Stopped;
            restart = true; // a silent scanner counts as a sweep that never completed
        }
        // Counter 0 asks for bank A list A and counter 99 for bank J list J. The sweep is complete
        // once replies for both ends are in the buffer. Going past counter 102 without both counts
        // as a failed attempt.
        for (int counter = 0; !restart; ++counter) {
            ui.channelBox(QString::number(counter));
            ui.status(QStringLiteral("Read ID list tags/ %1").arg(counter));
            buffer += t.readInput();
            if (counter > 102) {
                restart = true;
                break;
            }
            if (buffer.contains("TA L A A") && buffer.contains("TA L J J")) {
                ui.status(QStringLiteral("ID tags read Ok"));
                ui.status(QStringLiteral("Filter ID list tag"));
                parseListTags(image, buffer);
                return Sweep::Done;
            }
            t.send(QStringLiteral("TA L %1 %2").arg(letter(counter / 10), letter(counter % 10)));
            if (!t.waitDelay()) {
                // On STOP, the replies already read are still parsed, so the tags read so far are
                // kept.
                parseListTags(image, buffer + t.readInput());
                return Sweep::Stopped;
            }
        }
        ++retries;
        ui.status(QStringLiteral("ID list read retry: %1").arg(retries));
        if (retries > 4) {
            ui.message(QStringLiteral("ID list tag time-out!"));
            t.flushInput();
            return Sweep::TimedOut;
        }
    }
}

// The IDs found in the sweep's replies; slots without a reply keep their ID.
void parseIds(MemoryImage &image, const QByteArray &buffer)
{
    const QString text = QString::fromLatin1(buffer);
    // All thousand slots are searched. The ID is up to six characters after the marker, cut at CR
    // and stripped of trailing blanks, and "------" marks an empty slot.
    for (int n = 0; n < 1000; ++n) {
        const QString marker = QStringLiteral("TG ") + idAddress(n) + QLatin1Char(' ');
        const int p = text.indexOf(marker);
        if (p < 0)
            continue;
        QString id = text.mid(p + marker.size(), 6);
        const int cr = id.indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            id.truncate(cr);
        while (id.endsWith(QLatin1Char(' ')))
            id.chop(1);
        // Only field 0 of an entry is written here; its tag, record, beep and fifth field are left
        // alone.
        image.idEntries[n / 100][n % 100][0] = id == QLatin1String("------") ? QString() : id;
    }
}

bool readIds(TransferJob &job, int first, int last, int *reached)
{
    LineTransport &t = job.transport();
    JobUi &ui = job.ui();
    MemoryImage &image = job.data().image;
    const ScannerInfo &scanner = job.data().scanner;
    const bool single = job.request().option == RangeOption::SingleBank;
    ui.status(QStringLiteral("Reading id's"));
    t.open();
    t.flushInput();
    ui.diagnostic(QStringLiteral("36"));
    QByteArray buffer;
    // A silent start ends the read only when STOP was pressed; otherwise the sweep goes on.
    if (!startSweep(t, QStringLiteral("TG A Q0")) && t.stopRequested())
        return false;
    bool stopped = false;
    for (int counter = first;; ++counter) {
        buffer += t.readInput();
        int bank = counter / 100;
        // A bank whose type in the scanner's report is 9 ends the sweep when it is the last bank
        // or the only requested bank. Otherwise the counter jumps past it and past the following
        // banks that are type 9 both in the report and in the image. Example: report types 9 on
        // banks 2 and 3, with image type 9 on bank 3, move counter from 200 to 400.
        if (bank <= 9 && parseInt(scanner.trunkType[bank]) == 9) {
            // EDACS SCAT keeps no IDs: skip its run of banks.
            if (bank == 9 || single)
                break;
            int after = bank;
            while (after <= 9 && parseInt(scanner.trunkType[after]) == 9 &&
                   (after == bank || parseInt(image.trunkType[after]) == 9))
                ++after;
            counter = after * 100;
            bank = after;
        }
        if (counter > last)
            break;
        // The sweep also ends once replies for both ends of the whole range are in the buffer.
        if (buffer.contains("TG A A1") && buffer.contains("TG J J9")) {
            ui.status(QStringLiteral("ID read Ok"));
            break;
        }
        ui.channelBox(QString::number(counter));
        ui.status(QStringLiteral("Read ID list / %1").arg(counter));
        // The slot counts as reached as soon as its request goes out, so after a STOP it names the
        // slot whose reply may be cut off.
        t.send(QStringLiteral("TG ") + idAddress(counter));
        *reached = counter;
        if (!t.waitDelay()) {
            stopped = true;
            break;
        }
    }
    // The reply to the last request may still be on its way (after STOP too: what was read
    // is kept).
    if (!stopped && !t.waitDelay())
        stopped = true;
    buffer += t.readInput();
    ui.status(QStringLiteral("Filter ID"));
    parseIds(image, buffer);
    return !stopped;
}

bool readIdDetails(TransferJob &job, int first, int last, int *reached, const decltype(MemoryImage::idEntries) &before)
{
    LineTransport &t = job.transport();
    JobUi &ui = job.ui();
    MemoryImage &image = job.data().image;
    Line line(job);
    // Record flags are read only on family 1 with textra set to 1.
    const bool record = job.data().settings.textra == 1 && line.family == 1;
    ui.status(QStringLiteral("Reading list tags"));
    ui.diagnostic(QStringLiteral("37"));
    // TG A Q0 opens the pass, and its reply is flushed.
    t.send(QStringLiteral("TG A Q0"));
    if (!t.waitDelay())
        return false;
    t.flushInput();
    // The per-query pause is the transport's delay in seconds, not the speed pause.
    const double pause = t.delayMs() / 1000.0;
    // reached is n - 1 before slot n is worked on, so after a STOP the caller restores from n on.
    for (int n = first; n <= last; ++n) {
        *reached = n - 1;
        auto &entry = image.idEntries[n / 100][n % 100];
        // Only slots holding an ID are queried; empty slots keep their cleared or old details.
        if (entry[0].isEmpty())
            continue;
        const QString address = idAddress(n);
        ui.status(QStringLiteral("Read ID tags / %1").arg(n));
        const auto tagReply = line.ask(QStringLiteral("TA I ") + address, pause);
        if (!tagReply)
            return false;
        ui.status(QStringLiteral("Filter ID Tags"));
        const auto tag = textAfter(*tagReply, QStringLiteral("TA I ") + address + QLatin1Char(' '));
        // A missing or empty tag is stored as "--".
        entry[1] = tag && !tag->isEmpty() ? *tag : QStringLiteral("--");
        t.flushInput();
        ui.status(QStringLiteral("Read ID beep alert / %1").arg(n));
        const auto beepReply = line.ask(QStringLiteral("BA I ") + address, pause);
        if (!beepReply)
            return false;
        // "BAN" anywhere in the reply sets the beep flag; any other reply, an empty one included,
        // clears it.
        entry[3] = beepReply->contains(QLatin1String("BAN")) ? QStringLiteral("1") : QStringLiteral("0");
        if (record) {
            // The record flag is reached by walking the menu to the ID's bank, list and slot with
            // key commands before reading the display line.
            const QString keys[] = {QStringLiteral("KEY09"), QStringLiteral("KEY11"), QStringLiteral("KEY02 2"),
                                    QStringLiteral("KEY02 2"), QStringLiteral("KEY02 ") + menuBankDigit(n / 100),
                                    QStringLiteral("KEY02 3"),
                                    QStringLiteral("KEY02 ") + menuBankDigit((n % 100) / 10),
                                    QStringLiteral("KEY03"), QStringLiteral("KEY02 %1").arg(n % 10),
                                    QStringLiteral("KEY04"), QStringLiteral("KEY02 3")};
            for (const QString &k : keys)
                if (!line.key(k))
                    return false;
            t.flushInput();
            const auto lcd = line.ask(QStringLiteral("LCD"), 0.1);
            if (!lcd)
                return false;
            if (!lcd->contains(QLatin1String("LCD1 ["))) {
                // No display line: the flag stays as it was before the read.
                const auto &old = before[n / 100][n % 100];
                // The old flag comes back only when the slot still holds the ID it had before the
                // read.
                if (old[0] == entry[0])
                    entry[2] = old[2];
                job.data().report.addFailure(IdKind,
                                             QStringLiteral("bank %1 list %2 slot %3")
                                                 .arg(n / 100 + 1)
                                                 .arg((n % 100) / 10 + 1)
                                                 .arg(n % 10),
                                             QStringLiteral("record flag not read: no display reply"));
            } else if (lcd->contains(QLatin1String("[2:OFF           ][*****")))
                entry[2] = QStringLiteral("0");
            else if (lcd->contains(QLatin1String("[1:ON            ][*****")))
                entry[2] = QStringLiteral("1");
            if (!line.key(QStringLiteral("KEY09")))
                return false;
            t.flushInput();
        }
    }
    *reached = last;
    return true;
}

} // namespace

bool TrunkIdPhase::read(TransferJob &job)
{
    if (!trunkRangeUsable(job))
        return true;
    MemoryImage &image = job.data().image;
    // Entry indexes of the range: for example, bank index 2 alone gives 200..299.
    const int first = job.firstBank() * 100;
    const int last = job.lastBank() * 100 + 99;
    // A STOP keeps what was read and leaves the rest as it was before the read.
    const auto before = image.idEntries;
    // Without merge, all five fields of every entry in the range are cleared first.
    if (!job.request().merge)
        for (int b = job.firstBank(); b <= job.lastBank(); ++b)
            for (int e = 0; e < 100; ++e)
                for (QString &v : image.idEntries[b][e])
                    v.clear();
    // With detailsOnly false, restoreFrom puts back whole entries from from on. With detailsOnly
    // true, it puts back fields 1..4 only where the ID equals the one held before, so a changed ID
    // keeps its cleared details. A from below first starts at first.
    auto restoreFrom = [&](int from, bool detailsOnly) {
        for (int n = std::max(from, first); n <= last; ++n) {
            auto &now = image.idEntries[n / 100][n % 100];
            const auto &old = before[n / 100][n % 100];
            if (!detailsOnly)
                now = old;
            else if (now[0] == old[0])
                for (int f = 1; f < 5; ++f)
                    now[f] = old[f];
        }
    };
    switch (readListTags(job)) {
    case Sweep::Done:
        break;
    case Sweep::TimedOut:
        // The scanner never answered the list tag sweep: a time-out, not a STOP.
        job.data().report.setInterrupted(QStringLiteral("ID list tag time-out"));
        // A failed list tag sweep puts back every entry in the range; list tags already parsed
        // stay.
        restoreFrom(first, false);
        return false;
    case Sweep::Stopped:
        restoreFrom(first, false);
        return false;
    }
    // With reached at first - 1, a STOP before any ID request restores from first on.
    int reached = first - 1;
    if (!readIds(job, first, last, &reached)) {
        // The entry whose request was in flight at STOP had its reply cut off: it is put back
        // with the ones never asked for.
        restoreFrom(reached, false);
        // The entries before reached got new IDs but no details, so those whose ID is unchanged
        // get their old tag, record, beep and fifth field back.
        restoreFrom(first, true);
        return false;
    }
    reached = first - 1;
    if (!readIdDetails(job, first, last, &reached, before)) {
        // Slots before reached + 1 have had their details read; from there on, the old details
        // return where the ID is unchanged.
        restoreFrom(reached + 1, true);
        return false;
    }
    return true;
}

bool TrunkIdPhase::send(TransferJob &job)
{
    if (!trunkRangeUsable(job))
        return true;
    TransferData &data = job.data();
    MemoryImage &image = data.image;
    const Settings &settings = data.settings;
    LineTransport &t = job.transport();
    JobUi &ui = job.ui();
    const QString crlf = QStringLiteral("\r\n");
    // The warning appears only for an all-banks upload after a single-bank read while delid is 1,
    // because empty slots would then be deleted.
    if (job.request().option == RangeOption::AllBanks && data.lastReadSingleBank && settings.delid == 1) {
        ui.beep();
        const QString text =
            QStringLiteral("WARNING: Please re-confirm data upload.") + crlf +
            QStringLiteral("You previously downloaded trunk data from one bank and now you want to upload all "
                           "banks.") +
            crlf + QStringLiteral("All remaining trunk id's will be cleared!") + crlf + QStringLiteral("Are you sure?");
        if (ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No, Prompter::Icon::Critical) !=
            Prompter::Yes)
            return false;
        // Confirming clears the single-bank mark, so the next all-banks upload does not ask again.
        data.lastReadSingleBank = false;
    }
    const double pause = 0.1;
    t.send(QStringLiteral("MA001"));
    if (!t.waitSeconds(0.3))
        return false;
    // Each list tag of each bank in the range is sent after a 0.1 s pause, with an empty tag sent
    // as a blank. The replies are flushed once at the end.
    for (int b = job.firstBank(); b <= job.lastBank(); ++b)
        for (int l = 0; l < 10; ++l) {
            if (!t.waitSeconds(pause))
                return false;
            ui.status(QStringLiteral("Sending List Tags"));
            const QString tag = image.idListTags[b][l];
            t.send(QStringLiteral("TA L %1 %2 ").arg(letter(b), letter(l)) +
                   (tag.isEmpty() ? QStringLiteral(" ") : tag));
            ui.progress(l + 10 * b);
        }
    t.flushInput();
    ui.status(QStringLiteral("Done - Sending List Tags"));

    // TRUNCK.TXT: a block per ID sent, "index n: bank b list l slot s", then one line per
    // command ("  sent: ...") and, when replies are awaited, one per reply ("  reply: OK",
    // "  reply: ERR", "  reply: timeout", "  data: <reply text>").
    QFile log(job.programFile(QStringLiteral("TRUNCK.TXT")));
    // If the log cannot be opened, write() does nothing and the upload goes on.
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    auto write = [&](const QString &lineText) {
        if (log.isOpen())
            log.write(lineText.toLatin1() + "\r\n");
    };
    write(QStringLiteral("Trunk ID upload %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)));
    // With option10 at 1, writes are paced by a fixed pause instead of awaiting replies.
    const bool awaitReplies = settings.option10 != 1;
    const bool record = settings.textra == 1 && settings.family() == 1;
    // Sends a write and logs it with its reply; false on STOP.
    auto exchange = [&](const QString &command, const char *timeoutText, const char *dataText) {
        write(QStringLiteral("  sent: ") + command);
        t.send(command);
        // Without reply waiting, each write gets the fixed pause and its reply is flushed unread.
        // With it, up to 2000 ms are awaited, and a time-out is logged but not treated as a
        // failure.
        if (!awaitReplies) {
            if (!t.waitSeconds(pause))
                return false;
            t.flushInput();
            return true;
        }
        QByteArray reply;
        const auto r = t.awaitReply(reply, 2000);
        if (r == LineTransport::Reply::Stopped)
            return false;
        if (r != LineTransport::Reply::Ok) {
            write(QStringLiteral("  reply: ") + QLatin1String(timeoutText));
            return true;
        }
        // OK and ERR are logged when present, and the raw reply is always logged after them.
        if (reply.contains("OK"))
            write(QStringLiteral("  reply: OK"));
        if (reply.contains("ERR"))
            write(QStringLiteral("  reply: ERR"));
        write(QStringLiteral("  ") + QLatin1String(dataText) + chopCr(QString::fromLatin1(reply)));
        return true;
    };

    const int first = job.firstBank() * 100;
    const int last = job.lastBank() * 100 + 99;
    for (int n = first; n <= last; ++n) {
        if (t.stopRequested())
            return false;
        const int bank = n / 100;
        ui.channelBox(QString::number(n));
        // Percent of the range: with first 0 and last 999, n = 500 shows 50.
        ui.progress(last > first ? (n - first) * 100 / (last - first) : 0);
        t.flushInput();
        if (n % 100 == 0) {
            // At the start of each bank, the type command goes first when the image type differs
            // from the scanner's reported type, unless option8 is 1. An empty command is not sent,
            // but the pause still is.
            if (image.trunkType[bank] != data.scanner.trunkType[bank] && settings.option8 != 1) {
                ui.status(QStringLiteral("setting trunktype required.. please wait.."));
                const QString tr = cmd::trunkTypeCommand(bank, image.trunkType[bank]);
                if (!tr.isEmpty())
                    t.send(tr);
                if (!t.waitSeconds(pause))
                    return false;
            }
            // TG with the bank letter and A0 opens the bank's slots, and its reply is flushed.
            t.send(QStringLiteral("TG %1 A0").arg(letter(bank)));
            if (!t.waitSeconds(pause))
                return false;
            t.flushInput();
        }
        auto &entry = image.idEntries[bank][n % 100];
        const QString address = idAddress(n);
        // An empty or "------" ID sends a delete (TG address 0) only when delid is 1; nothing is
        // logged for it.
        if (entry[0].isEmpty() || entry[0] == QLatin1String("------")) {
            if (settings.delid == 1) {
                ui.status(QStringLiteral("Delete ID:%1").arg(n));
                t.send(QStringLiteral("TG ") + address + QStringLiteral(" 0"));
                if (!t.waitSeconds(pause))
                    return false;
            }
            continue;
        }
        ui.status(QStringLiteral("Sending trunkdata %1").arg(n));
        write(QStringLiteral("index %1: bank %2 list %3 slot %4").arg(n).arg(bank + 1).arg((n % 100) / 10 + 1).arg(n % 10));
        const int type = parseInt(image.trunkType[bank]);
        // The trimming writes into the image. An ID ending in four dashes keeps its first three
        // characters, and a six-character ID ending in one dash keeps its first five.
        if (type == 6 || type == 7) {
            // The scanner takes an agency-only or agency-fleet ID without its trailing dashes.
            if (entry[0].endsWith(QLatin1String("----")))
                entry[0] = entry[0].left(3);
            else if (entry[0].size() == 6 && entry[0].endsWith(QLatin1Char('-')))
                entry[0] = entry[0].left(5);
        }
        // A false exchange means STOP; a time-out or ERR reply does not end the upload.
        if (!exchange(QStringLiteral("TG ") + address + QLatin1Char(' ') + entry[0], "timeout", "data id: "))
            return false;
        // The tag is sent only when the ID has one.
        if (!entry[1].isEmpty() &&
            !exchange(QStringLiteral("TA I ") + address + QLatin1Char(' ') + entry[1], "timeout1", "data tag: "))
            return false;
        // The beep flag is always sent, as BAN for "1" and BAF otherwise, with a fixed pause and
        // no reply wait.
        const QString beep = (entry[3] == QLatin1String("1") ? QStringLiteral("BAN I ") : QStringLiteral("BAF I ")) +
                             address;
        write(QStringLiteral("  sent: ") + beep);
        t.send(beep);
        if (!t.waitSeconds(pause))
            return false;
        if (record) {
            // Uses the same menu walk as the record read in readIdDetails, then option 1 for a set
            // flag or option 2 otherwise, and KEY09 to leave.
            const QString keys[] = {QStringLiteral("KEY09"), QStringLiteral("KEY11"), QStringLiteral("KEY02 2"),
                                    QStringLiteral("KEY02 2"), QStringLiteral("KEY02 ") + menuBankDigit(bank),
                                    QStringLiteral("KEY02 3"),
                                    QStringLiteral("KEY02 ") + menuBankDigit((n % 100) / 10),
                                    QStringLiteral("KEY03"), QStringLiteral("KEY02 %1").arg(n % 10),
                                    QStringLiteral("KEY04"), QStringLiteral("KEY02 3"),
                                    entry[2] == QLatin1String("1") ? QStringLiteral("KEY02 1")
                                                                   : QStringLiteral("KEY02 2"),
                                    QStringLiteral("KEY09")};
            for (const QString &k : keys) {
                t.send(k);
                if (!t.waitSeconds(pause))
                    return false;
            }
        }
    }
    ui.progress(0);
    return true;
}

} // namespace korvel
