#pragma once
// Copy, move and swap of single channels and of whole banks on the memory image, and the
// list texts the copy/move/swap dialog shows for them.

#include <QStringList>

namespace korvel {

class MemoryImage;

enum class TransferOp { Copy = 0, Move = 1, Swap = 2 };

namespace CopyMoveSwap {

// Channel lists. Current-bank scope: entry k is channel k + 1 of the bank. All-banks scope:
// entry k is bank k div 100 (0..10, the dummy bank last), channel k mod 100 + 1.
QStringList channelEntries(const MemoryImage &image, int bank);
QStringList allChannelEntries(const MemoryImage &image);
// Bank list: entry k is bank k (0..9, then the dummy bank).
QStringList bankEntries(const MemoryImage &image);

// Fields 1..12 of channel (targetBank, targetChannel) from (sourceBank, sourceChannel).
// Field 0 and comments are never touched. Same source and target changes nothing.
void applyChannel(MemoryImage &image, TransferOp op, int sourceBank, int sourceChannel,
                  int targetBank, int targetChannel);

enum BankData : int { Frequencies = 1, TrunkIds = 2, TrunkSettings = 4 };

// Whole-bank operation for the ticked data kinds (a BankData mask), in the order
// frequencies, trunk IDs, trunk settings. The dummy bank (10) has channels only: its trunk
// IDs and trunk settings do not exist, so those kinds are skipped when it takes part.
// Comments always stay with their bank.
void applyBank(MemoryImage &image, TransferOp op, int sourceBank, int targetBank, int data,
               bool includeTag);

} // namespace CopyMoveSwap

} // namespace korvel
