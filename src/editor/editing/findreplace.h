#pragma once
// Find ("Find Data") with its find-next counter, and the tag replace of "Replace Text Tag:".

#include <QString>

namespace korvel {

class MemoryImage;
class Prompter;

class TagFinder
{
public:
    enum class Field { Frequency, Tag };
    enum class Scope { CurrentBank, AllBanks };

    struct Hit
    {
        bool found = false;
        int channel = 0;   // absolute channel number shown in the result line
        int bank = 0;      // 1..10; 0 when the hit lies in the dummy bank
    };

    // Counter resets: a new text or scope starts over at the first channel (0); a new field
    // or Enter in the text box marks a fresh start (-1).
    void textChanged() { m_position = 0; }
    void scopeChanged() { m_position = 0; }
    void fieldChanged() { m_position = -1; }
    void enterPressed() { m_position = -1; }
    int position() const { return m_position; }

    // Searches on from the last hit. Frequencies match as a case-sensitive substring, tags
    // ignoring case. Past the last channel the counter goes back to 0 and nothing is found.
    Hit findNext(const MemoryImage &image, const QString &text, Field field, Scope scope,
                 int currentBank);

private:
    int m_position = -1;
};

// Replaces the first occurrence of find (case-sensitive) in every tag of the current bank,
// or of banks 0..9 when allBanks; the result is cut to 16 characters. With allBanks each new
// tag is shown through the prompter before it is stored. Returns the tags changed. An empty
// find text changes nothing.
int replaceTags(MemoryImage &image, const QString &find, const QString &replacement, bool allBanks,
                int currentBank, Prompter *prompter);

} // namespace korvel
