#pragma once
// A small HTTP server on 127.0.0.1 standing in for the database service: it serves the
// service description on GET ".../soap2/?wsdl&v=4" and answers POSTs to ".../soap2/index.php"
// from the captured responses, choosing by SOAPAction the way the real server does. Every
// request it receives is recorded.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>

namespace korvel::test {

struct HttpRequest
{
    QByteArray method;
    QByteArray target;  // path and query
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QString operation() const; // the SOAPAction's part after "#", without quotes
    // The integer parameter of that name in the request body (0 when missing).
    int intParam(const QString &name) const;
};

struct HttpAnswer
{
    int status = 200;
    QByteArray body;
};

class FakeService : public QObject
{
    Q_OBJECT
public:
    FakeService();
    ~FakeService() override;

    QString endpoint() const; // "http://127.0.0.1:<port>/soap2/"
    quint16 port() const { return m_server.serverPort(); }

    void setWsdl(const QByteArray &text) { m_wsdl = text; }
    // Answers for an operation: a file's bytes, or a function of the request.
    void answerWith(const QString &operation, const QByteArray &body, int status = 200);
    void answerWith(const QString &operation, std::function<HttpAnswer(const HttpRequest &)> fn);
    // Accept connections but never answer (time-out tests).
    bool silent = false;

    QList<HttpRequest> requests;
    int wsdlDownloads() const;
    QList<HttpRequest> calls(const QString &operation) const;

    // Standard set-up: the RPC description and every captured response of the fixture
    // folder, with the hand-made ones for the operations that have no capture.
    void serveCaptures();

    static QByteArray readFixture(const QString &name);   // ../shared/fixtures/radioreference/<name>
    static QByteArray readLocal(const QString &name);     // tests/onlinedb/data/<name>

private:
    void onConnection();
    QTcpServer m_server;
    QByteArray m_wsdl;
    QHash<QString, std::function<HttpAnswer(const HttpRequest &)>> m_answers;
};

// Runs the event loop until pred() holds or the time runs out; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 10000);

} // namespace korvel::test
