#pragma once
// Small fixtures shared by the core tests: a filled memory image, a file-size limit that makes
// writes fail even for root, and file helpers.

#include "core/editorservices.h"
#include "core/memoryimage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvel::test {

// An image with data in every table a MEM file carries, plus dummy-bank and search-range
// data that a file must not bring back. Values differ per bank so misplaced data shows.
MemoryImage filledImage();

// While alive, files of the process cannot grow beyond the given size (writes fail with EFBIG
// instead of raising SIGXFSZ).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();

private:
    long long m_oldSoft = 0;
    long long m_oldHard = 0;
};

// EditorServices without a window: counts what the commands ask for.
class FakeServices : public EditorServices
{
public:
    void commitGrid() override { ++commits; }
    void redrawBank() override { ++redraws; }
    void saveUndo() override
    {
        ++undoSnapshots;
        ++commits;
    }
    void markModified() override { ++modifiedMarks; }
    int currentBank() const override { return bank; }
    void setCurrentBank(int b) override { bank = b; }
    GridSelection selection() const override { return sel; }
    void setSelection(const GridSelection &s) override { sel = s; }
    void setProgress(int p) override { progress.push_back(p); }
    void refreshBankCaptions() override { ++captionRefreshes; }
    void refreshModelCaption() override {}

    int commits = 0, redraws = 0, undoSnapshots = 0, modifiedMarks = 0, captionRefreshes = 0;
    int bank = 0;
    GridSelection sel;
    std::vector<int> progress;
};

QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
QStringList fileLines(const QString &path); // split at CR LF

} // namespace korvel::test
