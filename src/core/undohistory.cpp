/*
 * Keeps undo and redo history of a MemoryImage as snapshots split into a fixed sequence of blocks,
 * each a QStringList of the image's values. forEachValue decides which values each block holds and
 * in what order, and blockOf, blockMatches and restoreInto all walk that same order, so they must
 * stay in step. UndoHistory holds a base snapshot of the last settled state plus undo and redo
 * lists. settle compares the image with the base and pushes the base as a step when they differ;
 * undo and redo swap the current image with the nearest step.
 */
#include "undohistory.h"

#include <QSet>

namespace korvel {

namespace {

// Block layout: one block per bank and channel field (fields 0..12 of channels 0..111, then
// the comments as a fourteenth), then the trunk ID entries of banks 0..9, then the bank-level
// tables.
constexpr int BlocksPerBank = FieldCount + 1;
constexpr int ChannelBlocks = BankSlots * BlocksPerBank;
constexpr int IdBlocks = 10;
// The single extra block holds every bank-level table and then the integer tables, so BlockCount -
// 1 identifies that block throughout.
constexpr int BlockCount = ChannelBlocks + IdBlocks + 1;

QString number(int v)
{
    return QString::number(v);
}

// Calls visit(QString&) over the values of one block in a fixed order. Works for both a
// const and a non-const image through the template.
template <typename Image, typename Visit>
void forEachValue(Image &image, int block, Visit &&visit)
{
    // Block b below ChannelBlocks holds bank b / BlocksPerBank and field b % BlocksPerBank; block
    // 2 * BlocksPerBank + 3 is field 3 of bank 2, and a remainder equal to FieldCount selects that
    // bank's comments.
    if (block < ChannelBlocks) {
        const int bank = block / BlocksPerBank;
        const int field = block % BlocksPerBank;
        for (int c = 0; c < ChannelSlots; ++c)
            visit(field < FieldCount ? image.channels[field][c][bank] : image.comments[c][bank]);
        return;
    }
    if (block < ChannelBlocks + IdBlocks) {
        for (auto &entry : image.idEntries[block - ChannelBlocks])
            for (auto &v : entry)
                visit(v);
        return;
    }
    // This sequence is the stored order. The other functions read values by position only, so
    // reordering or adding a table shifts every later value of this block.
    for (auto &v : image.bankTags)
        visit(v);
    for (auto &v : image.fipsCodes)
        visit(v);
    for (auto &v : image.trunkType)
        visit(v);
    for (auto &bank : image.trunkSystemSettings)
        for (auto &v : bank)
            visit(v);
    for (auto &bank : image.trunkBankSettings)
        for (auto &row : bank)
            for (auto &v : row)
                visit(v);
    for (auto &bank : image.idListTags)
        for (auto &v : bank)
            visit(v);
    for (auto &n : image.searchData)
        for (auto &v : n)
            visit(v);
}

// The integer tables travel as text in the last block, after its strings.
QStringList numbersOf(const MemoryImage &image)
{
    QStringList out;
    for (int v : image.priorityChannels)
        out << number(v);
    for (int v : image.scanBankActive)
        out << number(v);
    for (int v : image.searchBankActive)
        out << number(v);
    return out;
}

QStringList blockOf(const MemoryImage &image, int block)
{
    QStringList out;
    forEachValue(image, block, [&out](const QString &v) { out << v; });
    if (block == BlockCount - 1)
        out << numbersOf(image);
    return out;
}

bool blockMatches(const MemoryImage &image, int block, const QStringList &stored)
{
    qsizetype i = 0;
    bool same = true;
    // Walks the image against the stored list without building a copy; after the first mismatch it
    // keeps counting but stops comparing.
    forEachValue(image, block, [&](const QString &v) {
        if (same && (i >= stored.size() || stored.at(i) != v))
            same = false;
        ++i;
    });
    // The integer tables are compared only when the strings already matched, and a mismatch among
    // them returns at once.
    if (same && block == BlockCount - 1) {
        const QStringList n = numbersOf(image);
        for (const QString &v : n) {
            if (i >= stored.size() || stored.at(i) != v)
                return false;
            ++i;
        }
    }
    // The count check catches a stored list that is longer than the image's values.
    return same && i == stored.size();
}

} // namespace

ImageSnapshot ImageSnapshot::take(const MemoryImage &image, const ImageSnapshot *previous)
{
    ImageSnapshot s;
    s.m_blocks.reserve(BlockCount);
    for (int b = 0; b < BlockCount; ++b) {
        // A block is shared only when previous has the full block count and its list equals the
        // image's values, so the new snapshot reuses the same implicitly shared list.
        if (previous && previous->m_blocks.size() == BlockCount && blockMatches(image, b, previous->m_blocks[b]))
            s.m_blocks << previous->m_blocks[b];
        else
            s.m_blocks << blockOf(image, b);
    }
    return s;
}

void ImageSnapshot::restoreInto(MemoryImage &image) const
{
    // A null or malformed snapshot leaves the image untouched.
    if (m_blocks.size() != BlockCount)
        return;
    for (int b = 0; b < BlockCount; ++b) {
        const QStringList &stored = m_blocks[b];
        qsizetype i = 0;
        // value returns an empty string past the end, so a short block clears the remaining
        // strings and the integers become 0.
        forEachValue(image, b, [&](QString &v) { v = stored.value(i++); });
        if (b == BlockCount - 1) {
            for (int &v : image.priorityChannels)
                v = stored.value(i++).toInt();
            for (int &v : image.scanBankActive)
                v = stored.value(i++).toInt();
            for (int &v : image.searchBankActive)
                v = stored.value(i++).toInt();
        }
    }
}

bool ImageSnapshot::matches(const MemoryImage &image) const
{
    if (m_blocks.size() != BlockCount)
        return false;
    for (int b = 0; b < BlockCount; ++b)
        if (!blockMatches(image, b, m_blocks[b]))
            return false;
    return true;
}

qsizetype ImageSnapshot::memoryUse(QSet<const void *> &seen) const
{
    // seen holds data addresses of lists and strings. A block already seen is skipped whole, its
    // strings included.
    qsizetype bytes = sizeof(ImageSnapshot) + m_blocks.capacity() * qsizetype(sizeof(QStringList));
    for (const QStringList &block : m_blocks) {
        if (seen.contains(block.constData()))
            continue;
        seen.insert(block.constData());
        bytes += block.capacity() * qsizetype(sizeof(QString));
        for (const QString &v : block) {
            if (v.isEmpty() || seen.contains(v.constData()))
                continue;
            seen.insert(v.constData());
            // Counts the capacity plus one character for the terminating null; empty strings add
            // nothing.
            bytes += (v.capacity() + 1) * qsizetype(sizeof(QChar));
        }
    }
    return bytes;
}

void UndoHistory::reset(const MemoryImage &image)
{
    m_undo.clear();
    m_redo.clear();
    // The next settle measures against this state, so the loaded document itself never becomes a
    // step.
    m_base = ImageSnapshot::take(image);
}

bool UndoHistory::settle(const MemoryImage &image, const QString &name)
{
    // With no base yet, the first settle only records the image.
    if (m_base.isNull()) {
        m_base = ImageSnapshot::take(image);
        return false;
    }
    if (m_base.matches(image))
        return false;
    m_undo.append({name, m_base});
    // Drops the oldest steps once the limit is passed; setLimit keeps the limit at least 1.
    while (m_undo.size() > m_limit)
        m_undo.removeFirst();
    m_redo.clear();
    // The new base shares unchanged blocks with the old one, which now also sits in the last undo
    // step.
    m_base = ImageSnapshot::take(image, &m_base);
    return true;
}

void UndoHistory::rebase(const MemoryImage &image)
{
    // Unlike settle, no step is recorded and the redo list is kept.
    m_base = ImageSnapshot::take(image, m_base.isNull() ? nullptr : &m_base);
}

bool UndoHistory::undo(MemoryImage &image)
{
    if (m_undo.isEmpty())
        return false;
    Step step = m_undo.takeLast();
    // The current image is captured before the restore overwrites it; when it still equals the
    // base, the base itself is pushed, sharing every block.
    m_redo.append({step.name, m_base.matches(image) ? m_base : ImageSnapshot::take(image, &m_base)});
    step.state.restoreInto(image);
    m_base = step.state;
    return true;
}

bool UndoHistory::redo(MemoryImage &image)
{
    if (m_redo.isEmpty())
        return false;
    Step step = m_redo.takeLast();
    // Mirror of undo: the current state goes to the undo list under the step's name, so redo and
    // undo can alternate.
    m_undo.append({step.name, m_base.matches(image) ? m_base : ImageSnapshot::take(image, &m_base)});
    step.state.restoreInto(image);
    m_base = step.state;
    return true;
}

qsizetype UndoHistory::memoryUse() const
{
    // One seen set spans the base and both lists, so a block shared by several snapshots is
    // counted once.
    QSet<const void *> seen;
    qsizetype bytes = m_base.memoryUse(seen);
    for (const Step &s : m_undo)
        bytes += s.state.memoryUse(seen);
    for (const Step &s : m_redo)
        bytes += s.state.memoryUse(seen);
    return bytes;
}

} // namespace korvel
