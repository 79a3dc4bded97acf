#pragma once
// Decoding of the control panel's poll replies into a PanelState. Replies are read the way
// the scanner writes them: a marker text found by a substring search and characters at
// fixed places after it (character positions in the comments are 1-based).
//
//   LCD  "LCD1 [" + 16 text + "][" + 16 attributes + "] LCD2 [ ... ] LCD3 ... LCD4 ..."
//        (167 characters from "LCD1"); attributes "#" blink, sixteen "*" = inverse line
//   ST   "ST " + step + "K"            -> step, e.g. "12.5"
//   SG   "SG" + three digits           -> signal 0..255
//   SQ   "+" somewhere = squelch open  -> busy (with the talk-group rule)
//   MD   "MD" + two digits             -> modeCode; "NG" or "MD22" = menu
//   RM   "RM WFM" | "RM FM" | "RM AM" | "RM NFM"
//   AT   "ATN" | "ATF"
//   IS, SB, CB  two characters + the letters A..J of the active lists / banks
//   TB   "TB " + bank letter           -> trunk bank number (only while an ID is shown)

#include "panelstate.h"

#include <QByteArray>

namespace korvel {

class MemoryImage;

// Which reply the poller awaits (the poll step after its command was sent).
enum PollReply : int {
    ReplyTb = 0,
    ReplyLcd = 1,
    ReplySt = 2,
    ReplySg = 3,
    ReplySq = 4,
    ReplyMd = 5,
    ReplyRm = 6,
    ReplyAt = 7,
    ReplyIs = 8,
    ReplySb = 9,
    ReplySq2 = 10,
    ReplySq3 = 11,
    ReplyCb = 12,
};

// A reply buffer is complete when it ends with CR; the display reply also needs "LCD4".
bool replyComplete(int pollStep, const QByteArray &buffer);

// The display reply: the four lines and every field they carry. Returns whether the
// scanner is scanning or searching (the fast poll condition).
bool decodeDisplay(const QByteArray &buffer, PanelState &state);
// The other replies, by poll step. MD also updates the status text and hitKind.
void decodeReply(int pollStep, const QByteArray &buffer, PanelState &state);

// The status line after an MD reply; `previous` stays when the mode has no text for the
// current subtone kind.
QString panelStatusText(const PanelState &state, const QString &previous);
QString panelHitKind(const QString &modeCode, bool idValid);

// The tag of a talk-group ID in bank (1..10)'s ID list, by the bank's trunk type: Motorola
// types compare the zero-padded ID, EDACS and LTR the plain text; the last match wins.
QString lookupIdTag(const MemoryImage &image, int bank, const QString &id);

} // namespace korvel
