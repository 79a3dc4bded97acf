#pragma once
// Multi-level undo and redo over the whole memory image. Each step keeps the image as it was
// before one user command, under the command's name ("Sort Ascending", "Paste", ...).
//
// Snapshots are cheap: the image is kept in blocks (one per bank and channel field, one per
// bank of comments, one per bank of trunk IDs, one for the bank-level tables), each an
// implicitly shared list of implicitly shared strings. A block that did not change since the
// previous snapshot is not copied at all: the new snapshot shares the older one's list. A step
// that retypes one tag thus costs one list of 112 string references, not the whole image.

#include "memoryimage.h"

#include <QList>
#include <QString>
#include <QSet>
#include <QStringList>

namespace korvel {

class ImageSnapshot
{
public:
    ImageSnapshot() = default;
    // Takes the image; blocks equal to those of previous are shared with it.
    static ImageSnapshot take(const MemoryImage &image, const ImageSnapshot *previous = nullptr);
    void restoreInto(MemoryImage &image) const;
    bool isNull() const { return m_blocks.isEmpty(); }
    // True when the image holds exactly what the snapshot holds.
    bool matches(const MemoryImage &image) const;
    // Bytes of the blocks' lists and string data; blocks and strings shared with the snapshots
    // in `seen` (the list data pointers already counted) are left out. For the benchmark.
    qsizetype memoryUse(QSet<const void *> &seen) const;

private:
    QList<QStringList> m_blocks;
};

class UndoHistory
{
public:
    static constexpr int DefaultLimit = 100;

    // Forgets every step; the image becomes the state the next change is measured from.
    // Called whenever another document replaces the image (New, Open, a failed open).
    void reset(const MemoryImage &image);
    // When the image differs from the state of the last settle (or reset), the old state
    // becomes an undo step called name and the redo steps are dropped. Returns true then.
    bool settle(const MemoryImage &image, const QString &name);
    // Takes the image as the state to measure from without a step (after a change that is no
    // user's edit, such as the grid's first commit of a bank). Settle first.
    void rebase(const MemoryImage &image);
    // Undo and redo swap the image with the nearest step; false when there is none. Settle
    // before calling them, else the changes since the last settle are lost.
    bool undo(MemoryImage &image);
    bool redo(MemoryImage &image);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    QString undoName() const { return m_undo.isEmpty() ? QString() : m_undo.last().name; }
    QString redoName() const { return m_redo.isEmpty() ? QString() : m_redo.last().name; }
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    void setLimit(int steps) { m_limit = qMax(1, steps); }
    int limit() const { return m_limit; }
    // Memory of every kept state, each shared block counted once.
    qsizetype memoryUse() const;

private:
    struct Step
    {
        QString name;
        ImageSnapshot state;
    };
    QList<Step> m_undo;
    QList<Step> m_redo;
    ImageSnapshot m_base; // the image as of the last settle, undo or redo
    int m_limit = DefaultLimit;
};

} // namespace korvel
