#pragma once
// MEM files: the program's document ("KORVEL MEM V1.02"), and the read-only Talmex files.
// Files are Latin-1 text with CR LF line ends.

#include <QString>
#include <functional>

namespace korvel {

class MemoryImage;
class Session;
struct Settings;

struct MemWriteResult
{
    bool ok = false;
    QString path;   // the path actually written (".mem" alone becomes "bc250.mem")
    QString error;  // reason when !ok
};

// Writes the whole image (banks 0..9, tags, search ranges, IDs, trunk, search data, active
// banks, FIPS, priority channels). The file is replaced only when completely written.
// savenames = 0 writes every bank tag as "None". Does not touch any modified flag.
// The format has no escape for the double quote: a value holding one is written with a single
// quote in its place, and CR or LF in a value become spaces, so the file always reads back.
// A path of exactly four characters starting with "." (".mem") is written as "bc250" + path.
MemWriteResult writeMemFile(const MemoryImage &image, const Settings &settings, const QString &path);

struct MemReadResult
{
    enum Status { Ok, Incompatible, Invalid, NotTalmex };
    Status status = Ok;
    QString message;  // the exact message to show when status != Ok ("" for Ok)
    bool fileMissing = false;
};

// Replaces the image with the file's content (V1.00, V1.01, V1.02). On Incompatible the image
// is unchanged; on Invalid what was read so far stays. Progress (0..100, -1 = hide) is
// reported through the callback when given. Does not change the document state; callers do.
MemReadResult readMemFile(MemoryImage &image, const QString &path,
                          const std::function<void(int)> &progress = {});

// Talmex files (V1.00 .. V1.07, 10 banks of 50 channels). currentBank is the bank the
// program shows (the reader clears it once more, as Talmex loading always did). On NotTalmex
// and Incompatible the image is unchanged; on Invalid what was read so far stays.
MemReadResult readTalmexFile(MemoryImage &image, const QString &path, int currentBank);

} // namespace korvel
