#pragma once
// The SOAP client of the online frequency database. It keeps the service description
// (RR_Soap.wsdl) in its cache folder, downloading it once from endpoint base + "?wsdl&v=4",
// builds each call as a SOAP 1.1 RPC/encoded request with the authInfo block, posts it to
// endpoint base + "index.php" with the operation's SOAPAction, and decodes the answer into
// SoapNodes. Faults and transport errors are shown through the Prompter.
//
// Every exchange is asynchronous on Qt's event loop: callers pass a completion callback and
// the window stays responsive. An answer larger than MaxResponseBytes is cut off while it
// arrives; answers are decoded on a worker thread. cancel() aborts whatever is in flight (callbacks then report
// cancelled and show nothing); each request has a time-out after which it fails with a
// message.
//
// Diagnostics: soaplog.txt (log folder) and faultlog.txt (cache folder) are written only while
// debug is on, and never contain the password or the application key: every logged envelope
// has them masked.

#include "servicecatalogue.h"
#include "soapenvelope.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkReply;

namespace korvel {

class Prompter;

struct SoapCallResult
{
    bool ok = false;        // the exchange completed and gave the expected response element
    bool cancelled = false; // cancel() ended it; nothing was shown
    bool isNull = false;    // the return value was nil: an empty result
    SoapNode value;         // the return value (first child of the response element)
};

class SoapClient : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        QString endpointBase;   // ends in "/soap2/"
        QString appKey;
        QString version = QStringLiteral("4");
        QString cacheFolder;    // holds RR_Soap.wsdl and faultlog.txt
        QString logFolder;      // holds soaplog.txt
        int timeoutMs = 30000;
        // Turns an answer's bytes into a response; runs on a worker thread.
        SoapResponse (*decode)(const QByteArray &) = parseResponseEnvelope;
    };

    explicit SoapClient(Prompter *prompter, QObject *parent = nullptr);
    ~SoapClient() override;

    // <GenericDataLocation>/vandrelsoap/KORVEL and the user's documents folder.
    static QString defaultCacheFolder();
    static QString defaultLogFolder();

    void setConfig(const Config &config) { m_config = config; }
    const Config &config() const { return m_config; }
    void setCredentials(const QString &user, const QString &password);
    QString user() const { return m_user; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    // Turning debug off deletes soaplog.txt; returns true when a log file was deleted.
    bool setDebug(bool on);
    bool debug() const { return m_debug; }

    QString cachePath() const;     // <cache>/RR_Soap.wsdl
    QString faultLogPath() const;  // <cache>/faultlog.txt
    QString soapLogPath() const;   // <log>/soaplog.txt
    // Creates the cache folder's two levels when missing.
    bool ensureCacheFolder() const;

    // Makes the catalogue ready from the cache file or the web; done(false) when the download
    // failed (the user has been told).
    void initService(std::function<void(bool ok)> done);
    const ServiceCatalogue &catalogue() const { return m_catalogue; }
    // The operations a downloaded description must offer before it is kept in the cache.
    void setRequiredOperations(const QStringList &operations) { m_required = operations; }
    // Deletes the cached description, so that the next initService() downloads it again.
    bool dropCache();

    // Runs one service call. namespaceWithSlash gives the method namespace a trailing "/"
    // (the county operation).
    void call(const QString &operation, const QList<SoapParam> &params,
              std::function<void(const SoapCallResult &)> done, bool namespaceWithSlash = false);

    void cancel();
    bool isBusy() const { return !m_inFlight.isEmpty() || !m_parsing.isEmpty(); }

    // Appends " " and the entry as two lines to soaplog.txt while debug is on; the password
    // never reaches the file.
    void writeSoapLog(const QString &entry);

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    struct Flight;
    QNetworkReply *start(QNetworkReply *reply, std::function<void(QNetworkReply *, bool timedOut, bool cancelled)> finished);
    void fetchServiceDescription(const QString &url, std::function<void(bool ok, const QString &text)> done);
    void finishInit(bool ok, const QString &text, std::function<void(bool)> done);
    void faultPath(const SoapResponse &response, const QByteArray &requestForLog,
                   const QString &errorText, int errorNumber);
    void show(const QString &text, int icon = 0);
    QString maskSecrets(const QString &text) const;
    QString timeoutText() const;
    static QString tooLargeText();
    // Decodes a response on a worker thread, so that a large answer never holds up the
    // window; then(response, cancelled) runs back on this object's thread.
    void parseOffThread(QByteArray bytes, std::function<void(const SoapResponse &, bool cancelled)> then);

    Prompter *m_prompter;
    Config m_config;
    QString m_user;
    QString m_password;
    bool m_debug = false;
    ServiceCatalogue m_catalogue;
    QStringList m_required;
    QNetworkAccessManager m_nam;
    QList<QPointer<QNetworkReply>> m_inFlight;
    QList<QObject *> m_parsing; // watchers of responses being decoded
};

} // namespace korvel
