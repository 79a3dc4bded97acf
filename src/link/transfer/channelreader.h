#pragma once
// Reading one channel from the scanner into a memory image: "MA", then "RM", "DL", "BA C",
// "ST", "TA C", "CS", each sent one communication delay after the previous reply (none on the
// fast link); an empty channel goes from "MA" straight to "CS". Every reply must answer its
// own request (marker and channel); a reply whose value cannot be read leaves its field as it
// was and is named in the report. A missing reply starts the channel again from "MA" (up to
// the tenth time-out in a row).
//
// A read writes every exchange to the read log (rxdat.txt) while it is open; verify reads its
// channels back during a send, when it is not.
//
//   TransferLink link(transport, data, ui);
//   ChannelReader reader(link);
//   if (reader.read(12, data.image) != Exchange::Ok) ...;   // time-out, line time-out or STOP

#include "transferlink.h"

namespace korvel {

class MemoryImage;

class ChannelReader
{
public:
    // The steps of reading one channel, in their order.
    enum class Step { ChannelLine, Mode, Delay, Beep, StepSize, Tag, PlDpl };
    // The number a step's reply is shown with in the diagnostic box and written with into the
    // read log: 1 for the channel line .. 7 for PL/DPL.
    static int replyState(Step step);

    explicit ChannelReader(TransferLink &link);

    // Reads channel n (1..1000) into image.
    Exchange read(int n, MemoryImage &image);

private:
    // Takes the reply of a step into image: false when its value cannot be read. next is the
    // step that follows.
    bool take(Step step, const QByteArray &reply, int n, MemoryImage &image, Step &next) const;
    void select(int n);

    TransferLink &m_link;
};

} // namespace korvel
