// The replay door of a fuzz harness: feeds every file named on the command line (folders are
// walked, hidden files skipped) through the harness and its property checks. Exits 0 when all
// passed; otherwise names each failing input and exits 1. A crash or a hang (an input that
// runs longer than KORVEL_REPLAY_TIMEOUT seconds, 10 by default) also names its input.

#include "fuzzsupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// The input being replayed, for the signal handler (which may only write and exit).
char current[4096];

void say(const char *text)
{
    const ssize_t ignored = ::write(2, text, std::strlen(text));
    (void)ignored;
}

extern "C" void onSignal(int sig)
{
    say("korvel_replay: ");
    say(current);
    say(sig == SIGALRM ? ": hangs\n" : ": crashes\n");
    ::_exit(1);
}

bool collect(const QString &arg, QStringList &files)
{
    const QFileInfo info(arg);
    if (info.isFile()) {
        files << info.filePath();
        return true;
    }
    if (!info.isDir())
        return false;
    QStringList found;
    QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    std::sort(found.begin(), found.end());
    const qsizetype before = files.size();
    for (const QString &f : found)
        if (!f.section(QLatin1Char('/'), -1).startsWith(QLatin1Char('.')))
            files << f;
    return files.size() > before;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return 1;
    }
    QStringList files;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!collect(QString::fromLocal8Bit(argv[i]), files)) {
            std::fprintf(stderr, "korvel_replay: %s: no inputs\n", argv[i]);
            ++failed;
        }
    }
    bool ok = false;
    int timeout = qEnvironmentVariableIntValue("KORVEL_REPLAY_TIMEOUT", &ok);
    if (!ok || timeout <= 0)
        timeout = 10;
    // The handler runs on a stack of its own, so that a stack overflow is named as well.
    static char altStack[1 << 16];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM}) {
        struct sigaction sa{};
        sa.sa_handler = onSignal;
        sa.sa_flags = SA_ONSTACK;
        sigaction(sig, &sa, nullptr);
    }

    for (const QString &path : files) {
        const QByteArray name = path.toLocal8Bit();
        std::snprintf(current, sizeof current, "%s", name.constData());
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "korvel_replay: %s: cannot read\n", name.constData());
            ++failed;
            continue;
        }
        const QByteArray bytes = f.readAll();
        ::alarm(unsigned(timeout));
        try {
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        } catch (const korvel::fuzz::PropertyFailed &) {
            std::fprintf(stderr, "korvel_replay: %s: property failed\n", name.constData());
            ++failed;
        }
        ::alarm(0);
    }
    std::printf("%lld inputs, %d failed\n", static_cast<long long>(files.size()), failed);
    return failed ? 1 : 0;
}
