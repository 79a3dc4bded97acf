#pragma once
// Where the database password lives: only in the system keychain (QtKeychain: the Secret
// Service on Linux, the Keychain on macOS, the Credential Store on Windows). It is never
// written to a settings file or a log. Without a keychain service the caller keeps it in
// memory for the session only.

#include <QHash>
#include <QString>
#include <functional>

namespace korvel {

class PasswordStore
{
public:
    struct Result
    {
        bool ok = false;
        bool notFound = false;   // the keychain has no entry for that user
        bool noKeychain = false; // no keychain service could be reached
        QString password;
        QString error;
    };
    using Done = std::function<void(const Result &)>;

    virtual ~PasswordStore() = default;
    virtual void read(const QString &user, Done done) = 0;
    virtual void write(const QString &user, const QString &password, Done done) = 0;
    virtual void remove(const QString &user, Done done) = 0;
};

// The real keychain. Plain-text fallbacks are never used.
class KeychainPasswordStore : public PasswordStore
{
public:
    static QString serviceName() { return QStringLiteral("Korvel RadioReference"); }
    void read(const QString &user, Done done) override;
    void write(const QString &user, const QString &password, Done done) override;
    void remove(const QString &user, Done done) override;
};

// Keeps passwords in memory (the session-only store, and tests).
class MemoryPasswordStore : public PasswordStore
{
public:
    void read(const QString &user, Done done) override;
    void write(const QString &user, const QString &password, Done done) override;
    void remove(const QString &user, Done done) override;
    QHash<QString, QString> entries;
    bool simulateNoKeychain = false;
};

// Passwords kept in memory for the program's run when no keychain can hold them (or the
// user did not ask to remember one), by user name.
struct SessionPasswords
{
    QHash<QString, QString> byUser;
};

// The message shown when no keychain service answers.
QString noKeychainMessage();

} // namespace korvel
