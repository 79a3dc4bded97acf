#pragma once
// Reading and sending the ten search banks (A..J). Limits and tags have remote commands; mode
// and step are reachable only through the scanner's search-bank menu, so they are read from
// the display and set by pressing keys.
//
// Wire formats (b = search bank letter A..J, d = the bank's menu digit 1..9, 0 for bank J):
//
//   "LL " + b            -> reply holds "LL" + f8 (lower limit, 8 digits without the point)
//   "LU " + b            -> the same with "LU" (upper limit)
//   "LL" + f8 + " " + b  -> write the lower limit (LL00250000 A); "LU" likewise
//   "TA S " + b + " " + tag -> write the tag
//
//   Search-bank menu (H = the hold key that leaves menus: "KEY07" on the BC250D family,
//   "KEY09" on the BC785D family):
//     H, "KEY09H", "KEY02 " + d, "KEY02 " + item     item 2 step, 3 mode, 4 tag
//   then "LCD" shows the selected option as a line like "[2:6.25KHz       ][*****" (option
//   digit, colon, text padded to 16 characters after the bracket, then "][*****"; the tag on
//   line 3 after "LCD3 ["), or "KEY02 " + option digit selects an option; H leaves the menu.
//   Option lines and digits per model: core/values.h (search step codes).
//
// Every wait is stop-aware: STOP ends a read or send at its next wait, and what was read so far
// stays in the data.

#include "searchranges.h"

#include "core/memoryimage.h"
#include <QVector>
#include "link/transfer/transferjob.h"

namespace korvel {

class LineTransport;
class JobUi;

class SearchTransfer
{
public:
    // Who runs the sequence: the transfer dialog paces the menu keys by the communication
    // delay; the range editor presses "KEY01" first and waits 0.2 s after every key.
    enum class Caller { TransferDialog, RangeEditor };

    SearchTransfer(LineTransport &transport, JobUi &ui, const ModelFlags &flags,
                   Caller caller = Caller::TransferDialog);

    // Reads the ten banks into the rows: a missing marker or display text leaves the value as
    // it was; a display line that did not come is listed in notRead(). Returns false when
    // STOP ended it.
    bool read(SearchRows &rows);
    struct NotRead
    {
        QString item;   // "search bank C"
        QString reason; // "mode not read: no display reply"
    };
    const QVector<NotRead> &notRead() const { return m_notRead; }
    // Sends the rows: limits, tags, the menu settings of banks with a start above 0, the
    // limits again. A step the model lacks is not pressed. Returns false when STOP ended it.
    bool send(const SearchRows &rows);

    // The menu walk of one bank (0..9); item 2 step, 3 mode, 4 tag. menuRead returns the
    // display text (from "LCD1 [", 180 characters); empty when stopped, a null text when no
    // display line came.
    QString menuRead(int bank, int item);
    bool menuSet(int bank, int item, const QString &digit);

    // The transfer dialog's pause after a menu key: the delay of the current speed (delay3 at
    // 4800, delay2 at 9600, delay1 above). The communication delay until set.
    void setKeyPauseMs(int ms) { m_keyPauseMs = ms; }

    // Codes of a display text: the mode or step option line it shows, -1 when none.
    static int modeFromDisplay(const QString &display);
    static int stepFromDisplay(const QString &display, Model model);
    static QString tagFromDisplay(const QString &display, bool *found);
    static QString bankDigit(int bank); // "1".."9", "0" for bank 10

private:
    bool sendLimits(const SearchRows &rows, bool upper, const QString &status);
    QString holdKey() const;

    LineTransport &m_t;
    JobUi &m_ui;
    ModelFlags m_flags;
    Caller m_caller;
    int m_keyPauseMs = -1;
    QVector<NotRead> m_notRead;
};

// The "Search Events" phase of the transfer dialog: reads searchData from the scanner and
// sends it back, with the model the dialog detected.
class SearchDataPhase : public DataPhase
{
public:
    Kind kind() const override { return SearchEvents; }
    bool read(TransferJob &job) override;
    bool send(TransferJob &job) override;
};

} // namespace korvel
