#pragma once
// Sending one channel to the scanner: "PM", then "ST", "PM", "LO", "AT", "AR", "DL", "BA",
// "TA C", "RM", "CS", each sent one communication delay after the previous reply (none on the
// fast link). The first channel sent of a bank is selected with "MA" first, after the bank's
// trunk type when the scanner's differs. An empty channel is cleared with its "PM" alone. A
// missing reply sends the channel again from its start (up to the tenth time-out in a row).
//
// The replies are inspected: "ERR" to a "PM" ends the channel there (its field writes would
// land on whatever channel the scanner has selected), "ERR" to a field write names the field
// and the chain goes on. A field whose text gives no command is named and skipped at once.
// A frequency that does not give eight digits is not sent at all: "00000000" would clear the
// scanner's channel. Everything goes to the send log (txlog.txt).
//
//   TransferLink link(transport, data, ui);
//   ChannelWriter writer(link, bankHasTrunk);
//   if (writer.send(101, true) != Exchange::Ok) ...;   // time-out, line time-out or STOP

#include "transferlink.h"

#include <array>

namespace korvel {

class ChannelWriter
{
public:
    // The steps of sending one channel, in their order: the channel's first "PM" (frequency
    // and trunk flag), the step size, the "PM" again, then one write per field. Clear is the
    // only step of an empty channel: its clearing "PM".
    enum class Step {
        Channel,
        StepSize,
        Frequency,
        Lockout,
        Attenuator,
        Record,
        Delay,
        Beep,
        Tag,
        Mode,
        PlDpl,
        Clear
    };
    // The number a step's reply is shown with in the diagnostic box and written with into the
    // send log: 20 for the first "PM" .. 30 for PL/DPL; the clearing "PM" is the channel's last
    // step, 30 too.
    static int replyState(Step step);

    // bankHasTrunk: the banks that hold a trunked channel (their trunk type may need sending).
    ChannelWriter(TransferLink &link, const std::array<bool, 10> &bankHasTrunk);

    // Sends channel n (1..1000); firstOfBank selects it first. Ok also when the channel failed
    // (the report names why).
    Exchange send(int n, bool firstOfBank);

private:
    // How the steps after the first "PM" ended: all sent, the "PM" refused (the channel ends
    // there, named in the report), sent again from the start after a time-out, or ended by a
    // time-out, a line time-out or STOP (failure says which).
    enum class Written { Done, Refused, Again, Failed };
    // Awaits the reply to first (its "PM" is sent) and sends the steps after it; the fields that
    // could not be sent or were refused are collected in problems.
    Written writeSteps(int n, const QString &pm, Step first, QStringList &problems, Exchange &failure);
    // False on STOP.
    bool selectFirstOfBank(int n);
    // The field a write step sends, and its command (empty when the field's text gives none).
    int fieldOf(Step step) const;
    QString commandOf(Step step, int n, const QString &pm) const;
    QString fieldText(int n, Step step) const;

    TransferLink &m_link;
    const std::array<bool, 10> &m_bankHasTrunk;
};

} // namespace korvel
