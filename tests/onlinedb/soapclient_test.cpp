// The SOAP client against a real HTTP server on loopback: the description cache, the request
// envelope, faults, transport errors, time-outs, the logs and the password.

#include "onlinedbfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QNetworkReply>
#include <QTcpServer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QCoreApplication>

#include <atomic>

using namespace korvel;
using namespace korvel::test;

namespace {

// A file that cannot be opened reads as empty, so the checks fail on the content instead of
// raising an error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The path goes from Envelope to its first child, Body, and then to Body's first child, the method
// or response element. This assumes no Header element comes before Body.
QDomElement bodyElement(const QByteArray &envelope)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(envelope, true));
    return doc.documentElement().firstChildElement().firstChildElement();
}

// Local names ignore namespace prefixes, and the list keeps document order, so the checks also fix
// the order of the children.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.localName();
    return names;
}

} // namespace

TEST_F(OnlineDbTest, FirstConnectDownloadsAndCachesTheDescriptionSecondUsesTheCache)
{
    ASSERT_TRUE(init());
    EXPECT_EQ(fake.wsdlDownloads(), 1);
    ASSERT_EQ(fake.requests.size(), 1);
    // The only request so far is the description download, addressed with the query "?wsdl&v=4".
    EXPECT_EQ(fake.requests[0].target, QByteArray("/soap2/?wsdl&v=4"));
    // The cache file holds the downloaded bytes followed by one added newline.
    EXPECT_EQ(readAll(client.cachePath()), FakeService::readLocal(QStringLiteral("rr_rpc.wsdl")) + "\n");
    // The RPC description lists 17 operations, against 31 in the doc-literal fixture.
    EXPECT_EQ(client.catalogue().portOperations.size(), 17);

    // A second Connect, even from a new client, reads the file and downloads nothing.
    SoapClient again(&prompter);
    // The copied config points the new client at the same cache file, which is why it finds the
    // description there.
    again.setConfig(client.config());
    bool done = false, ok = false;
    again.initService([&](bool r) { done = true; ok = r; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(fake.wsdlDownloads(), 1);
    EXPECT_EQ(again.catalogue().lookupOperation(QStringLiteral("getTrsSites")).soapAction,
              QStringLiteral("http://api.radioreference.com/soap2#getTrsSites"));
    // Neither connect showed a message.
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// An existing cache file, even an empty one, stops the download. The connect then succeeds with an
// empty catalogue, and the debug log records the empty description.
TEST_F(OnlineDbTest, EmptyCacheFileLeavesTheCatalogueEmptyButSucceeds)
{
    client.setDebug(true);
    ASSERT_TRUE(client.ensureCacheFolder());
    // The temporary QFile opened for writing creates a zero-length file and closes it at the end
    // of the statement.
    QFile(client.cachePath()).open(QIODevice::WriteOnly);
    EXPECT_TRUE(init());
    EXPECT_TRUE(client.catalogue().isEmpty());
    EXPECT_EQ(fake.wsdlDownloads(), 0);
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("INITSOAP7 WSDL = empty, exit function!"));
}

TEST_F(OnlineDbTest, RefusedConnectionAndErrorPagesAreNotCached)
{
    // Listening on port 0 gets a free port. The probe closes when it leaves scope, so that port is
    // very likely to refuse connections.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    SoapClient::Config c = client.config();
    c.endpointBase = QStringLiteral("http://127.0.0.1:%1/soap2/").arg(closedPort);
    client.setConfig(c);
    EXPECT_FALSE(init());
    // Two messages come in order: the connection error, then the general message about failing to
    // load the description.
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Error, Can not connect to server."),
                                             QStringLiteral("Error, can't load WSDL site, check firewall settings")}));
    EXPECT_FALSE(QFile::exists(client.cachePath()));

    // A server that answers the description request with an error page.
    prompter.shown.clear();
    // With an empty description set, the fake answers the description request with an error
    // status; the next check expects 404.
    fake.setWsdl(QByteArray());
    c.endpointBase = fake.endpoint();
    client.setConfig(c);
    EXPECT_FALSE(init());
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("HTTP connect error: 404 - ")));
    EXPECT_FALSE(QFile::exists(client.cachePath()));
}

TEST_F(OnlineDbTest, SilentServerTimesOut)
{
    SoapClient::Config c = client.config();
    // The time-out is 300 ms, and the message shows it as 1 seconds.
    c.timeoutMs = 300;
    client.setConfig(c);
    fake.silent = true;
    EXPECT_FALSE(init());
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("The web service did not answer within 1 seconds."),
                           QStringLiteral("Error, can't load WSDL site, check firewall settings")}));
    // After a time-out the client is no longer busy, so a new call can start.
    EXPECT_FALSE(client.isBusy());

    // A call that times out goes the error path and ends empty.
    fake.silent = false;
    c.timeoutMs = 5000;
    client.setConfig(c);
    prompter.shown.clear();
    ASSERT_TRUE(init());
    // Silence is switched on only after a successful connect, so that only the operation call
    // times out and not the description download.
    fake.silent = true;
    c.timeoutMs = 300;
    client.setConfig(c);
    const UserRecord none = fetch<UserRecord>([&](auto cb) {
        // The success flag is ignored, and the check relies on the empty record alone.
        service.getUserData([cb](bool, const UserRecord &u) { cb(u); });
    });
    EXPECT_TRUE(none.subExpireDate.isEmpty());
    // The error code in the message is the numeric value of QNetworkReply::TimeoutError.
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("Oeps, an error occurred: %1 - The web service did not answer within 1 seconds.")
                  .arg(int(QNetworkReply::TimeoutError)));
}

TEST_F(OnlineDbTest, CancelEndsACallSilently)
{
    ASSERT_TRUE(init());
    fake.silent = true;
    bool done = false;
    SoapCallResult result;
    client.call(QStringLiteral("getUserData"), {}, [&](const SoapCallResult &r) { done = true; result = r; });
    EXPECT_TRUE(client.isBusy());
    // The test waits until the fake has seen two requests, the description download and this call,
    // so cancel hits a request that is in flight rather than one not yet sent.
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() == 2; }));
    client.cancel();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // A cancelled call still runs its callback, marked cancelled and not ok, and shows no message.
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OnlineDbTest, RequestEnvelopeOnTheWire)
{
    ASSERT_TRUE(init());
    // 15747 is passed as the second argument and comes out as the tgCid element of the request.
    fetch<QList<Talkgroup>>([&](auto cb) { service.getTrsTalkgroups(6673, 15747, cb); });
    ASSERT_EQ(fake.calls(QStringLiteral("getTrsTalkgroups")).size(), 1);
    const HttpRequest req = fake.calls(QStringLiteral("getTrsTalkgroups")).first();
    EXPECT_EQ(req.target, QByteArray("/soap2/index.php"));
    // Header names are looked up in lower case. The soapAction value is sent inside double quotes.
    EXPECT_EQ(req.headers.value("soapaction"), QByteArray("\"http://api.radioreference.com/soap2#getTrsTalkgroups\""));
    EXPECT_TRUE(req.headers.value("content-type").startsWith("text/xml"));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(req.body, true));
    const QDomElement env = doc.documentElement();
    EXPECT_EQ(env.namespaceURI(), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
    EXPECT_EQ(env.attributeNS(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("encodingStyle")),
              QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
    const QDomElement method = bodyElement(req.body);
    EXPECT_EQ(method.localName(), QStringLiteral("getTrsTalkgroupsRequest"));
    EXPECT_EQ(method.namespaceURI(), QStringLiteral("http://api.radioreference.com/soap2"));
    // Parameters the caller did not give, tgTag and tgDec, are still sent, in a fixed order, with
    // authInfo last.
    EXPECT_EQ(childNames(method), (QStringList{QStringLiteral("sid"), QStringLiteral("tgCid"), QStringLiteral("tgTag"),
                                                QStringLiteral("tgDec"), QStringLiteral("authInfo")}));
    EXPECT_EQ(method.firstChildElement(QStringLiteral("sid")).text(), QStringLiteral("6673"));
    EXPECT_EQ(method.firstChildElement(QStringLiteral("sid"))
                  .attributeNS(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type")),
              QStringLiteral("xsd:int"));
    EXPECT_EQ(method.firstChildElement(QStringLiteral("tgCid")).text(), QStringLiteral("15747"));
    const QDomElement auth = method.firstChildElement(QStringLiteral("authInfo"));
    EXPECT_EQ(childNames(auth), (QStringList{QStringLiteral("username"), QStringLiteral("password"),
                                              QStringLiteral("appKey"), QStringLiteral("version")}));
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("username")).text(), QStringLiteral("user"));
    // After DOM parsing the password reads back exactly, which shows its special XML characters
    // were escaped on the wire.
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("password")).text(), QString::fromLatin1(TestPassword));
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("appKey")).text(), QStringLiteral("58204769"));
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("version")).text(), QStringLiteral("4"));
}

// Only the county call's method element uses the namespace with a trailing slash; the state call
// that follows keeps the plain one.
TEST_F(OnlineDbTest, CountyCallAloneHasTheNamespaceWithATrailingSlash)
{
    ASSERT_TRUE(init());
    fetch<CountyRecord>([&](auto cb) { service.getCountyInfo(841, cb); });
    fetch<StateRecord>([&](auto cb) { service.getStateInfo(19, cb); });
    const QDomElement county = bodyElement(fake.calls(QStringLiteral("getCountyInfo")).value(0).body);
    EXPECT_EQ(county.namespaceURI(), QStringLiteral("http://api.radioreference.com/soap2/"));
    EXPECT_EQ(county.firstChildElement(QStringLiteral("ctid")).text(), QStringLiteral("841"));
    const QDomElement state = bodyElement(fake.calls(QStringLiteral("getStateInfo")).value(0).body);
    EXPECT_EQ(state.namespaceURI(), QStringLiteral("http://api.radioreference.com/soap2"));
}

// The envelope is built with no network involved, and its bytes are compared exactly. The '&' in
// "p&w" must appear as "&amp;".
TEST(SoapEnvelope, ExactBytesOfOneRequest)
{
    const QByteArray env = buildRequestEnvelope(
        QStringLiteral("getTrsDetailsRequest"), QStringLiteral("http://api.radioreference.com/soap2"),
        QStringLiteral("http://api.radioreference.com/soap2"), {{QStringLiteral("sid"), 6673}},
        {QStringLiteral("user"), QStringLiteral("p&w"), QStringLiteral("58204769"), QStringLiteral("4")});
    EXPECT_EQ(env.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:tns=\"http://api.radioreference.com/soap2\" "
              "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
              "<SOAP-ENV:Body><ns1:getTrsDetailsRequest xmlns:ns1=\"http://api.radioreference.com/soap2\">"
              "<sid xsi:type=\"xsd:int\">6673</sid>"
              "<authInfo xsi:type=\"tns:authInfo\"><username xsi:type=\"xsd:string\">user</username>"
              "<password xsi:type=\"xsd:string\">p&amp;w</password><appKey xsi:type=\"xsd:string\">58204769</appKey>"
              "<version xsi:type=\"xsd:string\">4</version></authInfo>"
              "</ns1:getTrsDetailsRequest></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST_F(OnlineDbTest, FaultGivesTheFourLineMessageAndAMaskedFaultLog)
{
    client.setDebug(true);
    ASSERT_TRUE(init());
    // The fault body is served with HTTP status 500.
    fake.answerWith(QStringLiteral("getUserData"), FakeService::readFixture(QStringLiteral("dsdneo_fault_auth.xml")), 500);
    bool done = false, ok = true;
    service.getUserData([&](bool r, const UserRecord &) { done = true; ok = r; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompter.shown.size(), 2);
    // The fault message always has four labelled lines, and an empty actor and detail keep their
    // labels.
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("FaultCode:   AUTH\nFaultActor:  \nFaultString: Invalid Username or Password.  Make sure you "
                             "are logging in with your username and not your email address.\nFaultDetail: "));
    EXPECT_TRUE(prompter.shown[1].text.startsWith(
        QStringLiteral("Oeps, an error occurred: %1 - ").arg(int(QNetworkReply::InternalServerError))));

    const QString faultLog = QString::fromLatin1(readAll(client.faultLogPath()));
    // The fault log's lines end in CRLF, and empty lines are skipped before counting seven.
    const QStringList lines = faultLog.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("Application: 250"));
    EXPECT_EQ(lines[2], QStringLiteral("Key:********")); // the application key is masked like the password
    EXPECT_EQ(lines[3], QStringLiteral("USer:user"));
    EXPECT_EQ(lines[4], QStringLiteral("PW:********"));
    EXPECT_EQ(lines[5], QStringLiteral("Version:4"));
    // The request envelope copied into the fault log has its password element masked as well.
    EXPECT_TRUE(lines[6].contains(QStringLiteral("<password xsi:type=\"xsd:string\">********</password>")));
}

TEST_F(OnlineDbTest, PasswordNeverReachesAFileAndUntickedDebugWritesNothing)
{
    // Unticked: a whole session with a fault writes neither log.
    ASSERT_TRUE(init());
    fake.answerWith(QStringLiteral("getTag"), FakeService::readFixture(QStringLiteral("dsdneo_fault_auth.xml")), 500);
    fetch<LookupList>([&](auto cb) { service.getTag(cb); });
    EXPECT_FALSE(QFile::exists(client.soapLogPath()));
    EXPECT_FALSE(QFile::exists(client.faultLogPath()));

    // Ticked: everything is logged, the password nowhere, neither raw nor XML-escaped.
    client.setDebug(true);
    // Removing the cache makes this connect download the description again while logging is on.
    QFile::remove(client.cachePath());
    ASSERT_TRUE(init());
    fetch<LookupList>([&](auto cb) { service.getTrsType(cb); });
    fetch<LookupList>([&](auto cb) { service.getTag(cb); });
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("SET_HTTP RESPONSE:"));
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("PW:********"));
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("<appKey xsi:type=\"xsd:string\">********</appKey>"));
    // Both forms are searched for: the raw password and its HTML-escaped form, in which '&', '<'
    // and '>' become entities.
    const QByteArray raw(TestPassword);
    const QByteArray escaped = QString::fromLatin1(TestPassword).toHtmlEscaped().toLatin1();
    // Every file under the temporary folder is searched, recursively, including the cached
    // description.
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QByteArray content = readAll(it.next());
        ++files;
        EXPECT_FALSE(content.contains(raw)) << it.filePath().toStdString();
        EXPECT_FALSE(content.contains(escaped)) << it.filePath().toStdString();
        EXPECT_FALSE(content.contains("58204769")) << it.filePath().toStdString(); // the application key
    }
    EXPECT_EQ(files, 3); // RR_Soap.wsdl, faultlog.txt, soaplog.txt

    // Unticking deletes the debug log.
    EXPECT_TRUE(client.setDebug(false));
    EXPECT_FALSE(QFile::exists(client.soapLogPath()));
}

// getTag is answered with a getUserDataResponse. The list stays empty, and the message names both
// the element received and the operation called.
TEST_F(OnlineDbTest, UnexpectedResponseElementTakesNothingOver)
{
    ASSERT_TRUE(init());
    fake.answerWith(QStringLiteral("getTag"), FakeService::readFixture(QStringLiteral("dsdneo_user_data.xml")));
    const LookupList tags = fetch<LookupList>([&](auto cb) { service.getTag(cb); });
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Unexpected Return:getUserDataResponse - getTag")});
}

// Hostile answers end in a message; the program goes on and the next call works.
TEST_F(OnlineDbTest, HostileAnswersEndInAMessage)
{
    ASSERT_TRUE(init());
    QTemporaryDir secretDir;
    const QString secretPath = secretDir.filePath(QStringLiteral("secret.txt"));
    {
        QFile f(secretPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TOP-SECRET-MARKER");
    }
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    const QByteArray envStart =
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:ns1=\"http://api.radioreference.com/soap2\"><SOAP-ENV:Body><ns1:getUserDataResponse><return>";
    const QByteArray envEnd = "</return></ns1:getUserDataResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

    // 30000 nested elements go far beyond the 64-level limit named in the expected message.
    QByteArray deep = head + envStart;
    for (int i = 0; i < 30000; ++i)
        deep += "<a>";
    for (int i = 0; i < 30000; ++i)
        deep += "</a>";
    deep += envEnd;

    // A valid envelope padded past the size limit with a long text.
    QByteArray huge = head + envStart + "<subExpireDate>" + QByteArray(MaxResponseBytes + 1024, 'x')
                      + "</subExpireDate>" + envEnd;

    // Each entity lol1 to lol9 holds ten references to the one before it, so lol9 would expand to
    // ten to the ninth power copies of "lol". The expected outcome is rejection as not a SOAP
    // envelope.
    QByteArray laughs = head + "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
    for (int i = 2; i <= 9; ++i) {
        QByteArray refs;
        for (int k = 0; k < 10; ++k)
            refs += "&lol" + QByteArray::number(i - 1) + ";";
        laughs += "<!ENTITY lol" + QByteArray::number(i) + " \"" + refs + "\">";
    }
    laughs += "]>" + envStart + "<subExpireDate>&lol9;</subExpireDate>" + envEnd;

    // The external entity names the local marker file. The expected outcome is that the answer is
    // accepted and the marker text appears in no field.
    const QByteArray external = head + "<!DOCTYPE e [<!ENTITY xxe SYSTEM \"file://" + secretPath.toUtf8()
                                + "\">]>" + envStart + "<username>&xxe;</username><subExpireDate>11-24-2026&xxe;"
                                + "</subExpireDate>" + envEnd;

    struct Case
    {
        const char *what;
        QByteArray body;
        QString message; // empty: the answer is taken, without the entity's content
    };
    const Case cases[] = {
        {"deep", deep, QStringLiteral("Oeps, an error occurred: -1 - The answer is nested more than 64 levels deep.")},
        {"huge", huge, QStringLiteral("Oeps, an error occurred: -1 - The answer is larger than 16 MB.")},
        {"billion laughs", laughs, QStringLiteral("Oeps, an error occurred: -1 - The answer is not a SOAP envelope.")},
        {"external entity", external, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompter.shown.clear();
        fake.answerWith(QStringLiteral("getUserData"), c.body);
        bool done = false, ok = false;
        UserRecord user;
        service.getUserData([&](bool r, const UserRecord &u) {
            done = true;
            ok = r;
            user = u;
        });
        // The wait allows up to 30000 ms here, because the large and deep answers can take longer
        // to reject than a normal reply.
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
        EXPECT_FALSE(client.isBusy());
        // In the external-entity case the answer is accepted and subExpireDate keeps only its
        // literal text, because the entity adds nothing.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(prompter.shown.isEmpty());
            EXPECT_EQ(user.subExpireDate, QStringLiteral("11-24-2026"));
            EXPECT_FALSE(user.username.contains(QStringLiteral("SECRET")));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(user.subExpireDate.isEmpty());
            EXPECT_EQ(prompter.texts(), QStringList{c.message});
        }
    }
    // The client still works afterwards.
    prompter.shown.clear();
    // A normal answer after the rejected ones proves the client's state recovered.
    fake.answerWith(QStringLiteral("getUserData"), FakeService::readFixture(QStringLiteral("dsdneo_user_data.xml")));
    bool done = false;
    UserRecord user;
    service.getUserData([&](bool, const UserRecord &u) {
        done = true;
        user = u;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(user.subExpireDate, QStringLiteral("11-24-2026"));
}

// The answer is decoded while the window's event loop keeps running: a decoder held back on
// purpose does not stop a timer of the window's thread from firing.
namespace {
// decodeStarted tells the test that decoding has begun. decodeRelease holds the decoder until the
// test lets it go.
QSemaphore decodeStarted;
QSemaphore decodeRelease;
std::atomic<bool> decodedOnMainThread{true};
// heldDecoder is installed through Config::decode. It records whether it runs on the application's
// main thread, then blocks until released before decoding for real.
SoapResponse heldDecoder(const QByteArray &bytes)
{
    decodedOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    decodeStarted.release();
    decodeRelease.acquire();
    return parseResponseEnvelope(bytes);
}
} // namespace

TEST_F(OnlineDbTest, AnswersAreDecodedOffTheWindowThread)
{
    ASSERT_TRUE(init());
    SoapClient::Config c = client.config();
    c.decode = heldDecoder;
    client.setConfig(c);
    bool done = false;
    UserRecord user;
    service.getUserData([&](bool, const UserRecord &u) {
        done = true;
        user = u;
    });
    // The test polls until a release is available, then acquires it. This consumes the signal so
    // that the second call's wait needs a fresh one.
    ASSERT_TRUE(waitUntil([&] { return decodeStarted.available() > 0; }));
    decodeStarted.acquire();
    EXPECT_FALSE(decodedOnMainThread);
    EXPECT_TRUE(client.isBusy());
    bool ticked = false;
    // A zero-delay timer fires only if the main event loop keeps running while the decoder is
    // blocked.
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(waitUntil([&] { return ticked; }));
    // No result is delivered while the decoder is still held.
    EXPECT_FALSE(done);
    decodeRelease.release();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(user.subExpireDate, QStringLiteral("11-24-2026"));
    EXPECT_FALSE(client.isBusy());

    // Cancelling while the answer is decoded ends the call silently.
    done = false;
    SoapCallResult result;
    client.call(QStringLiteral("getUserData"), {}, [&](const SoapCallResult &r) {
        done = true;
        result = r;
    });
    ASSERT_TRUE(waitUntil([&] { return decodeStarted.available() > 0; }));
    decodeStarted.acquire();
    // Cancel comes while the decoder is blocked, and the release follows, so the worker finishes.
    // The callback still reports cancelled and not ok.
    client.cancel();
    decodeRelease.release();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// The decoder itself: a table of small answers, including what the window never sees.
TEST(SoapEnvelope, DecoderLimitsAndShapes)
{
    // The envelope is minimal but declares the xsi namespace, so nil and type attributes can be
    // recognised.
    auto env = [](const QByteArray &inner) {
        return "<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><E:Body>"
               + inner + "</E:Body></E:Envelope>";
    };
    // nested wraps "v" in the given number of <a> elements.
    auto nested = [](int depth) {
        QByteArray x;
        for (int i = 0; i < depth; ++i)
            x += "<a>";
        x += "v";
        for (int i = 0; i < depth; ++i)
            x += "</a>";
        return x;
    };
    // first is the name of the first body element. It is empty when the body is empty or the
    // envelope is rejected.
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool wellFormed;
        QString first;
    };
    // Envelope and Body take two levels: 62 more fit, 63 do not.
    const Case cases[] = {
        {"at the depth limit", env(nested(MaxResponseDepth - 2)), true, QStringLiteral("a")},
        {"one beyond", env(nested(MaxResponseDepth - 1)), false, QString()},
        {"truncated", env("<r><x>1</x>").left(60), false, QString()},
        {"empty body", env(""), true, QString()},
        {"undeclared entity", env("<r>&nope;</r>"), false, QString()},
        {"nil and array", env("<r><n xsi:nil=\"true\"/><l xsi:type=\"E:Array\"><i>1</i></l><t> x </t></r>"), true,
         QStringLiteral("r")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SoapResponse r = parseResponseEnvelope(c.bytes);
        EXPECT_EQ(r.wellFormed, c.wellFormed);
        EXPECT_EQ(r.firstBodyElement, c.first);
        // The error text is empty exactly when the envelope is well formed.
        EXPECT_EQ(r.error.isEmpty(), c.wellFormed);
    }
    // cases[5] is the "nil and array" answer, decoded again to inspect its node tree.
    const SoapResponse shapes = parseResponseEnvelope(cases[5].bytes);
    ASSERT_EQ(shapes.body.children.size(), 3);
    EXPECT_TRUE(shapes.body.children[0].isNull);
    EXPECT_TRUE(shapes.body.children[1].isArray);
    EXPECT_EQ(shapes.body.children[1].children.value(0).text, QStringLiteral("1"));
    // Text keeps its surrounding spaces and is not trimmed.
    EXPECT_EQ(shapes.body.textOf(QStringLiteral("t")), QStringLiteral(" x "));

    // A DOM element decodes without recursion too, its levels below the limit left out.
    QDomDocument doc;
    // The document is parsed without namespace processing and is 200 levels deep.
    ASSERT_TRUE(doc.setContent(nested(200)));
    const SoapNode node = SoapNode::fromElement(doc.documentElement());
    // The count starts at 1 for the root and adds one for each first child followed down.
    int levels = 1;
    for (const SoapNode *n = &node; n->hasChildren(); n = &n->children.first())
        ++levels;
    // The converted tree stops at exactly MaxSoapDepth levels; anything deeper is left out.
    EXPECT_EQ(levels, MaxSoapDepth);
}

// Only a service description is cached: a login page answering with "200 OK", or a
// description without the operations the browser calls, is refused and leaves no cache file,
// so the next Connect asks again.
TEST_F(OnlineDbTest, OnlyADescriptionIsCached)
{
    const QByteArray wsdl = FakeService::readLocal(QStringLiteral("rr_rpc.wsdl"));
    QByteArray partial = wsdl;
    // Renaming the operation in a copy of the description leaves it without getTrsTalkgroups.
    partial.replace("getTrsTalkgroups\"", "getTrsTalkgroupsOld\"");
    const QByteArray portal = "<html><head><title>Hotel WiFi</title></head><body><form action=\"/login\">"
                              "<input name=\"room\"></form></body></html>";
    RrService rr(client);
    // Three refused answers are tried in turn: an HTML login page, an empty definitions element,
    // and the description missing one operation.
    for (const QByteArray &answer : {portal, QByteArray("<definitions/>"), partial}) {
        SCOPED_TRACE(answer.left(40).toStdString());
        prompter.shown.clear();
        fake.setWsdl(answer);
        EXPECT_FALSE(init());
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Error, can't load WSDL site, check firewall settings")});
        EXPECT_FALSE(QFile::exists(client.cachePath()));
    }
    prompter.shown.clear();
    fake.setWsdl(wsdl);
    ASSERT_TRUE(init());
    EXPECT_TRUE(QFile::exists(client.cachePath()));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Dropping the cache makes the next Connect download again.
    const int downloads = fake.wsdlDownloads();
    // dropCache returns true and removes the cache file.
    EXPECT_TRUE(client.dropCache());
    EXPECT_FALSE(QFile::exists(client.cachePath()));
    ASSERT_TRUE(init());
    // Exactly one more description download happens after the cache is dropped.
    EXPECT_EQ(fake.wsdlDownloads(), downloads + 1);
}
