/*
 * TagFinder keeps a position counter between calls. Each findNext advances it one step at a time
 * and stops at the first match, so repeated calls walk through the hits in order. The counter
 * counts channels of one bank in current-bank scope, or absolute channels 1..ScannerBanks *
 * ChannelsPerBank in all-banks scope. The reset methods in the class set it to 0 or -1 before a
 * new search. replaceTags keeps no state: it edits the tags of one bank, or of every scanner bank,
 * in place.
 */
#include "findreplace.h"

#include "core/memoryimage.h"
#include "core/prompter.h"

namespace korvel {

TagFinder::Hit TagFinder::findNext(const MemoryImage &image, const QString &text, Field field,
                                   Scope scope, int currentBank)
{
    Hit hit;
    // An empty search text finds nothing and leaves the counter where it was.
    if (text.isEmpty())
        return hit;
    const int last = scope == Scope::CurrentBank ? ChannelsPerBank : ScannerBanks * ChannelsPerBank;
    // An out-of-range current bank is searched as bank 0.
    const int bankOfCurrent = currentBank < 0 || currentBank > DummyBank ? 0 : currentBank;
    for (;;) {
        ++m_position;
        if (m_position > last) {
            // Resetting to 0 lets the next call start over at channel 1 after a not-found result.
            m_position = 0;
            return hit;
        }
        if (m_position < 1)
            continue;
        int bank, channel;
        if (scope == Scope::CurrentBank) {
            bank = bankOfCurrent;
            channel = m_position;
        } else {
            bank = bankOfAbsolute(m_position);
            channel = channelOfAbsolute(m_position);
        }
        // Frequencies match case-sensitively, while tags ignore case.
        const bool match = field == Field::Frequency
                               ? image.channels[korvel::Frequency][channel][bank].contains(text)
                               : image.channels[korvel::Tag][channel][bank].contains(text, Qt::CaseInsensitive);
        if (match) {
            hit.found = true;
            hit.channel = absoluteChannel(bank, channel);
            // Banks are reported 1-based; the dummy bank is reported as 0.
            hit.bank = bank < DummyBank ? bank + 1 : 0;
            return hit;
        }
    }
}

int replaceTags(MemoryImage &image, const QString &find, const QString &replacement, bool allBanks,
                int currentBank, Prompter *prompter)
{
    if (find.isEmpty())
        return 0;
    int firstBank = currentBank, lastBank = currentBank;
    if (allBanks) {
        firstBank = 0;
        lastBank = ScannerBanks - 1;
    }
    // A current bank outside 0..DummyBank changes nothing.
    if (firstBank < 0 || lastBank > DummyBank)
        return 0;
    int changed = 0;
    for (int b = firstBank; b <= lastBank; ++b) {
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            QString &tag = image.channels[Tag][c][b];
            // Empty tags are skipped outright; only the first occurrence is used.
            const int i = tag.isEmpty() ? -1 : int(tag.indexOf(find));
            if (i < 0)
                continue;
            // Tag "FIRE FIRE" with find "FIRE" and replacement "EMS" becomes "EMS FIRE".
            QString result = tag.left(i) + replacement + tag.mid(i + find.size());
            if (allBanks && prompter)
                prompter->message(result);
            tag = result.left(16);
            ++changed;
        }
    }
    return changed;
}

} // namespace korvel
