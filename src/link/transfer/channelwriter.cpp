/*
 * Sends one channel to the scanner as a chain of commands, awaiting and checking each reply before
 * the next command goes out. send selects the bank's first channel when asked, builds the
 * eight-digit frequency and the PM command, and hands the reply loop to writeSteps. writeSteps
 * walks Step in enum order and returns how the chain ended. fieldOf, fieldText and commandOf turn
 * a step into the image field it sends and that field's command text. Field problems are collected
 * during the chain and written out once it finishes; a time-out sends the whole channel again,
 * bank selection included.
 */
#include "channelwriter.h"

#include "core/memoryimage.h"

namespace korvel {

namespace {

using WriterStep = ChannelWriter::Step;

// The write steps after the first "PM", in their order: the name a problem with the step gives
// in the report and the log.
const char *const WriteStepNames[] = {"step",  "frequency", "lockout", "attenuator", "record",
                                      "delay", "beep",      "tag",     "mode",       "PL/DPL"};

const char *writeStepName(WriterStep step)
{
    // Names exist only for StepSize to PlDpl, offset so that StepSize is 0 and PlDpl is 9. Channel
    // and Clear must not be passed; writeSteps names only field writes that are not PM answers.
    return WriteStepNames[int(step) - int(WriterStep::StepSize)];
}

// Whether the reply awaited after a step answers a "PM": the record line (or "ERR") instead
// of "OK".
bool answersChannelWrite(WriterStep step)
{
    // The Frequency step resends the PM, so its reply has the same kind as the first PM's.
    return step == WriterStep::Channel || step == WriterStep::Frequency || step == WriterStep::Clear;
}

} // namespace

int ChannelWriter::replyState(Step step)
{
    // Channel (0) gives 20 and PlDpl (10) gives 30; Clear (11) would give 31, so it takes PlDpl's
    // 30.
    return step == Step::Clear ? replyState(Step::PlDpl) : 20 + int(step);
}

ChannelWriter::ChannelWriter(TransferLink &link, const std::array<bool, 10> &bankHasTrunk)
    : m_link(link), m_bankHasTrunk(bankHasTrunk)
{
}

Exchange ChannelWriter::send(int n, bool firstOfBank)
{
    const int bank = bankOfAbsolute(n);
    const int ch = channelOfAbsolute(n);
    TransferData &data = m_link.data();
    LineTransport &t = m_link.transport();
    // Read once, so every resend after a time-out sends the same values.
    const QString frequency = data.image.at(bank, ch, Frequency);
    const QString trunk = data.image.at(bank, ch, Trunk);

    for (;;) {
        // On a resend after a time-out, the bank selection is repeated as well.
        if (firstOfBank && !selectFirstOfBank(n))
            return Exchange::Stopped;
        if (!m_link.fast() && !t.waitDelay())
            return Exchange::Stopped;
        t.flushInput();

        // Frequencies go out in the four-and-four form; the image keeps its own form.
        const QString f8 = parseNumber(frequency) > 0 ? cmd::frequencyDigits(formatFrequency44(frequency))
                                                      : QStringLiteral("00000000");
        // An unsendable frequency is reported but ends with Ok, and retries are reset as for a
        // finished channel, so the transfer moves on to the next channel.
        if (f8.isEmpty()) {
            TransferLink::log(m_link.sendLog(), QStringLiteral("Error: NOT_8 senddata txd: bank %1 channel %2")
                                                    .arg(bank + 1)
                                                    .arg(ch));
            data.report.addFailure(
                TransferReport::Channels, n,
                QStringLiteral("frequency '%1' cannot be sent, the scanner's channel is left as it was")
                    .arg(frequency));
            m_link.resetRetries();
            return Exchange::Ok;
        }
        // A clearing PM starts at Clear, whose reply ends the chain.
        const Step first = f8 == QLatin1String("00000000") ? Step::Clear : Step::Channel;
        // The trunk flag is set only when the field is exactly "1".
        const QString pm = cmd::writeChannel(n, trunk == QLatin1String("1"), f8);
        TransferLink::log(m_link.sendLog(),
                          QStringLiteral("bank %1 channel %2 trunk %3 type %4 scanner type %5: %6")
                              .arg(bank + 1)
                              .arg(ch)
                              .arg(trunk, data.image.trunkType[bank], data.scanner.trunkType[bank], pm));
        if (!m_link.fast() && !t.waitDelay())
            return Exchange::Stopped;
        m_link.ui().status(pm);
        m_link.showChannel(n);
        t.send(pm);

        QStringList problems;
        Exchange failure = Exchange::Ok;
        // Failed returns whatever writeSteps put into failure. Refused counts as Ok because the
        // report already names the channel. Again repeats the loop from the selection.
        switch (writeSteps(n, pm, first, problems, failure)) {
        case Written::Failed:
            return failure;
        case Written::Refused:
            m_link.resetRetries();
            return Exchange::Ok;
        case Written::Again:
            continue;
        case Written::Done:
            break;
        }
        // Problems reach the log and report only after the whole chain is done.
        for (const QString &p : problems) {
            TransferLink::log(m_link.sendLog(),
                              QStringLiteral("Error: bank %1 channel %2: %3").arg(bank + 1).arg(ch).arg(p));
            data.report.addFailure(TransferReport::Channels, n, p);
        }
        // A whole-second pause follows every written channel; false means STOP.
        if (!t.waitSeconds(t.wholeSecondPause()))
            return Exchange::Stopped;
        m_link.resetRetries();
        return Exchange::Ok;
    }
}

// The bank's trunk type when the scanner's differs (and the settings allow it), then "MA". On
// the fast link the selection's reply is taken in, so it cannot be mistaken for the write's.
bool ChannelWriter::selectFirstOfBank(int n)
{
    const int bank = bankOfAbsolute(n);
    const TransferData &data = m_link.data();
    LineTransport &t = m_link.transport();
    const QString type = data.image.trunkType[bank];
    // An option8 of 1 suppresses sending the trunk type.
    if (m_bankHasTrunk[bank] && type != data.scanner.trunkType[bank] && data.settings.option8 != 1) {
        m_link.ui().status(QStringLiteral("setting trunktype required.. please wait.."));
        const QString tr = cmd::trunkTypeCommand(bank, type);
        // An empty trunk-type command is not sent, but the 0.1 s wait still happens.
        if (!tr.isEmpty())
            t.send(tr);
        if (!t.waitSeconds(0.1))
            return false;
    }
    t.send(cmd::selectChannel(n));
    if (m_link.fast()) {
        QByteArray ignored;
        // On the fast link, a result other than Ok or Stopped drops back to normal pacing, and the
        // selection still counts as done.
        const LineTransport::Reply r = t.awaitReply(ignored);
        if (r == LineTransport::Reply::Stopped)
            return false;
        if (r != LineTransport::Reply::Ok)
            m_link.fallBackToNormalPacing();
    }
    return true;
}

ChannelWriter::Written ChannelWriter::writeSteps(int n, const QString &pm, Step first, QStringList &problems,
                                                 Exchange &failure)
{
    TransferReport &report = m_link.data().report;
    Step awaited = first;
    // lastCommand tracks the text of the command awaited, so a refusal can quote it.
    QString lastCommand = pm;
    for (;;) {
        QByteArray reply;
        const bool pmAnswer = answersChannelWrite(awaited);
        const Exchange s = m_link.awaitStep(
            reply,
            {replyState(awaited), pmAnswer ? cmd::ReplyKind::ChannelWrite : cmd::ReplyKind::FieldWrite,
             awaited == Step::Channel},
            n);
        if (s == Exchange::Timeout) {
            m_link.fallBackToNormalPacing();
            // Ok from handleTimeout means the channel is sent again from its start; any other
            // result ends the channel with that result.
            failure = m_link.handleTimeout();
            return failure == Exchange::Ok ? Written::Again : Written::Failed;
        }
        if (s != Exchange::Ok) {
            failure = s;
            return Written::Failed;
        }
        if (cmd::isRefusal(reply)) {
            if (pmAnswer) {
                const int bank = bankOfAbsolute(n);
                TransferLink::log(m_link.sendLog(), QStringLiteral("Error: ERR senddata txd: bank %1 channel %2: %3")
                                                        .arg(bank + 1)
                                                        .arg(channelOfAbsolute(n))
                                                        .arg(pm));
                // The problems gathered so far are reported here, because send does not flush them
                // for Refused.
                for (const QString &p : problems)
                    report.addFailure(TransferReport::Channels, n, p);
                report.addFailure(TransferReport::Channels, n,
                                  QStringLiteral("the scanner refused frequency %1 ('%2'); none of the "
                                                 "channel's other fields were sent")
                                      .arg(formatFrequency44(fieldText(n, Step::Frequency)), pm));
                return Written::Refused;
            }
            // A refused field write is only noted, and the chain goes on with the next field.
            problems << QStringLiteral("the scanner refused the %1 '%2' ('%3')")
                            .arg(QLatin1String(writeStepName(awaited)), fieldText(n, awaited), lastCommand);
        }
        if (awaited == Step::PlDpl || awaited == Step::Clear)
            return Written::Done;
        if (!m_link.paceAfterReply()) {
            failure = Exchange::Stopped;
            return Written::Failed;
        }
        // The next step whose field gives a command; the ones in between are named.
        QString next;
        Step step = awaited;
        while (next.isEmpty() && step != Step::PlDpl) {
            step = Step(int(step) + 1);
            next = commandOf(step, n, pm);
            if (next.isEmpty())
                problems << QStringLiteral("%1 '%2' cannot be sent")
                                .arg(QLatin1String(writeStepName(step)), fieldText(n, step));
        }
        // When every remaining step up to PL/DPL gives no command, the chain ends without awaiting
        // another reply.
        if (next.isEmpty())
            return Written::Done; // the last steps had nothing to send
        awaited = step;
        lastCommand = next;
        m_link.transport().send(next);
    }
}

// Channel, Frequency and Clear all send the frequency field. Record's field depends on the family:
// Record for family 1, AuxFlag for any other.
int ChannelWriter::fieldOf(Step step) const
{
    switch (step) {
    case Step::StepSize:
        return Field::Step;
    case Step::Channel:
    case Step::Frequency:
    case Step::Clear:
        return Frequency;
    case Step::Lockout:
        return Lockout;
    case Step::Attenuator:
        return Attenuator;
    case Step::Record:
        return m_link.data().settings.family() == 1 ? Record : AuxFlag;
    case Step::Delay:
        return DelayTime;
    case Step::Beep:
        return Beep;
    case Step::Tag:
        return Tag;
    case Step::Mode:
        return Mode;
    case Step::PlDpl:
        return PlDpl;
    }
    // Reached only for a value outside the enum.
    return Frequency;
}

QString ChannelWriter::fieldText(int n, Step step) const
{
    return m_link.data().image.at(bankOfAbsolute(n), channelOfAbsolute(n), fieldOf(step));
}

QString ChannelWriter::commandOf(Step step, int n, const QString &pm) const
{
    const QString v = fieldText(n, step);
    switch (step) {
    case Step::StepSize:
        return cmd::stepCommand(v);
    case Step::Frequency:
        // The Frequency step sends the same PM text as the channel's first step.
        return pm;
    case Step::Lockout:
        return cmd::lockoutCommand(v);
    case Step::Attenuator:
        return cmd::attenuatorCommand(v);
    case Step::Record:
        return cmd::recordCommand(v);
    case Step::Delay:
        return cmd::delayCommand(v);
    case Step::Beep:
        return cmd::beepCommand(n, v);
    case Step::Tag:
        return cmd::tagCommand(n, v);
    case Step::Mode:
        return cmd::modeCommand(v);
    case Step::PlDpl:
        return cmd::plDplCommand(v);
    // Channel and Clear get no command here; send builds their PM, and the write loop never
    // reaches them.
    case Step::Channel:
    case Step::Clear:
        break;
    }
    return QString();
}

} // namespace korvel
