/*
 * Implements the password store twice: once on QtKeychain jobs and once in an in-memory hash. Both
 * report through the Done callback with a Result. The keychain versions call it later, when the
 * job's finished signal arrives, while the memory versions call it before returning, so callers
 * must work with either timing.
 */
#include "passwordstore.h"

#include <qt6keychain/keychain.h>

namespace korvel {

namespace {

// Several failures, including access denied and unclassified errors, set noKeychain, so callers
// treat them like a missing service. The error text is filled in for every failure.
PasswordStore::Result resultOf(QKeychain::Job *job)
{
    PasswordStore::Result r;
    r.ok = job->error() == QKeychain::NoError;
    r.notFound = job->error() == QKeychain::EntryNotFound;
    r.noKeychain = job->error() == QKeychain::NoBackendAvailable || job->error() == QKeychain::NotImplemented
                   || job->error() == QKeychain::AccessDeniedByUser || job->error() == QKeychain::AccessDenied
                   || job->error() == QKeychain::OtherError;
    if (!r.ok)
        r.error = job->errorString();
    return r;
}

// Jobs delete themselves after finishing and never fall back to unencrypted storage. They are
// keyed by user name under the one service name, so each user has a single entry.
template <typename J> void setUp(J *job, const QString &user)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(user);
}

} // namespace

void KeychainPasswordStore::read(const QString &user, Done done)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    setUp(job, user);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job *j) {
        Result r = resultOf(j);
        if (r.ok)
            r.password = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
        done(r);
    });
    job->start();
}

void KeychainPasswordStore::write(const QString &user, const QString &password, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    setUp(job, user);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished,
                     [done = std::move(done)](QKeychain::Job *j) { done(resultOf(j)); });
    job->start();
}

void KeychainPasswordStore::remove(const QString &user, Done done)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    setUp(job, user);
    QObject::connect(job, &QKeychain::Job::finished,
                     [done = std::move(done)](QKeychain::Job *j) { done(resultOf(j)); });
    job->start();
}

void MemoryPasswordStore::read(const QString &user, Done done)
{
    Result r;
    if (simulateNoKeychain) {
        r.noKeychain = true;
        r.error = QStringLiteral("No keychain service available");
    } else if (entries.contains(user)) {
        r.ok = true;
        r.password = entries.value(user);
    } else {
        r.notFound = true;
    }
    done(r);
}

void MemoryPasswordStore::write(const QString &user, const QString &password, Done done)
{
    Result r;
    if (simulateNoKeychain) {
        r.noKeychain = true;
        r.error = QStringLiteral("No keychain service available");
    } else {
        entries.insert(user, password);
        r.ok = true;
    }
    done(r);
}

void MemoryPasswordStore::remove(const QString &user, Done done)
{
    // Removal ignores simulateNoKeychain and reports ok even when the user had no entry.
    entries.remove(user);
    Result r;
    r.ok = true;
    done(r);
}

QString noKeychainMessage()
{
    return QStringLiteral("No keychain service is running, so the password cannot be remembered. "
                          "It is kept for this session only.");
}

} // namespace korvel
