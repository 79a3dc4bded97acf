/*
 * Reads and writes the ten search banks over the line. Read gets the limits with "LL"/"LU"
 * queries, then walks each bank's menu with key commands and reads the display for tag, mode and
 * step. Send writes the limits, the tags with "TA S", mode and step through menu walks, and then
 * the limits again. The range editor's caller gets fixed 0.2 s key pauses and an extra KEY01; the
 * transfer dialog's phase paces keys by its speed setting. Banks whose display reply did not come
 * are collected in m_notRead, and SearchDataPhase turns them into report entries.
 */
#include "searchtransfer.h"

#include "link/port/jobui.h"
#include "link/port/linetransport.h"
#include "link/protocol/scannercommands.h"
#include "link/port/scannerline.h"

namespace korvel {

namespace {

QString bankLetter(int bank)
{
    // Bank 0 is 'A'; bank 9 is 'J'.
    return QChar(QLatin1Char(char('A' + bank)));
}

// The lower or upper limit in a reply: the 4 characters after the marker, a point, the next
// 4. A reply without the marker, or with something else than digits there, gives nothing.
QString limitFromReply(const QByteArray &reply, const char *marker)
{
    const int p = reply.indexOf(marker);
    if (p < 0)
        return QString();
    // The 8 characters follow the 2-character marker directly. Example: a reply containing
    // "LL01080000" gives "0108.0000".
    const QByteArray digits = reply.mid(p + 2, 8);
    if (digits.size() != 8)
        return QString();
    for (char c : digits)
        if (c < '0' || c > '9')
            return QString();
    return QString::fromLatin1(digits.left(4) + '.' + digits.mid(4));
}

} // namespace

SearchTransfer::SearchTransfer(LineTransport &transport, JobUi &ui, const ModelFlags &flags, Caller caller)
    : m_t(transport), m_ui(ui), m_flags(flags), m_caller(caller)
{
}

QString SearchTransfer::bankDigit(int bank)
{
    // Bank 9 becomes "0".
    return QString::number((bank + 1) % 10);
}

QString SearchTransfer::holdKey() const
{
    return cmd::leaveMenuKey(m_flags.family());
}

int SearchTransfer::modeFromDisplay(const QString &display)
{
    int code = -1;
    // A later match overrides an earlier one. No match gives -1.
    for (int c = 1; c <= 5; ++c)
        if (display.contains(searchModeMenuLine(c)))
            code = c;
    return code;
}

int SearchTransfer::stepFromDisplay(const QString &display, Model model)
{
    // The first match in the model's menu order wins.
    for (int code : searchStepMenu(model))
        if (display.contains(searchStepMenuLine(model, code)))
            return code;
    return -1;
}

QString SearchTransfer::tagFromDisplay(const QString &display, bool *found)
{
    const int p = display.indexOf(QLatin1String("LCD3 ["));
    *found = p >= 0;
    if (p < 0)
        return QString();
    // Up to 16 characters after "LCD3 [", with trailing spaces cut.
    QString tag = display.mid(p + 6, 16);
    while (tag.endsWith(QLatin1Char(' ')))
        tag.chop(1);
    return tag;
}

QString SearchTransfer::menuRead(int bank, int item)
{
    // Hold key, KEY09H, the bank digit, then the menu item number.
    const QStringList keys{holdKey(), QStringLiteral("KEY09H"), QStringLiteral("KEY02 ") + bankDigit(bank),
                           QStringLiteral("KEY02 ") + QString::number(item)};
    for (const QString &k : keys) {
        m_t.send(k);
        if (!m_t.waitSeconds(0.2))
            return QString();
    }
    // Drops the replies to the keys, so the read below holds the LCD reply.
    m_t.flushInput();
    m_t.send(QStringLiteral("LCD"));
    if (!m_t.waitSeconds(0.2))
        return QString();
    const QString reply = QString::fromLatin1(m_t.readInput());
    const int p = reply.indexOf(QLatin1String("LCD1 ["));
    // A null string means no display reply. read() tells it apart from an empty one with isNull.
    const QString text = p < 0 ? QString() : reply.mid(p, 180);
    // The hold key gets its pause too, or the next walk's first key follows it too closely.
    m_t.send(holdKey());
    if (!m_t.waitSeconds(0.2))
        return QString();
    return text;
}

bool SearchTransfer::menuSet(int bank, int item, const QString &digit)
{
    const bool editor = m_caller == Caller::RangeEditor;
    QStringList keys;
    // KEY01 is sent only for the range editor.
    if (editor)
        keys << QStringLiteral("KEY01");
    keys << holdKey() << QStringLiteral("KEY09H") << QStringLiteral("KEY02 ") + bankDigit(bank)
         << QStringLiteral("KEY02 ") + QString::number(item);
    // The transfer dialog's pause is m_keyPauseMs, or the transport's delay while that is
    // negative.
    const double keyPause = editor ? 0.2 : (m_keyPauseMs < 0 ? m_t.delayMs() : m_keyPauseMs) / 1000.0;
    for (const QString &k : keys) {
        m_t.send(k);
        if (!m_t.waitSeconds(keyPause))
            return false;
    }
    m_t.send(QStringLiteral("KEY02 ") + digit);
    // The scanner needs a moment for the option before the menu is left; the editor waits its
    // 0.2 s here as after every key, the transfer dialog goes on at once.
    if (editor && !m_t.waitSeconds(0.2))
        return false;
    m_t.send(holdKey());
    return m_t.waitSeconds(keyPause);
}

bool SearchTransfer::read(SearchRows &rows)
{
    const Model model = m_flags.model();
    m_ui.busy(true);
    m_t.flushInput();
    m_ui.status(QStringLiteral("Read search data"));
    // Lower limits first, then upper; progress runs 0..9, then 11..20.
    for (int upper = 0; upper < 2; ++upper) {
        const char *marker = upper ? "LU" : "LL";
        for (int b = 0; b < SearchBanks; ++b) {
            m_ui.progress(upper ? 11 + b : b);
            m_t.send(QLatin1String(marker) + QLatin1Char(' ') + bankLetter(b));
            if (!m_t.waitSeconds(0.2))
                return false;
            const QString limit = limitFromReply(m_t.readInput(), marker);
            // A reply that gives no limit keeps the value the row had.
            if (!limit.isEmpty())
                (upper ? rows[b].end : rows[b].start) = limit;
        }
    }
    m_ui.progress(10);
    // Cleared on each read, so it names only this read's gaps.
    m_notRead.clear();
    for (int b = 0; b < SearchBanks; ++b) {
        m_ui.progress(20 + 8 * b);
        // A display line that did not come leaves the value as it was and is named.
        auto shown = [&](const QString &text, const char *what) {
            if (text.isNull())
                m_notRead.append({QStringLiteral("search bank ") + bankLetter(b),
                                  QLatin1String(what) + QStringLiteral(" not read: no display reply")});
            return !text.isNull();
        };
        // Menu item 4 is read for the tag, 3 for the mode and 2 for the step.
        QString text = menuRead(b, 4);
        if (m_t.stopRequested())
            return false;
        bool found = false;
        const QString tag = tagFromDisplay(text, &found);
        // Text without "LCD3 [" counts as no reply for the tag.
        if (shown(found ? text : QString(), "tag"))
            rows[b].tag = tag;
        text = menuRead(b, 3);
        if (m_t.stopRequested())
            return false;
        // A mode or step not recognised on a display that did come leaves the value unchanged
        // without a report.
        if (const int mode = modeFromDisplay(text); shown(text, "mode") && mode > 0)
            rows[b].mode = mode;
        text = menuRead(b, 2);
        if (m_t.stopRequested())
            return false;
        if (const int step = stepFromDisplay(text, model); shown(text, "step") && step > 0)
            rows[b].step = step;
    }
    m_ui.progress(0);
    return !m_t.stopRequested();
}

bool SearchTransfer::sendLimits(const SearchRows &rows, bool upper, const QString &status)
{
    m_ui.status(status);
    for (int b = 0; b < SearchBanks; ++b) {
        QString f8 = cmd::frequencyDigits(upper ? rows[b].end : rows[b].start);
        // A limit that gives no digits is sent as all zeros.
        if (f8.isEmpty())
            f8 = QStringLiteral("00000000");
        m_t.send((upper ? QStringLiteral("LU") : QStringLiteral("LL")) + f8 + QLatin1Char(' ') + bankLetter(b));
        if (!m_t.waitSeconds(0.1))
            return false;
        m_t.flushInput();
    }
    return true;
}

bool SearchTransfer::send(const SearchRows &rows)
{
    const Model model = m_flags.model();
    m_ui.busy(true);
    m_ui.progress(0);
    if (!sendLimits(rows, false, QStringLiteral("Send search data 1/6")))
        return false;
    m_ui.progress(10);
    if (!sendLimits(rows, true, QStringLiteral("Send search data 2/6")))
        return false;
    m_ui.progress(20);
    m_ui.status(QStringLiteral("Send search data 3/6"));
    for (int b = 0; b < SearchBanks; ++b) {
        m_t.send(QStringLiteral("TA S ") + bankLetter(b) + QLatin1Char(' ') + rows[b].tag);
        if (!m_t.waitSeconds(0.1))
            return false;
        m_t.flushInput();
    }
    m_ui.status(QStringLiteral("Send search data 4/6"));
    for (int b = 0; b < SearchBanks; ++b) {
        m_ui.progress(30 + 5 * b);
        // Banks whose start reads as 0 or less get no menu walk.
        if (parseNumber(rows[b].start) <= 0)
            continue;
        const int mode = rows[b].mode;
        if (mode >= 1 && mode <= 5 && !menuSet(b, 3, QString::number(mode)))
            return false;
        // A step the model's menu lacks has no digit: it is left as the scanner has it.
        const QString digit = searchStepMenuDigit(model, rows[b].step);
        if (!digit.isEmpty() && !menuSet(b, 2, digit))
            return false;
    }
    m_ui.progress(80);
    if (!sendLimits(rows, false, QStringLiteral("Send search data 5/6")))
        return false;
    m_ui.progress(90);
    if (!sendLimits(rows, true, QStringLiteral("Send search data 6/6")))
        return false;
    m_ui.progress(0);
    return true;
}

// ---------------------------------------------------------------- the transfer dialog's phase

bool SearchDataPhase::read(TransferJob &job)
{
    MemoryImage &image = job.data().image;
    // Seeded from the image, so anything not read keeps the image's value.
    SearchRows rows = searchRowsFromImage(image);
    SearchTransfer t(job.transport(), job.ui(), job.data().settings.flags);
    const bool done = t.read(rows);
    TransferReport &report = job.data().report;
    for (const SearchTransfer::NotRead &n : t.notRead())
        report.addFailure(QStringLiteral("search banks"), n.item, n.reason);
    if (done) {
        int failedBanks = 0;
        // A bank counts as failed once, however many of its items were not read, and the done
        // count is 10 minus the failed banks.
        for (int b = 0; b < SearchBanks; ++b) {
            const QString item = QStringLiteral("search bank ") + bankLetter(b);
            for (const SearchTransfer::NotRead &n : t.notRead())
                if (n.item == item) {
                    ++failedBanks;
                    break;
                }
        }
        report.addDone(QStringLiteral("search banks"), SearchBanks - failedBanks);
    }
    // What was read before a STOP is kept.
    for (int b = 0; b < SearchBanks; ++b) {
        auto &d = image.searchData[b];
        d[0] = rows[b].start;
        d[1] = rows[b].end;
        d[4] = rows[b].tag;
        // Mode and step text that already reads as the same number is left as written.
        if (rows[b].mode != parseInt(d[2]))
            d[2] = QString::number(rows[b].mode);
        if (rows[b].step != parseInt(d[3]))
            d[3] = QString::number(rows[b].step);
    }
    return done;
}

bool SearchDataPhase::send(TransferJob &job)
{
    SearchTransfer t(job.transport(), job.ui(), job.data().settings.flags);
    const Settings &s = job.data().settings;
    // Derived from the baud rate and the three delay settings, and used for every menu key of the
    // send.
    t.setKeyPauseMs(speedDelayMs(job.transport().baud(), s.delay1, s.delay2, s.delay3));
    return t.send(searchRowsFromImage(job.data().image));
}

} // namespace korvel
