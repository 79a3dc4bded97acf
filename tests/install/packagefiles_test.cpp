// The files a desktop installation holds besides the programs: the desktop entry and the
// metainfo pass the desktop's own validators, the installation tree holds every file the
// package ships, the man pages render every option, and the completion completes.

#include "installfixtures.h"
#include "testpaths.h"
#include "korvel/version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvel::test;

namespace {

// Icon sizes in pixels. shippedFiles expects one PNG per size under hicolor/NxN, and the install
// test checks that each PNG is exactly that size, so adding a size here also needs a matching
// icon.
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Resolves a path in the build tree, unlike sourceFile, which resolves into the source tree. The
// generated metainfo and the uncompressed man pages are read from here.
QString builtFile(const QString &relative)
{
    return QStringLiteral(KORVEL_BIN_DIR "/") + relative;
}

// The metainfo is read from the build tree, where it is generated. The metainfo test also checks
// that no '@' survived generation.
QString metainfoFile()
{
    return builtFile(QStringLiteral("share/metainfo/org.vandrel.korvel.metainfo.xml"));
}

// The long options a program's --help names (for korvel-cli also those of the commands).
QStringList helpOptions(const QString &program)
{
    // A failing --help is recorded as a test failure through EXPECT, but the function still
    // returns whatever options the output held, so the calling test carries on.
    const ProgramRun r = runProgram(builtProgram(program), {QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    QStringList options;
    // Takes a double dash, then a lowercase letter, then lowercase letters, digits or dashes. For
    // example, "--port DEV" yields "--port", while a bare "--" or "--X" yields nothing.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("--[a-z][a-z0-9-]*")).globalMatch(r.out);
    while (it.hasNext()) {
        const QString o = it.next().captured();
        // Drops duplicates but keeps the order in which options were first seen, so each option is
        // looked for in the man page only once.
        if (!options.contains(o))
            options << o;
    }
    return options;
}

// Every file under root, as paths relative to it.
QSet<QString> filesUnder(const QString &root)
{
    QSet<QString> files;
    // Hidden files are included so that a stray dotfile under DESTDIR still meets the
    // usr/bin-or-usr/share check. Only files are listed, so empty directories are never checked.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // For example, root + "/usr/bin/korvel" becomes "usr/bin/korvel", the form the install test
    // builds as "usr/" + a shippedFiles entry.
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

// The files the package must hold, below its prefix.
QStringList shippedFiles()
{
    // Paths are relative to the prefix. The install test prepends "usr/" and the Debian test
    // prepends " ./usr/".
    QStringList files{
        QStringLiteral("bin/korvel"),
        QStringLiteral("bin/korvel-cli"),
        QStringLiteral("bin/korvel-scanner-sim"),
        QStringLiteral("share/korvel/help/index.html"),
        QStringLiteral("share/applications/korvel.desktop"),
        QStringLiteral("share/mime/packages/korvel-mem.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/korvel.svg"),
        QStringLiteral("share/metainfo/org.vandrel.korvel.metainfo.xml"),
        QStringLiteral("share/bash-completion/completions/korvel-cli"),
    };
    // One gzipped man page per program, e.g. share/man/man1/korvel-cli.1.gz.
    for (const char *program : Programs)
        files << QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(program));
    // Both %1 take the same argument, so 16 gives share/icons/hicolor/16x16/apps/korvel.png.
    for (int size : IconSizes)
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/korvel.png").arg(size);
    return files;
}

} // namespace

// Validates the desktop entry from the source tree, not an installed copy. If the validator cannot
// start, exitCode stays -1 and the ASSERT ends the test with the tool's name in the message.
TEST(PackageFiles, DesktopEntryValidatesAndNamesWhatIsInstalled)
{
    const QString desktop = sourceFile(QStringLiteral("share/applications/korvel.desktop"));
    const ProgramRun r = runProgram(QStringLiteral("desktop-file-validate"), {desktop});
    ASSERT_EQ(r.exitCode, 0) << "desktop-file-validate (desktop-file-utils) failed: " << r.out.toStdString()
                             << r.err.toStdString();
    // Exit status 0 is not taken as enough: any "error:" or "warning:" line in the validator's
    // output also fails the test.
    EXPECT_FALSE(r.out.contains(QLatin1String("error:")) || r.out.contains(QLatin1String("warning:")))
        << r.out.toStdString();

    QFile f(desktop);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(f.readAll());
    QFile mime(sourceFile(QStringLiteral("share/mime/korvel-mem.xml")));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    // Uses the first mime-type type="..." attribute in the package's MIME XML. If nothing matches,
    // captured(1) is empty and the ASSERT below stops the test.
    const QString type =
        QRegularExpression(QStringLiteral("mime-type type=\"([^\"]+)\"")).match(QString::fromUtf8(mime.readAll())).captured(1);
    ASSERT_FALSE(type.isEmpty());
    // A double-click on a MEM file opens it: the entry takes the type the package declares
    // and passes the file on.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=") + type + QLatin1Char(';'))) << type.toStdString();
    // The searched text includes the leading newline, so each key must start a line. MimeType=
    // must begin with the declared type, followed by ';'. Exec and Icon must match their whole
    // line exactly.
    EXPECT_TRUE(entry.contains(QLatin1String("\nExec=korvel %f\n")));
    EXPECT_TRUE(entry.contains(QLatin1String("\nIcon=korvel\n")));
}

TEST(PackageFiles, MetainfoValidatesAndDescribesTheScanners)
{
    // Validates the generated file rather than the source template. --no-net keeps appstreamcli
    // from making network checks.
    const ProgramRun r = runProgram(QStringLiteral("appstreamcli"),
                                    {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoFile()});
    ASSERT_EQ(r.exitCode, 0) << "appstreamcli validate (appstream) failed: " << r.out.toStdString()
                             << r.err.toStdString();

    QFile f(metainfoFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // Any '@' at all fails this check, not only one left in a template placeholder.
    EXPECT_FALSE(xml.contains(QLatin1Char('@'))) << "a placeholder was left unfilled";
    // Each model must appear as a whole keyword element, not just somewhere in the text.
    for (const char *model : {"BC250D", "BC296D", "BC785D", "BC796D", "UBC3300"})
        EXPECT_TRUE(xml.contains(QStringLiteral("<keyword>%1</keyword>").arg(QLatin1String(model)))) << model;
    EXPECT_TRUE(xml.contains(QLatin1String("<launchable type=\"desktop-id\">korvel.desktop</launchable>")));
    // Every screenshot has a caption and is one of ours, with its real size.
    const QRegularExpression shot(QStringLiteral(
        "<caption>[^<]+</caption>\\s*<image type=\"source\" width=\"(\\d+)\" height=\"(\\d+)\">[^<]*/([^/<]+)</image>"));
    // The ++shots in the loop header runs after each body, so shots ends as the number of
    // caption-then-image matches.
    int shots = 0;
    for (QRegularExpressionMatchIterator it = shot.globalMatch(xml); it.hasNext(); ++shots) {
        const QRegularExpressionMatch m = it.next();
        // Only the file name after the image URL's last slash is used, and it is looked up in the
        // source tree's share/screenshots. The rest of the URL is not checked.
        const QImage image(sourceFile(QStringLiteral("share/screenshots/") + m.captured(3)));
        ASSERT_FALSE(image.isNull()) << m.captured(3).toStdString();
        EXPECT_EQ(image.width(), m.captured(1).toInt());
        EXPECT_EQ(image.height(), m.captured(2).toInt());
    }
    // At least two screenshots must match the caption-then-image form.
    EXPECT_GE(shots, 2);
    // "<screenshot[ >]" counts screenshot elements but not "<screenshots>". A screenshot with no
    // caption, or with its image before its caption, makes the two counts differ.
    EXPECT_EQ(shots, xml.count(QRegularExpression(QStringLiteral("<screenshot[ >]"))));
}

TEST(PackageFiles, InstallationHoldsEveryFileThePackageShips)
{
    // Installs under a temporary DESTDIR so nothing is written to the real /usr. QTemporaryDir
    // removes the folder when the test ends.
    QTemporaryDir destdir;
    ASSERT_TRUE(destdir.isValid());
    // Starts from a copy of the whole system environment, because runProgram replaces the child's
    // environment completely whenever env is not empty.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), destdir.path());
    // Allows 120 s, four times runProgram's default, for cmake --install with prefix /usr.
    const ProgramRun r = runProgram(QStringLiteral(KORVEL_CMAKE_COMMAND),
                                    {QStringLiteral("--install"), QStringLiteral(KORVEL_BIN_DIR),
                                     QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                    env, 120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // installed holds paths such as "usr/share/applications/korvel.desktop", relative to DESTDIR.
    const QSet<QString> installed = filesUnder(destdir.path());
    for (const QString &file : shippedFiles())
        EXPECT_TRUE(installed.contains(QStringLiteral("usr/") + file)) << file.toStdString();
    for (const QString &file : installed)
        EXPECT_TRUE(file.startsWith(QLatin1String("usr/bin/")) || file.startsWith(QLatin1String("usr/share/")))
            << "outside the package's folders: " << file.toStdString();
    // Each program must be installed with execute permission, not merely be present.
    for (const char *program : Programs)
        EXPECT_TRUE(QFileInfo(destdir.filePath(QStringLiteral("usr/bin/") + QLatin1String(program))).isExecutable());
    // Each PNG icon is drawn at the size of the folder it goes in.
    for (int size : IconSizes) {
        // A missing or unreadable icon loads as a null image, whose size never equals QSize(size,
        // size), so it fails here as well.
        const QImage icon(destdir.filePath(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/korvel.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

// Renders each built, uncompressed page with man -l and checks the rendering against what the
// program's own --help prints.
TEST(PackageFiles, ManPagesRenderEveryOptionAndTheExitStatuses)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Fixes the locale for the man runs, and sets a 250-column width so that long option lists and
    // the version line are not broken by line wrapping before they are searched.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("250"));
    for (const char *program : Programs) {
        SCOPED_TRACE(program);
        const QString page = builtFile(QStringLiteral("share/man/%1.1").arg(QLatin1String(program)));
        // groff's warnings (a bad request, a line it cannot set) go to standard error.
        const ProgramRun r = runProgram(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, env);
        // A page that fails to render stops only this program's iteration, because SCOPED_TRACE
        // names the program.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Standard error must be completely empty, so a single formatter warning fails the page.
        EXPECT_EQ(r.err, QString());
        // Each heading must stand alone on its own line.
        for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO"})
            EXPECT_TRUE(r.out.contains(QStringLiteral("\n") + QLatin1String(section) + QLatin1Char('\n'))) << section;
        // Every option the program's help names, as it is typed.
        for (const QString &option : helpOptions(QLatin1String(program)))
            EXPECT_TRUE(r.out.contains(option)) << option.toStdString();
        // The version may appear either as "<program> <version>" or as "Korvel <version>".
        EXPECT_TRUE(r.out.contains(QLatin1String(program) + QStringLiteral(" ") + QStringLiteral(KORVEL_VERSION)) ||
                    r.out.contains(QStringLiteral("Korvel " KORVEL_VERSION)));
    }
    // korvel-cli's page has an entry for every command, and the statuses of a transfer.
    const ProgramRun cli = runProgram(QStringLiteral("man"),
                                      {QStringLiteral("-l"), builtFile(QStringLiteral("share/man/korvel-cli.1"))}, env);
    // Lists korvel-cli's commands from its help text. The page is rendered without --warnings
    // here, since the loop above already checked its warnings.
    const ProgramRun help = runProgram(builtProgram(QStringLiteral("korvel-cli")), {QStringLiteral("--help")});
    int commands = 0;
    for (const QString &line : help.out.split(QLatin1Char('\n'))) {
        // A command line starts with exactly two spaces and a lowercase word, followed by a space
        // or the end of the line. For example, "  read   Read memory" gives "read". Option lines
        // starting with '-' and deeper-indented lines do not match.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^  ([a-z][a-z-]*)( |$)")).match(line);
        if (!m.hasMatch())
            continue;
        ++commands;
        // In the page, the command must start an entry indented by at least five spaces. The \b
        // means "read" is not satisfied by a longer word such as "reader".
        EXPECT_TRUE(cli.out.contains(QRegularExpression(QStringLiteral("\n {5,}") + m.captured(1) + QStringLiteral("\\b"))))
            << m.captured(1).toStdString();
    }
    // Requires at least ten commands, so a help text that yields none cannot pass the loop above
    // vacuously.
    EXPECT_GE(commands, 10);
    for (const char *text : {"--port DEV", "--all", "--verify"}) // from "read --help" and "send --help"
        EXPECT_TRUE(cli.out.contains(QLatin1String(text))) << text;
    // Exit status 3 must appear as an indented entry whose text begins "read and send".
    EXPECT_TRUE(cli.out.contains(QRegularExpression(QStringLiteral("\n {5,}3\\s+read and send"))));
}

TEST(PackageFiles, CompletionCompletesCommandsOptionsAndValues)
{
    // One completion request and the exact replies expected for it, in order.
    struct Case
    {
        QStringList words; // after the program; the last is being completed
        QStringList expected;
    };
    // The last case checks that an unknown prefix produces no reply at all.
    const Case cases[] = {
        {{"sh"}, {"show"}},
        {{"--model", "BC250D", "con"}, {"convert"}},
        {{"show", "x.mem", "--b"}, {"--bank"}},
        {{"convert", "--t"}, {"--talmex"}},
        {{"read", "--po"}, {"--port"}},   // read prints its own usage
        {{"--model", "UB"}, {"UBC3300"}},
        {{"--ver"}, {"--version"}},
        {{"zz"}, {}},
    };
    // Sources the completion script from the source tree, not an installed copy.
    const QString script = sourceFile(QStringLiteral("share/bash-completion/korvel-cli"));
    // Both variables point at an empty temporary folder that is removed when the test ends.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVEL_HOME"), home.path());
    env.insert(QStringLiteral("KORVEL_USER_CONFIG"), home.path());
    for (const Case &c : cases) {
        // A failing case is reported with its words joined by spaces.
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        // bash -c 'source SCRIPT; COMP_WORDS=(...); COMP_CWORD=N; _korvel_cli; print' _ SCRIPT WORDS...
        const ProgramRun r = runProgram(
            QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("source \"$1\" && shift && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && "
                                       "_korvel_cli && complete -p korvel-cli >&2 && printf '%s\\n' \"${COMPREPLY[@]}\""),
                        QStringLiteral("_"), script, builtProgram(QStringLiteral("korvel-cli"))} +
                c.words,
            env);
        // Every step is joined with &&, so exit status 0 also proves that _korvel_cli returned 0
        // and that complete -p found a registration.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The registration printed by complete -p shows that sourcing the script bound _korvel_cli
        // to korvel-cli.
        EXPECT_TRUE(r.err.contains(QLatin1String("-F _korvel_cli korvel-cli"))) << r.err.toStdString();
        // COMPREPLY is printed one entry per line. Empty lines are dropped, so no reply gives an
        // empty list, which matches the "zz" case; order matters.
        EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.expected) << r.out.toStdString();
    }
}

// Builds a .deb with CPack, then checks its control fields and its file listing through dpkg-deb.
TEST(PackageFiles, DebianPackageShipsTheFilesWithItsFields)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // The empty environment argument makes cpack inherit the test's own environment. The timeout
    // is 180 s.
    const ProgramRun cpack = runProgram(QStringLiteral(KORVEL_CPACK_COMMAND),
                                        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                                         QStringLiteral("--config"), builtFile(QStringLiteral("CPackConfig.cmake"))},
                                        {}, 180000);
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    // dpkg's architecture gives both the expected file name, korvel_<version>_<arch>.deb, and the
    // expected Architecture field.
    const QString arch = runProgram(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
    const QString deb = out.filePath(QStringLiteral("korvel_" KORVEL_VERSION "_") + arch + QStringLiteral(".deb"));
    ASSERT_TRUE(QFileInfo::exists(deb)) << cpack.out.toStdString();

    const ProgramRun fields = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb});
    ASSERT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    // Returns the rest of the first line that starts with "<name>: ", or an empty string if there
    // is none. Continuation lines of a multi-line field are not included.
    auto field = [&](const char *name) {
        const QRegularExpression re(QStringLiteral("(?m)^") + QLatin1String(name) + QStringLiteral(": (.*)$"));
        return re.match(fields.out).captured(1);
    };
    EXPECT_EQ(field("Package"), QStringLiteral("korvel"));
    EXPECT_EQ(field("Version"), QStringLiteral(KORVEL_VERSION));
    EXPECT_EQ(field("Architecture"), arch);
    EXPECT_EQ(field("Section"), QStringLiteral("hamradio"));
    // The Maintainer field must have the form "Name <local@domain>".
    EXPECT_TRUE(field("Maintainer").contains(QRegularExpression(QStringLiteral("^[^<]+ <[^>]+@[^>]+>$"))))
        << field("Maintainer").toStdString();
    // The libraries come from the binaries; the platform plugin is loaded at run time.
    const QString depends = field("Depends");
    // These are plain substring checks, so a version constraint after a package name still passes.
    for (const char *package : {"libqt6core6", "libqt6widgets6", "libqt6serialport6", "libc6", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends.contains(QLatin1String(package))) << package << " in " << depends.toStdString();
    // The models are searched in the whole field output, which also covers the Description's
    // continuation lines.
    for (const char *model : {"BC250D", "BC296D", "BC785D", "BC796D", "UBC3300"})
        EXPECT_TRUE(fields.out.contains(QLatin1String(model))) << "the description names " << model;

    // Each listing line carries the permissions, owner/group and a path starting with "./".
    const ProgramRun contents = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    // Each shipped file must be a listing entry that ends exactly at the end of its line.
    for (const QString &file : shippedFiles())
        EXPECT_TRUE(contents.out.contains(QStringLiteral(" ./usr/") + file + QLatin1Char('\n'))) << file.toStdString();
    // Owned by root and readable by all, programs executable.
    for (const QString &line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.contains(QLatin1String(" root/root "))) << line.toStdString();
        EXPECT_TRUE(line.startsWith(QLatin1String("-rw-r--r--")) || line.startsWith(QLatin1String("-rwxr-xr-x")) ||
                    line.startsWith(QLatin1String("drwxr-xr-x")))
            << line.toStdString();
    }
    // korvel-cli in particular must carry the executable mode.
    EXPECT_TRUE(contents.out.contains(QRegularExpression(QStringLiteral("(?m)^-rwxr-xr-x .* \\./usr/bin/korvel-cli$"))));
}
