#pragma once
// The small data files of the program folder: names.dat (bank tags), TTYPE.dat (trunk types),
// defdata.ini (default data per channel), bandplan.dat (custom band plan) and lastfile.ini.
// Reading never fails loudly: a missing or short file leaves the remaining values as they are.

#include <QString>

namespace korvel {

struct AppPaths;
struct Settings;
class MemoryImage;

// names.dat: tags of banks 0..10, one per line; on reading every "," becomes ";".
bool readNamesDat(MemoryImage &image, const AppPaths &paths);
bool writeNamesDat(const MemoryImage &image, const AppPaths &paths);

// TTYPE.dat (also found as ttype.dat): trunk types of banks 0..9 as quoted-list items, one
// per line; a negative number reads as "0".
bool readTrunkTypes(MemoryImage &image, const AppPaths &paths);
bool writeTrunkTypes(const MemoryImage &image, const AppPaths &paths);

// defdata.ini: 11 enabled flags (anything but 0 or 1 reads as 0), then 11 default values.
void readDefData(Settings &settings, const AppPaths &paths);
bool writeDefData(const Settings &settings, const AppPaths &paths);

// bandplan.dat: up to 50 lines; a line holding "FR", "MD" and "ST" fills entry i (its line
// index) of bank 12: frequency, mode code, step code. Returns false when the file is missing.
bool readBandplanDat(MemoryImage &image, const AppPaths &paths);

// SEARCH.TXT: the preset search ranges the range editor and the control panel offer. The
// program folder starts with a default file; one that exists (also as search.txt) is the
// user's and is never replaced. Returns true when the default was written.
bool installDefaultSearchPresets(const AppPaths &paths);
QByteArray defaultSearchPresetsText();

// lastfile.ini: the path of the current MEM file. It is written as a quoted item so that a
// path holding a comma survives; reading takes the first item of the file.
QString readLastFile(const AppPaths &paths);
bool writeLastFile(const AppPaths &paths, const QString &memPath);

} // namespace korvel
