/*
 * Reads one channel from the scanner by walking ChannelReader::Step in order. read selects the
 * channel, then for each step awaits a reply matched by the step's reply state and kind, hands it
 * to take to parse into the image, logs it and sends the query of the step that take chose next.
 * take picks the next step itself, so an empty channel line jumps straight to PL/DPL. Replies that
 * cannot be parsed are collected and reported only when the PL/DPL step ends the channel.
 */
#include "channelreader.h"

#include "core/memoryimage.h"

namespace korvel {

namespace {

using ReaderStep = ChannelReader::Step;

// How the reply of each step is recognised, and its name in the report, in the order of the steps.
struct ReadStepInfo
{
    cmd::ReplyKind kind;
    const char *fieldName; // in the report when the reply cannot be read
};
// Indexed by int(Step), so the entries must follow the enum's order: seven entries for seven
// steps, ChannelLine at 0 and PlDpl at 6; ReplyKind::Step belongs to Step::StepSize.
const ReadStepInfo ReadSteps[] = {
    {cmd::ReplyKind::ChannelLine, "channel line"}, {cmd::ReplyKind::Mode, "mode"},
    {cmd::ReplyKind::Delay, "delay"},              {cmd::ReplyKind::Beep, "beep"},
    {cmd::ReplyKind::Step, "step"},                {cmd::ReplyKind::Tag, "tag"},
    {cmd::ReplyKind::PlDpl, "PL/DPL"},
};

// Precondition: step is one of the seven enumerators, since the table is indexed without a range
// check.
const ReadStepInfo &infoOf(ReaderStep step)
{
    return ReadSteps[int(step)];
}

// Only the channel line, beep and tag queries carry the channel number n; the other queries take
// no argument.
QString queryOf(ReaderStep step, int n)
{
    switch (step) {
    case ReaderStep::ChannelLine:
        return cmd::selectChannel(n);
    case ReaderStep::Mode:
        return cmd::modeQuery();
    case ReaderStep::Delay:
        return cmd::delayQuery();
    case ReaderStep::Beep:
        return cmd::beepQuery(n);
    case ReaderStep::StepSize:
        return cmd::stepQuery();
    case ReaderStep::Tag:
        return cmd::tagQuery(n);
    case ReaderStep::PlDpl:
        return cmd::plDplQuery();
    }
    // Reached only for a value outside the enum, giving an empty command.
    return QString();
}

// Turns a reply into text for the status, log and report: Latin-1 decoding, then every trailing CR
// and LF removed, so "RM FM\r\n" becomes "RM FM".
QString chopCr(const QByteArray &reply)
{
    QString s = QString::fromLatin1(reply);
    while (s.endsWith(QLatin1Char('\r')) || s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

} // namespace

int ChannelReader::replyState(Step step)
{
    // Steps count from 0 and states from 1: Mode (1) gives 2, PlDpl (6) gives 7.
    return int(step) + 1;
}

ChannelReader::ChannelReader(TransferLink &link) : m_link(link)
{
}

void ChannelReader::select(int n)
{
    TransferLink::log(m_link.readLog(), cmd::selectChannel(n));
    m_link.transport().send(cmd::selectChannel(n));
}

Exchange ChannelReader::read(int n, MemoryImage &image)
{
    // bank and ch serve only the log line, where the bank is shown one-based.
    const int bank = bankOfAbsolute(n);
    const int ch = channelOfAbsolute(n);
    Step step = Step::ChannelLine;
    QStringList unread;
    select(n);
    for (;;) {
        QByteArray reply;
        const Exchange s = m_link.awaitStep(reply, {replyState(step), infoOf(step).kind, true}, n);
        // A time-out drops to normal pacing and lets handleTimeout decide; while it returns Ok,
        // the whole channel is read again from the channel line. The unread notes are cleared
        // because those steps will be repeated.
        if (s == Exchange::Timeout) {
            m_link.fallBackToNormalPacing();
            const Exchange h = m_link.handleTimeout();
            if (h != Exchange::Ok)
                return h;
            step = Step::ChannelLine;
            unread.clear();
            select(n);
            continue;
        }
        if (s != Exchange::Ok)
            return s;
        if (step != Step::PlDpl)
            m_link.ui().status(chopCr(reply));

        // take sets next before it parses, so even on a failed parse next is the following step
        // and one bad value does not end the chain.
        Step next = step;
        const bool found = take(step, reply, n, image, next);
        if (!found)
            unread << QStringLiteral("%1 reply '%2' not understood")
                          .arg(QLatin1String(infoOf(step).fieldName), chopCr(reply));
        TransferLink::log(m_link.readLog(), QStringLiteral("%1;%2;%3;%4;%5")
                                                .arg(replyState(step))
                                                .arg(bank + 1)
                                                .arg(ch)
                                                .arg(chopCr(reply), found ? QStringLiteral("marker found")
                                                                          : QStringLiteral("no marker")));
        // Only PL/DPL ends the read, whether reached in turn or straight after an empty channel
        // line. The unread notes are reported only here, so a restart after a time-out cannot
        // report them twice.
        if (step == Step::PlDpl) {
            for (const QString &u : unread)
                m_link.data().report.addFailure(TransferReport::Channels, n,
                                                u + QStringLiteral(", kept as it was"));
            return Exchange::Ok;
        }
        // False means STOP; the next query goes out only after this pacing.
        if (!m_link.paceAfterReply())
            return Exchange::Stopped;
        step = next;
        m_link.transport().send(queryOf(step, n));
    }
}

bool ChannelReader::take(Step step, const QByteArray &reply, int n, MemoryImage &image, Step &next) const
{
    const int bank = bankOfAbsolute(n);
    const int ch = channelOfAbsolute(n);
    // store writes the parsed value only when there is one, leaving the image field as it was
    // otherwise, and returns whether a value was found.
    auto store = [&](int field, const std::optional<QString> &v) {
        if (v)
            image.at(bank, ch, field) = *v;
        return bool(v);
    };
    // The default next step is the following enumerator; PlDpl stays PlDpl, since read returns
    // after it.
    next = step == Step::PlDpl ? step : Step(int(step) + 1);
    switch (step) {
    case Step::ChannelLine: {
        // The channel line carries the frequency and a set of flag fields, and how it is parsed
        // depends on the settings' family.
        const auto line = cmd::parseChannelLine(reply, n, m_link.data().settings.family());
        if (!line)
            return false;
        image.at(bank, ch, Frequency) = line->frequency;
        for (const cmd::FieldValue &f : line->flags)
            image.at(bank, ch, f.field) = f.value;
        // An empty channel skips mode, delay, beep, step and tag, which read would otherwise
        // query.
        if (line->empty())
            next = Step::PlDpl;
        return true;
    }
    case Step::Mode:
        return store(Mode, cmd::parseMode(reply));
    case Step::Delay:
        return store(DelayTime, cmd::parseDelay(reply));
    case Step::Beep:
        return store(Beep, cmd::parseBeep(reply));
    case Step::StepSize:
        return store(Field::Step, cmd::parseStep(reply));
    case Step::Tag:
        return store(Tag, cmd::parseTag(reply, n));
    case Step::PlDpl:
        return store(PlDpl, cmd::parsePlDpl(reply));
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace korvel
