#pragma once
// What the main window offers to dialogs of other folders: commit the grid, redraw, take an
// undo snapshot, mark modified, progress and captions. Dialogs receive it by reference and
// never see the window class.

#include "memoryimage.h"
#include "values.h"

#include <QString>
#include <functional>

namespace korvel {

struct GridSelection
{
    int anchorRow = 1;   // cursor row, 1..100
    int endRow = 1;      // other end of the selection
    int anchorColumn = 1; // data columns 1..10 (or 11)
    int endColumn = 1;
    int topRow() const { return anchorRow < endRow ? anchorRow : endRow; }
    int bottomRow() const { return anchorRow < endRow ? endRow : anchorRow; }
    int leftColumn() const { return anchorColumn < endColumn ? anchorColumn : endColumn; }
    int rightColumn() const { return anchorColumn < endColumn ? endColumn : anchorColumn; }
    int rowCount() const { return bottomRow() - topRow() + 1; }
};

class EditorServices
{
public:
    virtual ~EditorServices() = default;
    virtual void commitGrid() = 0;
    virtual void redrawBank() = 0;
    // Commits the grid and copies the current bank into the undo snapshot.
    virtual void saveUndo() = 0;
    // As saveUndo, for a window of its own whose change is one user command: the change until
    // the next command becomes one undo step called name ("Import Into Bank").
    virtual void beginStep(const QString &name)
    {
        Q_UNUSED(name);
        saveUndo();
    }
    // Marks the document modified (only while the current bank is 0..9).
    virtual void markModified() = 0;
    virtual int currentBank() const = 0;
    virtual void setCurrentBank(int bank) = 0;
    virtual GridSelection selection() const = 0;
    virtual void setSelection(const GridSelection &selection) = 0;
    // 0..100 shows the status bar's progress bar; a negative value hides it.
    virtual void setProgress(int percent) = 0;
    // Re-captions the bank tabs and the View menu after bank tags changed.
    virtual void refreshBankCaptions() = 0;
    // Re-captions the scanner menu after the model flags changed.
    virtual void refreshModelCaption() = 0;
    // Puts the frequency text of channel 1 of the current bank, as the grid shows it, into
    // the editor strip's text box (the last step after reading the scanner). Services without
    // a text box ignore it.
    virtual void showFirstFrequencyInTextBox() {}
    // Writes a frequency into a channel of the image as typing it into the table would: the
    // entry rules' canonical text and the band plan's mode and step. Services without a table
    // store the canonical text alone.
    virtual void enterFrequency(MemoryImage &image, int bank, int channel, const QString &value)
    {
        image.at(bank, channel, Frequency) = formatFrequency(value, false);
    }
};

} // namespace korvel
