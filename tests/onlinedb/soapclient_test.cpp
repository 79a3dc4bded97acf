// The SOAP client against a real HTTP server on loopback: the description cache, the request
// envelope, faults, transport errors, time-outs, the logs and the password.

#include "onlinedbfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QNetworkReply>
#include <QTcpServer>

using namespace korvel;
using namespace korvel::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QDomElement bodyElement(const QByteArray &envelope)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(envelope, true));
    return doc.documentElement().firstChildElement().firstChildElement();
}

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
    EXPECT_EQ(fake.requests[0].target, QByteArray("/soap2/?wsdl&v=4"));
    EXPECT_EQ(readAll(client.cachePath()), FakeService::readLocal(QStringLiteral("rr_rpc.wsdl")) + "\n");
    EXPECT_EQ(client.catalogue().portOperations.size(), 17);

    // A second Connect, even from a new client, reads the file and downloads nothing.
    SoapClient again(&prompter);
    again.setConfig(client.config());
    bool done = false, ok = false;
    again.initService([&](bool r) { done = true; ok = r; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(fake.wsdlDownloads(), 1);
    EXPECT_EQ(again.catalogue().lookupOperation(QStringLiteral("getTrsSites")).soapAction,
              QStringLiteral("http://api.radioreference.com/soap2#getTrsSites"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OnlineDbTest, EmptyCacheFileLeavesTheCatalogueEmptyButSucceeds)
{
    client.setDebug(true);
    ASSERT_TRUE(client.ensureCacheFolder());
    QFile(client.cachePath()).open(QIODevice::WriteOnly);
    EXPECT_TRUE(init());
    EXPECT_TRUE(client.catalogue().isEmpty());
    EXPECT_EQ(fake.wsdlDownloads(), 0);
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("INITSOAP7 WSDL = empty, exit function!"));
}

TEST_F(OnlineDbTest, RefusedConnectionAndErrorPagesAreNotCached)
{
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
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Error, Can not connect to server."),
                                             QStringLiteral("Error, can't load WSDL site, check firewall settings")}));
    EXPECT_FALSE(QFile::exists(client.cachePath()));

    // A server that answers the description request with an error page.
    prompter.shown.clear();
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
    c.timeoutMs = 300;
    client.setConfig(c);
    fake.silent = true;
    EXPECT_FALSE(init());
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("The web service did not answer within 1 seconds."),
                           QStringLiteral("Error, can't load WSDL site, check firewall settings")}));
    EXPECT_FALSE(client.isBusy());

    // A call that times out goes the error path and ends empty.
    fake.silent = false;
    c.timeoutMs = 5000;
    client.setConfig(c);
    prompter.shown.clear();
    ASSERT_TRUE(init());
    fake.silent = true;
    c.timeoutMs = 300;
    client.setConfig(c);
    const UserRecord none = fetch<UserRecord>([&](auto cb) {
        service.getUserData([cb](bool, const UserRecord &u) { cb(u); });
    });
    EXPECT_TRUE(none.subExpireDate.isEmpty());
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
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() == 2; }));
    client.cancel();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OnlineDbTest, RequestEnvelopeOnTheWire)
{
    ASSERT_TRUE(init());
    fetch<QList<Talkgroup>>([&](auto cb) { service.getTrsTalkgroups(6673, 15747, cb); });
    ASSERT_EQ(fake.calls(QStringLiteral("getTrsTalkgroups")).size(), 1);
    const HttpRequest req = fake.calls(QStringLiteral("getTrsTalkgroups")).first();
    EXPECT_EQ(req.target, QByteArray("/soap2/index.php"));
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
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("password")).text(), QString::fromLatin1(TestPassword));
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("appKey")).text(), QStringLiteral("58204769"));
    EXPECT_EQ(auth.firstChildElement(QStringLiteral("version")).text(), QStringLiteral("4"));
}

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
    fake.answerWith(QStringLiteral("getUserData"), FakeService::readFixture(QStringLiteral("dsdneo_fault_auth.xml")), 500);
    bool done = false, ok = true;
    service.getUserData([&](bool r, const UserRecord &) { done = true; ok = r; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("FaultCode:   AUTH\nFaultActor:  \nFaultString: Invalid Username or Password.  Make sure you "
                             "are logging in with your username and not your email address.\nFaultDetail: "));
    EXPECT_TRUE(prompter.shown[1].text.startsWith(
        QStringLiteral("Oeps, an error occurred: %1 - ").arg(int(QNetworkReply::InternalServerError))));

    const QString faultLog = QString::fromLatin1(readAll(client.faultLogPath()));
    const QStringList lines = faultLog.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("Application: 250"));
    EXPECT_EQ(lines[2], QStringLiteral("Key:58204769"));
    EXPECT_EQ(lines[3], QStringLiteral("USer:user"));
    EXPECT_EQ(lines[4], QStringLiteral("PW:********"));
    EXPECT_EQ(lines[5], QStringLiteral("Version:4"));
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
    QFile::remove(client.cachePath());
    ASSERT_TRUE(init());
    fetch<LookupList>([&](auto cb) { service.getTrsType(cb); });
    fetch<LookupList>([&](auto cb) { service.getTag(cb); });
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("SET_HTTP RESPONSE:"));
    EXPECT_TRUE(readAll(client.soapLogPath()).contains("PW:********"));
    const QByteArray raw(TestPassword);
    const QByteArray escaped = QString::fromLatin1(TestPassword).toHtmlEscaped().toLatin1();
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QByteArray content = readAll(it.next());
        ++files;
        EXPECT_FALSE(content.contains(raw)) << it.filePath().toStdString();
        EXPECT_FALSE(content.contains(escaped)) << it.filePath().toStdString();
    }
    EXPECT_EQ(files, 3); // RR_Soap.wsdl, faultlog.txt, soaplog.txt

    // Unticking deletes the debug log.
    EXPECT_TRUE(client.setDebug(false));
    EXPECT_FALSE(QFile::exists(client.soapLogPath()));
}

TEST_F(OnlineDbTest, UnexpectedResponseElementTakesNothingOver)
{
    ASSERT_TRUE(init());
    fake.answerWith(QStringLiteral("getTag"), FakeService::readFixture(QStringLiteral("dsdneo_user_data.xml")));
    const LookupList tags = fetch<LookupList>([&](auto cb) { service.getTag(cb); });
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Unexpected Return:getUserDataResponse - getTag")});
}
