#pragma once
// Table operations of the Edit and Options menus: clearing, inserting and removing lines,
// filling, shifting channels, sorting, duplicates, tag justification, lock-out clearing and
// the band-plan checks. They work on the memory image of the session; the caller commits
// the grid before and redraws afterwards. Questions go through the session's prompter.

#include "core/editorservices.h"

#include <QStringList>

#include <QString>
#include <functional>

namespace korvel {

class Session;

class TableOps
{
public:
    struct Hooks
    {
        // Called once, right before the first change to the image (the undo snapshot).
        std::function<void()> beforeChange;
        // 0..100 while a long operation runs, -1 when it ends.
        std::function<void(int)> progress;
    };

    enum class DuplicateScope { CurrentBank, AllBanks, IncludingSubtone };

    explicit TableOps(Session &session, Hooks hooks = {});

    // Data field shown in grid column 1..10 (BC250D family) or 1..11 (BC785D family);
    // -1 outside the table.
    static int fieldForColumn(int column, int family);
    // Number of leading spaces that centre a tag of that length in 16 characters.
    // Half values go to the even integer (length 5 gives 6, length 7 gives 4).
    static int centerPadding(int length);

    // Each returns true when the image changed. sel is the grid selection of the bank.
    bool clearLines(int bank, const GridSelection &sel);
    bool insertLines(int bank, const GridSelection &sel);
    bool removeLines(int bank, const GridSelection &sel);
    bool removeEmptyLines(int bank);
    bool deleteCells(int bank, const GridSelection &sel);
    bool clearLockedOut(int bank);
    bool fillDown(int bank, const GridSelection &sel);
    bool fillSeries(int bank, const GridSelection &sel);
    // up = "Shift Channel Up" after the shiftdir swap. Returns the cursor's new row, or 0
    // when nothing moved (a beep was given).
    int shiftChannel(int bank, const GridSelection &sel, bool up);
    bool sortBank(int bank, const GridSelection &sel, bool ascending);
    // Writes dupl.txt in the program folder and shows each pair; returns the pairs found.
    // onFound (when set) is called with the later channel of each pair before it is shown,
    // so the table can show it; none found says so.
    int findDuplicates(int bank, DuplicateScope scope,
                       const std::function<void(int bank, int channel)> &onFound = {});
    bool removeDuplicates(int bank);
    bool centerTags(int bank);
    bool leftJustifyTags(int bank);
    // Table check, followed by the current-bank band-plan check when option1 is 1.
    void checkData(int bank, const GridSelection &sel);
    void bandplanCheckBank(int bank, const GridSelection &sel);
    void bandplanCheckAll();

    // What a check changed between two images, one line per changed value of banks
    // firstBank..lastBank in the table's texts: "Channel 105: Step 12.5 → 5.0". Channels
    // empty before and after are left out.
    static QStringList describeChanges(const MemoryImage &before, const MemoryImage &after, int firstBank,
                                       int lastBank, int family);
    // The lines as one message: at most maxLines, then how many more.
    static QString changeReport(const QString &heading, const QStringList &lines, int maxLines = 30);

private:
    // Replaces the tag of channels 1..100 of the bank by justify(tag); true when any changed.
    bool rewriteTags(int bank, const std::function<QString(const QString &)> &justify);
    bool confirm();                 // "Are you sure?" unless expert
    void changing();
    void progress(int percent);
    bool edacsWarning(int bank);    // false = the user declined
    static void rowRange(const GridSelection &sel, int *first, int *last, bool wholeBankWhenSingle);

    Session &m_session;
    Hooks m_hooks;
    bool m_changed = false;
};

} // namespace korvel
