#pragma once
// Per-test program folder and user-config folder, and a Session wired to scripted prompts.

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"

#include <QTemporaryDir>
#include <memory>

namespace korvel::test {

class TestEnv
{
public:
    TestEnv();
    QTemporaryDir homeDir;
    QTemporaryDir configDir;
    ScriptedPrompter prompter;
    ScriptedFileChooser files;
    Session session;

    QString home(const QString &name) const { return session.paths.file(name); }
    // Writes a Latin-1 text file into the program folder (lines joined with CR LF).
    void writeHomeFile(const QString &name, const QStringList &lines) const;
    QString readHomeFile(const QString &name) const;
};

// Path of a file under ../shared/fixtures, or an empty string when the folder is absent.
QString fixturePath(const QString &relative);

} // namespace korvel::test
