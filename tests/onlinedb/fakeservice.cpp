/*
 * Runs a local HTTP server inside the test process. It records each request and answers it from
 * registered per-operation handlers, chosen by the SOAPAction header. onConnection collects the
 * bytes of a request until the header and the full body have arrived, then parses them into an
 * HttpRequest and appends it to `requests`. A GET for the description returns m_wsdl; a POST goes
 * to the handler stored by answerWith. serveCaptures registers the standard answers: fixed files
 * for most operations, and functions that choose a capture by the request's sid or filter it by
 * category. Replies are only written when the event loop runs, which is why callers wait with
 * waitUntil.
 */
#include "fakeservice.h"

#include "support/testenv.h"
#include "testpaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>

namespace korvel::test {

QString HttpRequest::operation() const
{
    // Surrounding quotes are removed, and only the text after '#' is kept if there is one. For
    // example "urn#getMode" gives getMode; with no SOAPAction header the result is empty.
    QByteArray action = headers.value("soapaction");
    action.replace('"', "");
    const int hash = action.indexOf('#');
    return QString::fromUtf8(hash >= 0 ? action.mid(hash + 1) : action);
}

int HttpRequest::intParam(const QString &name) const
{
    QDomDocument doc;
    // An unparsable body, a missing element or non-numeric text all yield 0. Handlers therefore
    // treat 0 the same as an absent parameter.
    if (!doc.setContent(body, true))
        return 0;
    const QDomNodeList nodes = doc.elementsByTagName(name);
    return nodes.isEmpty() ? 0 : nodes.at(0).toElement().text().toInt();
}

FakeService::FakeService()
{
    // Port 0 lets the system pick a free port; endpoint() and port() report whichever one was
    // given.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeService::onConnection);
}

FakeService::~FakeService() = default;

QString FakeService::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/soap2/").arg(m_server.serverPort());
}

void FakeService::answerWith(const QString &operation, const QByteArray &body, int status)
{
    // The body and status are copied into a handler. QHash::insert replaces any earlier answer for
    // the same operation.
    m_answers.insert(operation, [body, status](const HttpRequest &) { return HttpAnswer{status, body}; });
}

void FakeService::answerWith(const QString &operation, std::function<HttpAnswer(const HttpRequest &)> fn)
{
    m_answers.insert(operation, std::move(fn));
}

int FakeService::wsdlDownloads() const
{
    int n = 0;
    for (const HttpRequest &r : requests)
        if (r.method == "GET" && r.target.contains("wsdl"))
            ++n;
    return n;
}

QList<HttpRequest> FakeService::calls(const QString &operation) const
{
    QList<HttpRequest> out;
    for (const HttpRequest &r : requests)
        if (r.method == "POST" && r.operation() == operation)
            out.append(r);
    return out;
}

QByteArray FakeService::readFixture(const QString &name)
{
    QFile f(fixturePath(QStringLiteral("radioreference/") + name));
    // A fixture that cannot be opened gives a null QByteArray, not an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray FakeService::readLocal(const QString &name)
{
    // The source tree: KORVEL_FIXTURES is "<source>/../shared/fixtures".
    QString source = QStringLiteral(KORVEL_FIXTURES);
    // Cutting the known suffix off the fixture path gives the source directory, where this
    // folder's own data files live.
    source.chop(int(qstrlen("/../shared/fixtures")));
    QFile f(source + QStringLiteral("/tests/onlinedb/data/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void FakeService::serveCaptures()
{
    // If the description file is missing, m_wsdl ends up null and description requests get 404.
    setWsdl(readLocal(QStringLiteral("rr_rpc.wsdl")));
    auto fx = [](const char *n) { return readFixture(QStringLiteral("dsdneo_") + QLatin1String(n) + QStringLiteral(".xml")); };
    answerWith(QStringLiteral("getUserData"), fx("user_data"));
    answerWith(QStringLiteral("getTrsFlavor"), fx("trs_flavors"));
    answerWith(QStringLiteral("getTrsType"), fx("trs_types"));
    answerWith(QStringLiteral("getTrsVoice"), fx("trs_voices"));
    answerWith(QStringLiteral("getCountryList"), fx("country_list"));
    answerWith(QStringLiteral("getZipcodeInfo"), fx("zipcode_info"));
    answerWith(QStringLiteral("getMode"), readLocal(QStringLiteral("modes.xml")));
    answerWith(QStringLiteral("getTag"), readLocal(QStringLiteral("tags.xml")));
    answerWith(QStringLiteral("getCountryInfo"), fx("country_info"));
    answerWith(QStringLiteral("getStateInfo"), fx("state_info"));
    answerWith(QStringLiteral("getCountyInfo"), fx("county_info"));
    answerWith(QStringLiteral("getAgencyInfo"), readLocal(QStringLiteral("agency_info.xml")));
    answerWith(QStringLiteral("getSubcatFreqs"), readLocal(QStringLiteral("subcat_freqs.xml")));
    // Trunk systems by sid: 6673 P25, 220 EDACS, 8697 DMR Tier III, 12574 Cap+, 12918 NXDN,
    // 9340 DMR conventional.
    static const QMap<int, QString> systems{{6673, QStringLiteral("p25")},      {220, QStringLiteral("edacs")},
                                            {8697, QStringLiteral("dmr_tier3")}, {12574, QStringLiteral("capplus")},
                                            {12918, QStringLiteral("nxdn")},    {9340, QStringLiteral("dmr_conv")}};
    // Builds a handler that maps the request's sid to a capture name. An unknown or missing sid
    // gets status 500 with the captured authentication fault.
    auto bySid = [](const QString &prefix) {
        return [prefix](const HttpRequest &r) {
            const QString sys = systems.value(r.intParam(QStringLiteral("sid")));
            if (sys.isEmpty())
                return HttpAnswer{500, readFixture(QStringLiteral("dsdneo_fault_auth.xml"))};
            return HttpAnswer{200, readFixture(QStringLiteral("dsdneo_") + prefix + sys + QStringLiteral(".xml"))};
        };
    };
    answerWith(QStringLiteral("getTrsDetails"), bySid(QStringLiteral("trs_details_")));
    answerWith(QStringLiteral("getTrsSites"), bySid(QStringLiteral("trs_sites_")));
    // Talk groups are filtered by category as the real service does (tgCid 0: all of them).
    answerWith(QStringLiteral("getTrsTalkgroups"), [bySid](const HttpRequest &r) {
        HttpAnswer a = bySid(QStringLiteral("trs_talkgroups_"))(r);
        const int tgCid = r.intParam(QStringLiteral("tgCid"));
        if (a.status != 200 || tgCid == 0)
            return a;
        // The talk-group array is cut into items, each running from one item start to the next, or
        // to "</return>" for the last one. Only items whose tgCid element equals the requested
        // value exactly are kept.
        const QByteArray itemStart = "<item xsi:type=\"tns:Talkgroup\">";
        const QByteArray wanted = "<tgCid xsi:type=\"xsd:int\">" + QByteArray::number(tgCid) + "</tgCid>";
        const int first = a.body.indexOf(itemStart);
        const int end = a.body.lastIndexOf("</return>");
        if (first < 0 || end < 0)
            return a;
        QByteArray kept;
        int pos = first;
        while (pos >= 0 && pos < end) {
            int next = a.body.indexOf(itemStart, pos + 1);
            if (next < 0 || next > end)
                next = end;
            const QByteArray item = a.body.mid(pos, next - pos);
            if (item.contains(wanted))
                kept += item;
            // Reaching "</return>" sets pos to -1, which ends the loop.
            pos = next == end ? -1 : next;
        }
        // The text before the first item and from "</return>" on is kept unchanged around the kept
        // items.
        a.body = a.body.left(first) + kept + a.body.mid(end);
        return a;
    });
    // Only the P25 system has a captured category list; for the others one is built in the
    // same style from the categories their captured talk groups name (the first one nameless).
    answerWith(QStringLiteral("getTrsTalkgroupCats"), [bySid](const HttpRequest &r) {
        const int sid = r.intParam(QStringLiteral("sid"));
        if (sid == 6673)
            return HttpAnswer{200, readFixture(QStringLiteral("dsdneo_trs_talkgroup_cats_p25.xml"))};
        HttpRequest all = r;
        // bySid reads only sid, so this returns the unfiltered talk groups for the system,
        // whatever tgCid the request carries.
        const HttpAnswer tgs = bySid(QStringLiteral("trs_talkgroups_"))(all);
        if (tgs.status != 200)
            return tgs;
        QList<QByteArray> cids;
        const QByteArray tag = "<tgCid xsi:type=\"xsd:int\">";
        // Collects each distinct tgCid value in order of first appearance. The value is the text
        // between the opening tag and the next '<'.
        for (int pos = tgs.body.indexOf(tag); pos >= 0; pos = tgs.body.indexOf(tag, pos + 1)) {
            const int from = pos + tag.size();
            const QByteArray cid = tgs.body.mid(from, tgs.body.indexOf('<', from) - from);
            if (!cids.contains(cid))
                cids.append(cid);
        }
        QByteArray items;
        // The first category gets an empty name and the rest "Category <cid>". For cids 7 then 9
        // that gives "" and "Category 9".
        for (const QByteArray &cid : cids)
            items += "<item xsi:type=\"tns:TalkgroupCat\"><tgCid xsi:type=\"xsd:int\">" + cid
                     + "</tgCid><sid xsi:type=\"xsd:int\">" + QByteArray::number(sid)
                     + "</sid><tgCname xsi:type=\"xsd:string\">"
                     + (cid == cids.first() ? QByteArray() : "Category " + cid)
                     + "</tgCname><tgSort xsi:type=\"xsd:int\">0</tgSort></item>";
        const QByteArray body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
            "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:tns=\"http://api.radioreference.com/soap2\">"
            "<SOAP-ENV:Body><ns1:getTrsTalkgroupCatsResponse xmlns:ns1=\"http://api.radioreference.com/soap2\">"
            "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:TalkgroupCat["
            + QByteArray::number(cids.size()) + "]\">" + items
            + "</return></ns1:getTrsTalkgroupCatsResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return HttpAnswer{200, body};
    });
}

void FakeService::onConnection()
{
    // All connections already queued are drained in one call, since one newConnection signal can
    // stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The buffer is shared with the lambda, so data arriving over several readyRead signals
        // builds up in one place for each socket.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            HttpRequest req;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0);
            req.target = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const int length = req.headers.value("content-length", "0").toInt();
            // The handler waits until the whole body is there. For example, with the header ending
            // at 120 and Content-Length 300, it needs 424 bytes.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            req.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // The request is recorded before the silent check, so time-out tests can still count
            // what was sent.
            requests.append(req);
            if (silent)
                return;
            HttpAnswer answer;
            if (req.method == "GET" && req.target.contains("wsdl")) {
                answer.body = m_wsdl;
                answer.status = m_wsdl.isNull() ? 404 : 200;
            } else if (req.method == "POST" && m_answers.contains(req.operation())) {
                answer = m_answers.value(req.operation())(req);
            } else {
                answer.status = 404;
                answer.body = "not found";
            }
            // Only 200 and 500 get their own reason text; any other status is labelled Not Found.
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status)
                               + (answer.status == 200 ? " OK" : answer.status == 500 ? " Internal Server Error" : " Not Found")
                               + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                               + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
            socket->write(reply);
            // Each connection carries exactly one request and one reply ("Connection: close"), so
            // a client must open a new connection for each call.
            socket->disconnectFromHost();
        });
    }
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred() && !deadline.hasExpired())
    {
        // Events are processed for up to 20 ms at a time, so sockets and child processes in this
        // thread make progress while waiting.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // pred is checked once more after the deadline, so a condition that became true just as time
    // ran out still counts as met.
    return pred();
}

} // namespace korvel::test
