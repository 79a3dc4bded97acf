#pragma once
// Shared by the fuzz harnesses: a scratch folder that lives for the whole run, a file in it
// holding the input, an application object for the harnesses that need one, and the property
// check.
//
// Each harness is built twice: with libFuzzer (fuzz_<name>, clang, sanitizers), where a failed
// property aborts and libFuzzer keeps the input; and with the normal compiler as a replay
// program (korvel_replay_<name>, KORVEL_REPLAY defined), where a failed property throws so the
// replay can name the input and go on with the next one.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace korvel::fuzz {

inline const QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// For harnesses whose code needs an application object (timers, signals, event loops).
inline QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "korvel-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return instance ? *instance : *QCoreApplication::instance();
}

#ifdef KORVEL_REPLAY
struct PropertyFailed {
};
#endif

inline void propertyFailed(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
#ifdef KORVEL_REPLAY
    throw PropertyFailed{};
#else
    std::abort();
#endif
}

} // namespace korvel::fuzz

// A property that must hold for every input: a failure is a finding.
#define FUZZ_REQUIRE(cond)                                                                         \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::korvel::fuzz::propertyFailed(#cond, __FILE__, __LINE__);                             \
    } while (false)
