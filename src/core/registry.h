#pragma once
// The user's stores, kept as ini files under the user-config folder (one file per store):
// the "registry" key Software\Vandrel\KORVELP\settings with the folder values, and the
// per-user application store "VandrelKorvel" whose section "model" holds the model flags.

#include "values.h"

#include <QString>

namespace korvel {

struct AppPaths;

QString registryStoreFile(const AppPaths &paths); // <userConfig>/Vandrel-KORVELP.ini
QString userStoreFile(const AppPaths &paths);     // <userConfig>/VandrelKorvel.ini
constexpr const char *RegistryGroup = "settings";
constexpr const char *ModelGroup = "model";

// Registry text convention: a value is stored as the text followed by the letter "x"; reading
// returns the stored text up to a NUL and drops its last character. A missing value yields the
// default text cut the same way ("unknownx" gives "unknown").
// Numeric texts are stored with the "x" too, so that they read back unchanged.
QString readRegistryText(const AppPaths &paths, const QString &name, const QString &defaultText);
void writeRegistryText(const AppPaths &paths, const QString &name, const QString &text);

// Model flags: each read as an integer (defaults bc785d 0, x96 0, ubc33 1) and kept to 0..1;
// ubc33 = 1 forces bc785d = 0 and x96 = 1.
ModelFlags readModelFlags(const AppPaths &paths);
void writeModelFlags(const AppPaths &paths, const ModelFlags &flags);

// The fast transfer option: section "link", key "fastTransfer" of the per-user store, 0 or 1
// (default 0).
int readFastTransfer(const AppPaths &paths);
void writeFastTransfer(const AppPaths &paths, int on);

// A path stored for Windows ("C:\", "c:\log.csv") names a place under the user's home folder
// on this system: the drive root is the home folder, the rest is kept below it with "/"
// separators. Other texts are returned unchanged.
QString localPath(const QString &storedPath);

} // namespace korvel
