/*
 * Runs every exchange with the web service through one QNetworkAccessManager. initService loads
 * the description from the cache file, or downloads it through fetchServiceDescription, checks it
 * and stores it; finishInit then fills m_catalogue. call() needs that done first, because it takes
 * each operation's message name, namespace and soapAction from the catalogue. Both paths go
 * through start(), which tracks the reply in m_inFlight, arms its time-out and size limit and runs
 * a finished handler; call() then decodes the answer in parseOffThread before judging it. Failures
 * end in show() or faultPath().
 */
#include "soapclient.h"

#include "core/prompter.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace korvel {

namespace {

// Written as the Application line of the fault entries in faultPath.
constexpr const char *ApplicationNumber = "250";

// The transport errors that mean "no connection to the resource".
bool isConnectError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// Opens the file for appending on each call and does nothing when it cannot be opened; toLatin1
// turns characters outside Latin-1 into '?'.
void appendLatin1(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(text.toLatin1());
}

} // namespace

SoapClient::SoapClient(Prompter *prompter, QObject *parent) : QObject(parent), m_prompter(prompter)
{
    // The folders start at the platform defaults; setConfig replaces the whole Config, so a caller
    // that uses it must set the folders again.
    m_config.cacheFolder = defaultCacheFolder();
    m_config.logFolder = defaultLogFolder();
    // The description download may be answered with an HTTP login request: hand it the
    // account once. Calls carry the account in their authInfo block instead.
    connect(&m_nam, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply *reply, QAuthenticator *auth) {
                // The korvelAuthTried flag answers only the first challenge on a reply; a second
                // challenge gets no credentials, so a wrong account ends the download with an
                // authentication error and the user is not asked again.
                if (reply->property("korvelWsdl").toBool() && !reply->property("korvelAuthTried").toBool()) {
                    reply->setProperty("korvelAuthTried", true);
                    auth->setUser(m_user);
                    auth->setPassword(m_password);
                }
            });
}

SoapClient::~SoapClient()
{
    cancel();
}

QString SoapClient::defaultCacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("vandrelsoap/KORVEL"));
}

QString SoapClient::defaultLogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void SoapClient::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

// Returns false when turning debug on, or when turning it off with no log present; the fault log
// is never deleted here.
bool SoapClient::setDebug(bool on)
{
    m_debug = on;
    if (!on && QFile::exists(soapLogPath()))
        return QFile::remove(soapLogPath());
    return false;
}

QString SoapClient::cachePath() const
{
    return QDir(m_config.cacheFolder).filePath(QStringLiteral("RR_Soap.wsdl"));
}

QString SoapClient::faultLogPath() const
{
    return QDir(m_config.cacheFolder).filePath(QStringLiteral("faultlog.txt"));
}

QString SoapClient::soapLogPath() const
{
    return QDir(m_config.logFolder).filePath(QStringLiteral("soaplog.txt"));
}

bool SoapClient::dropCache()
{
    // The in-memory catalogue is dropped as well, so call() finds no operations until initService
    // runs again.
    m_catalogue.clear();
    return QFile::remove(cachePath());
}

bool SoapClient::ensureCacheFolder() const
{
    // Two levels, each only when missing: .../vandrelsoap, then .../vandrelsoap/KORVEL.
    QDir leaf(m_config.cacheFolder);
    // Whatever mkpath does, the result is only whether the leaf folder exists afterwards.
    QDir parent = leaf;
    parent.cdUp();
    if (!parent.exists())
        QDir().mkpath(parent.absolutePath());
    if (!leaf.exists())
        QDir().mkpath(leaf.absolutePath());
    return leaf.exists();
}

void SoapClient::writeSoapLog(const QString &entry)
{
    if (!m_debug)
        return;
    QDir().mkpath(m_config.logFolder);
    // Each entry is masked before it is written, and it is preceded by a line that holds a single
    // space.
    appendLatin1(soapLogPath(), QStringLiteral(" \r\n") + maskSecrets(entry) + QStringLiteral("\r\n"));
}

QString SoapClient::maskSecrets(const QString &text) const
{
    // The application key is kept out of the logs as the password is.
    const QString masked = maskSecret(text, m_password);
    // The key is masked only when it has at least four characters; a shorter key is left as it is.
    return m_config.appKey.size() >= 4 ? maskSecret(masked, m_config.appKey) : masked;
}

void SoapClient::show(const QString &text, int icon)
{
    // Nothing is shown without a prompter; any nonzero icon selects Critical.
    if (m_prompter)
        m_prompter->message(text, QString(), icon ? Prompter::Icon::Critical : Prompter::Icon::None);
}

QString SoapClient::timeoutText() const
{
    // Rounds the time-out up to whole seconds: 30000 ms gives 30, and 1500 ms gives 2.
    return QStringLiteral("The web service did not answer within %1 seconds.").arg((m_config.timeoutMs + 999) / 1000);
}

QNetworkReply *SoapClient::start(QNetworkReply *reply,
                                 std::function<void(QNetworkReply *, bool, bool)> finished)
{
    // Read before the append, so busyChanged(true) fires only on the move from idle to busy.
    const bool wasBusy = isBusy();
    m_inFlight.append(reply);
    // The timer is a child of the reply and is deleted with it. On expiry it flags the reply
    // before aborting, and that flag is how the finished handler tells a time-out from other
    // aborts.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty("korvelTimedOut", true);
        reply->abort();
    });
    timer->start(m_config.timeoutMs);
    // Refuse an answer that announces or reaches more than any real one could hold, before
    // it is kept in memory whole.
    auto refuseWhenTooLarge = [reply](qint64 size) {
        if (size > MaxResponseBytes && !reply->property("korvelTooLarge").toBool()) {
            reply->setProperty("korvelTooLarge", true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseWhenTooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            refuseWhenTooLarge(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [refuseWhenTooLarge](qint64 received, qint64) { refuseWhenTooLarge(received); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, finished = std::move(finished)] {
        // Removed before the callback runs. A callback that starts a decode adds a watcher to
        // m_parsing, so isBusy stays true and busyChanged(false) waits until the decode ends.
        m_inFlight.removeAll(reply);
        const bool timedOut = reply->property("korvelTimedOut").toBool();
        const bool cancelled = reply->property("korvelCancelled").toBool();
        finished(reply, timedOut, cancelled);
        // deleteLater is used because the reply is still emitting finished; callbacks must take
        // what they need from it before returning.
        reply->deleteLater();
        if (!isBusy())
            Q_EMIT busyChanged(false);
    });
    if (!wasBusy)
        Q_EMIT busyChanged(true);
    return reply;
}

QString SoapClient::tooLargeText()
{
    return QStringLiteral("The answer is larger than %1 MB.").arg(MaxResponseBytes / (1024 * 1024));
}

void SoapClient::parseOffThread(QByteArray bytes, std::function<void(const SoapResponse &, bool)> then)
{
    // The promise is shared with the worker task, which outlives this call; the watcher reports
    // its end back on this object's thread.
    auto promise = std::make_shared<QPromise<SoapResponse>>();
    auto *watcher = new QFutureWatcher<SoapResponse>(this);
    m_parsing.append(watcher);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, then = std::move(then)] {
        m_parsing.removeAll(watcher);
        const bool cancelled = watcher->property("korvelCancelled").toBool();
        // A future without a result passes on an empty response.
        const SoapResponse response = watcher->future().resultCount() > 0 ? watcher->result() : SoapResponse{};
        watcher->deleteLater();
        // The cancelled flag comes from the watcher, which cancel() marks while the decode runs;
        // the decode itself keeps going to its end.
        then(response, cancelled);
        if (!isBusy())
            Q_EMIT busyChanged(false);
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The decode pointer and the bytes are captured by value, so the task reads no member of this
    // object; a null decode falls back to parseResponseEnvelope.
    QThreadPool::globalInstance()->start([promise, decode = m_config.decode, bytes = std::move(bytes)] {
        promise->addResult(decode ? decode(bytes) : parseResponseEnvelope(bytes));
        promise->finish();
    });
}

void SoapClient::cancel()
{
    // Running decodes are only marked; their callbacks see the flag and report cancelled.
    for (QObject *w : std::as_const(m_parsing))
        w->setProperty("korvelCancelled", true);
    // Walks a copy because abort can run the finished handler, which removes the reply from
    // m_inFlight; the QPointer test skips replies already deleted.
    const auto flights = m_inFlight;
    for (const QPointer<QNetworkReply> &r : flights)
        if (r) {
            r->setProperty("korvelCancelled", true);
            r->abort();
        }
}

void SoapClient::initService(std::function<void(bool)> done)
{
    m_catalogue.clear();
    writeSoapLog(QStringLiteral("INITSOAP"));
    const QString path = cachePath();
    writeSoapLog(path + QStringLiteral("INITSOAP1 "));
    writeSoapLog(QStringLiteral("INITSOAP3 False"));

    QFile cache(path);
    // A cached file is used without being checked again; dropCache forces a fresh download.
    if (cache.exists()) {
        // The description as stored, its line breaks dropped.
        QString text;
        if (cache.open(QIODevice::ReadOnly)) {
            // Line breaks, with or without a carriage return, are removed and the lines joined
            // with nothing between them, so "a\r\nb" becomes "ab".
            const QList<QByteArray> lines = cache.readAll().split('\n');
            for (QByteArray line : lines) {
                if (line.endsWith('\r'))
                    line.chop(1);
                text += QString::fromUtf8(line);
            }
        }
        writeSoapLog(QStringLiteral("1INITSOAP4 FILE EXISTS"));
        writeSoapLog(QStringLiteral("INITSOAP5 True"));
        // ok is true here even when the file could not be opened; finishInit then sees an empty
        // text and parses nothing.
        finishInit(true, text, std::move(done));
        return;
    }

    const QString url = m_config.endpointBase + QStringLiteral("?wsdl&v=4");
    writeSoapLog(url + QStringLiteral("INITSOAP6 FILE DOES NOT EXIST"));
    writeSoapLog(QStringLiteral("INITSOAP CALL GETSOURCE"));
    fetchServiceDescription(url, [this, path, done = std::move(done)](bool ok, const QString &text) mutable {
        if (!ok) {
            writeSoapLog(QStringLiteral("ERROR: GET WSDL SOURCE FALSE!"));
            show(QStringLiteral("Error, can't load WSDL site, check firewall settings"));
            done(false);
            return;
        }
        writeSoapLog(QStringLiteral("INITSOAP GET WSDL SOURCE"));
        writeSoapLog(QStringLiteral("INITSOAP GET WSDL SOURCE:") + text);
        // Only a description is kept: a page that answers in its place (a hotspot's login
        // page, a proxy's notice) would otherwise stand in the cache for good.
        ServiceCatalogue check;
        // The same test as provides() on m_required; with no required operations set, any
        // description with a namespace and one port operation passes.
        if (!check.parseWsdl(text) || !check.provides(m_required)) {
            writeSoapLog(QStringLiteral("ERROR: GET WSDL SOURCE IS NOT A SERVICE DESCRIPTION!"));
            show(QStringLiteral("Error, can't load WSDL site, check firewall settings"));
            done(false);
            return;
        }
        ensureCacheFolder();
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // Stored as UTF-8 with one trailing newline, which initService drops when it reads the
            // file back.
            f.write(text.toUtf8());
            f.write("\n");
        }
        writeSoapLog(QStringLiteral("INITSOAP6 FHnd:1"));
        writeSoapLog(QStringLiteral("INITSOAP6 INITSOAP: True"));
        finishInit(true, text, std::move(done));
    });
}

void SoapClient::finishInit(bool ok, const QString &text, std::function<void(bool)> done)
{
    // A blank text skips parsing and leaves the catalogue empty, yet done still receives ok.
    if (text.trimmed().isEmpty()) {
        writeSoapLog(QStringLiteral("INITSOAP7 WSDL = empty, exit function!"));
    } else {
        writeSoapLog(QStringLiteral("INITSOAP8 calling ParseWSDL"));
        writeSoapLog(QStringLiteral("PARSEWSDL "));
        QStringList errors;
        // The return value is not used; each numbered error is logged and also shown as its own
        // critical message.
        m_catalogue.parseWsdl(text, &errors);
        for (const QString &e : errors) {
            writeSoapLog(QStringLiteral("PARSEWSDL ERRORS: ") + e);
            if (m_prompter)
                m_prompter->message(QStringLiteral("ParseWSDL: ") + e, QString(), Prompter::Icon::Critical);
        }
        writeSoapLog(QStringLiteral("PARSEWSDL EXIT"));
    }
    done(ok);
}

void SoapClient::fetchServiceDescription(const QString &url, std::function<void(bool, const QString &)> done)
{
    writeSoapLog(QStringLiteral("HTML_GETSOURCE"));
    writeSoapLog(QStringLiteral("HTML_GETSOURCE1"));
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    writeSoapLog(QStringLiteral("HTML_GETSOURCE2"));
    QNetworkReply *reply = m_nam.get(request);
    // Marks the reply for the constructor's authenticationRequired handler, which answers only
    // replies that carry this property.
    reply->setProperty("korvelWsdl", true);
    writeSoapLog(QStringLiteral("HTML_GETSOURCE3"));
    writeSoapLog(QStringLiteral("HTML_GETSOURCE4"));
    start(reply, [this, done = std::move(done)](QNetworkReply *r, bool timedOut, bool cancelled) {
        if (cancelled) {
            done(false, QString());
            return;
        }
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Read before the checks below; the reply is deleted once this handler returns.
        const QByteArray body = r->isOpen() ? r->readAll() : QByteArray(); // an aborted reply is closed
        writeSoapLog(QStringLiteral("HTML_GETSOURCE5"));
        writeSoapLog(QStringLiteral("HTML_GETSOURCE6"));
        // Checked before the error code, because the abort caused by the time-out also sets an
        // error that would otherwise be reported instead.
        if (timedOut) {
            writeSoapLog(QStringLiteral("HTML_GETSOURCE_ERROR ") + timeoutText());
            show(timeoutText());
            done(false, QString());
            return;
        }
        if (r->property("korvelTooLarge").toBool()) {
            writeSoapLog(QStringLiteral("HTML_GETSOURCE_ERROR ") + tooLargeText());
            show(QStringLiteral("HTTP connect error: -1 - ") + tooLargeText());
            done(false, QString());
            return;
        }
        // A status of 0 means no HTTP answer arrived, so the transport error is used. For example,
        // a 404 shows "HTTP connect error: 404 - " with the server's reason phrase, and a refused
        // connection shows the connect message.
        if (r->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            // An HTTP answer other than success is reported with its status; otherwise the
            // transport's error.
            const bool httpError = status != 0 && (status < 200 || status > 299);
            const int number = httpError ? status : int(r->error());
            const QString text = httpError ? r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                                           : r->errorString();
            writeSoapLog(QStringLiteral("HTML_GETSOURCE_ERROR %1 %1 ").arg(number) + text);
            if (isConnectError(r->error()))
                show(QStringLiteral("Error, Can not connect to server."));
            else
                show(QStringLiteral("HTTP connect error: ") + QString::number(number) + QStringLiteral(" - ") + text);
            done(false, QString());
            return;
        }
        writeSoapLog(QStringLiteral("HTML_GETSOURCE_EXIT"));
        done(true, QString::fromUtf8(body));
    });
}

void SoapClient::call(const QString &operation, const QList<SoapParam> &params,
                      std::function<void(const SoapCallResult &)> done, bool namespaceWithSlash)
{
    const OperationInfo info = m_catalogue.lookupOperation(operation);
    // The method element is named after the input message without its prefix, e.g.
    // "tns:getUserDataRequest" gives "getUserDataRequest".
    const QString method = OperationInfo::unqualified(info.inputMessage);
    const QString ns = m_catalogue.targetNamespace + (namespaceWithSlash ? QStringLiteral("/") : QString());
    AuthInfo auth{m_user, m_password, m_config.appKey, m_config.version};
    const QByteArray envelope = buildRequestEnvelope(method, ns, m_catalogue.targetNamespace, params, auth);
    // A second envelope, with the password and application key replaced, is built only for the
    // logs and fault entries; the real one is sent.
    AuthInfo masked = auth;
    masked.password = maskedPassword();
    masked.appKey = maskedPassword();
    const QByteArray envelopeForLog =
        buildRequestEnvelope(method, ns, m_catalogue.targetNamespace, params, masked);

    writeSoapLog(QStringLiteral("SET_HTTP"));
    writeSoapLog(QStringLiteral("SET_HTTP ") + info.soapAction);
    const QString address = m_config.endpointBase + QStringLiteral("index.php");
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + info.soapAction.toUtf8() + '"');
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    writeSoapLog(QStringLiteral("SET_HTTP ") + address);
    QNetworkReply *reply = m_nam.post(request, envelope);
    start(reply, [this, info, envelopeForLog, done = std::move(done)](QNetworkReply *r, bool timedOut, bool cancelled) {
        if (cancelled) {
            SoapCallResult result;
            result.cancelled = true;
            done(result);
            return;
        }
        // An oversized answer skips decoding. The empty response is not a fault, so faultPath
        // shows only the size message, with number -1.
        if (r->property("korvelTooLarge").toBool()) {
            faultPath(SoapResponse{}, envelopeForLog, tooLargeText(), -1);
            done(SoapCallResult{});
            return;
        }
        // The body, error and error text are copied out now, because the reply is deleted when
        // this handler returns, before the decode ends.
        const QByteArray bytes = r->isOpen() ? r->readAll() : QByteArray(); // an aborted reply is closed
        const QNetworkReply::NetworkError error = r->error();
        const QString errorString = r->errorString();
        parseOffThread(bytes, [this, info, envelopeForLog, done, bytes, timedOut, error,
                               errorString](const SoapResponse &response, bool cancelledMeanwhile) {
            SoapCallResult result;
            // cancel() may have come while the answer was being decoded, so the flag is checked
            // again.
            if (cancelledMeanwhile) {
                result.cancelled = true;
                done(result);
                return;
            }
            if (response.wellFormed)
                writeSoapLog(QStringLiteral("SET_HTTP RESPONSE:") + QString::fromUtf8(bytes));
            if (timedOut) {
                // The time-out is reported with QNetworkReply::TimeoutError's number, although the
                // reply itself ended by abort.
                faultPath(response, envelopeForLog, timeoutText(), int(QNetworkReply::TimeoutError));
                done(result);
                return;
            }
            // A fault, a transport error or an answer that did not parse all go to faultPath; a
            // transport error's number and text are shown next to any fault message.
            if (response.isFault() || error != QNetworkReply::NoError || !response.wellFormed) {
                QString text = errorString;
                int number = int(error);
                if (error == QNetworkReply::NoError) {
                    // A fault delivered with HTTP 200 leaves no transport error to report.
                    number = -1;
                    // For a fault the text stays empty, so only the fault message is shown;
                    // otherwise the decoder's error describes the bad answer.
                    text = response.isFault() ? QString() : response.error;
                }
                faultPath(response, envelopeForLog, text, number);
                done(result);
                return;
            }
            const QString expected = OperationInfo::unqualified(info.outputMessage);
            // The first body element must be the output message without its prefix:
            // "tns:getUserDataResponse" expects "getUserDataResponse". Any other element is shown
            // as unexpected and ok stays false.
            if (response.firstBodyElement != expected) {
                show(QStringLiteral("Unexpected Return:") + response.firstBodyElement + QStringLiteral(" - ") + info.name);
                done(result);
                return;
            }
            result.ok = true;
            // A response element with no children, or with a nil first child, counts as an empty
            // result that is still ok.
            if (response.body.children.isEmpty() || response.body.children.first().isNull) {
                result.isNull = true;
            } else {
                result.value = response.body.children.first();
            }
            done(result);
        });
    });
}

void SoapClient::faultPath(const SoapResponse &response, const QByteArray &requestForLog,
                           const QString &errorText, int errorNumber)
{
    writeSoapLog(QStringLiteral("SET_HTTP ERROR"));
    // Only a SOAP fault gets the detailed entry; the key and password appear as the masked
    // placeholder, and the user name appears as it is.
    if (response.isFault()) {
        show(response.faultMessage());
        const QDateTime now = QDateTime::currentDateTime();
        const QString envelope = QString::fromUtf8(requestForLog);
        writeSoapLog(QStringLiteral("SET_HTTP ERROR ") + now.toString(QStringLiteral("HH:mm:ss")));
        writeSoapLog(QStringLiteral("SET_HTTP ERROR Application: ") + QLatin1String(ApplicationNumber));
        writeSoapLog(QStringLiteral("SET_HTTP ERROR Key:") + maskedPassword());
        writeSoapLog(QStringLiteral("SET_HTTP ERROR USer:") + m_user);
        writeSoapLog(QStringLiteral("SET_HTTP ERROR PW:") + maskedPassword());
        writeSoapLog(QStringLiteral("SET_HTTP ERROR Version:") + m_config.version);
        writeSoapLog(QStringLiteral("SET_HTTP ERROR Data:") + envelope);
        // The fault log is written only in debug mode. The cache folder is created first, and the
        // whole entry passes through maskSecrets once more.
        if (m_debug) {
            ensureCacheFolder();
            const QStringList lines{
                now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/') + now.toString(QStringLiteral("HH:mm:ss")),
                QStringLiteral("Application: ") + QLatin1String(ApplicationNumber),
                QStringLiteral("Key:") + maskedPassword(),
                QStringLiteral("USer:") + m_user,
                QStringLiteral("PW:") + maskedPassword(),
                QStringLiteral("Version:") + m_config.version,
                envelope,
            };
            appendLatin1(faultLogPath(), maskSecrets(lines.join(QStringLiteral("\r\n"))) + QStringLiteral("\r\n"));
        }
    }
    // A non-empty error text is shown after any fault message, so one failure can give two
    // messages.
    if (!errorText.isEmpty())
        show(QStringLiteral("Oeps, an error occurred: ") + QString::number(errorNumber) + QStringLiteral(" - ") + errorText);
}

} // namespace korvel
