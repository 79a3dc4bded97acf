// Reading the service description: every operation gets its own messages and soapAction.

#include "fakeservice.h"

#include "onlinedb/servicecatalogue.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

// The doc-literal fixture must yield, for every port operation, input and output messages named
// tns: plus the operation name plus Request or Response, and a soapAction of the target namespace,
// a '#' and the name.
TEST(ServiceCatalogue, DocLiteralDescriptionGivesEachOperationItsOwnEntries)
{
    const QByteArray text = FakeService::readFixture(QStringLiteral("wsdl2go_radioreference_doc-literal.wsdl"));
    ASSERT_FALSE(text.isEmpty());
    ServiceCatalogue cat;
    QStringList errors;
    ASSERT_TRUE(cat.parseWsdl(QString::fromUtf8(text), &errors));
    // Any parse errors are printed one per line when this check fails.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cat.targetNamespace, QStringLiteral("http://api.radioreference.com/soap2"));
    // The port and binding sections list the same 31 operations, so each one can be found in both.
    EXPECT_EQ(cat.portOperations.size(), 31);
    EXPECT_EQ(cat.bindingOperations.size(), 31);

    for (const auto &p : cat.portOperations) {
        const OperationInfo info = cat.lookupOperation(p.name);
        EXPECT_EQ(info.inputMessage, QStringLiteral("tns:") + p.name + QStringLiteral("Request")) << p.name.toStdString();
        EXPECT_EQ(info.outputMessage, QStringLiteral("tns:") + p.name + QStringLiteral("Response"));
        EXPECT_EQ(info.soapAction, QStringLiteral("http://api.radioreference.com/soap2#") + p.name);
    }
    // A name that is not there leaves the entries empty; the case must match.
    const OperationInfo none = cat.lookupOperation(QStringLiteral("gettrssites"));
    EXPECT_TRUE(none.inputMessage.isEmpty());
    EXPECT_TRUE(none.soapAction.isEmpty());
}

// No error list is passed, so the errors argument is optional. The RPC description is read as
// Latin-1.
TEST(ServiceCatalogue, RpcDescription)
{
    ServiceCatalogue cat;
    ASSERT_TRUE(cat.parseWsdl(QString::fromLatin1(FakeService::readLocal(QStringLiteral("rr_rpc.wsdl")))));
    const OperationInfo tg = cat.lookupOperation(QStringLiteral("getTrsTalkgroups"));
    EXPECT_EQ(tg.inputMessage, QStringLiteral("tns:getTrsTalkgroupsRequest"));
    EXPECT_EQ(tg.outputMessage, QStringLiteral("tns:getTrsTalkgroupsResponse"));
    EXPECT_EQ(tg.soapAction, QStringLiteral("http://api.radioreference.com/soap2#getTrsTalkgroups"));
    // unqualified drops the prefix up to the colon: "tns:getTrsTalkgroupsResponse" becomes
    // "getTrsTalkgroupsResponse".
    EXPECT_EQ(OperationInfo::unqualified(tg.outputMessage), QStringLiteral("getTrsTalkgroupsResponse"));
    EXPECT_EQ(cat.lookupOperation(QStringLiteral("getUserData")).soapAction,
              QStringLiteral("http://api.radioreference.com/soap2#getUserData"));
}

// op appears twice in the binding with different actions, and the first one seen is kept.
TEST(ServiceCatalogue, FirstMatchWinsAndBrokenTextLeavesItEmpty)
{
    const QString wsdl = QStringLiteral(
        "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' "
        "targetNamespace='urn:x'>"
        "<binding name='b'><operation name='op'><soap:operation soapAction='urn:x#first'/></operation>"
        "<operation name='op'><soap:operation soapAction='urn:x#second'/></operation>"
        "<operation name='other'><input/></operation></binding>"
        "<portType name='p'><operation name='op'><input message='tns:a'/><output message='tns:b'/></operation></portType>"
        "</definitions>");
    ServiceCatalogue cat;
    QStringList errors;
    ASSERT_TRUE(cat.parseWsdl(wsdl, &errors));
    EXPECT_EQ(cat.lookupOperation(QStringLiteral("op")).soapAction, QStringLiteral("urn:x#first"));
    EXPECT_EQ(cat.lookupOperation(QStringLiteral("op")).inputMessage, QStringLiteral("tns:a"));
    // "other" has no soap:operation of its own: reported, and it does not borrow op's action.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(cat.lookupOperation(QStringLiteral("other")).soapAction.isEmpty());

    // A failed parse also clears what the earlier successful parse had put into cat; the catalogue
    // does not keep stale entries.
    EXPECT_FALSE(cat.parseWsdl(QStringLiteral("<definitions><portType>")));
    EXPECT_TRUE(cat.isEmpty());
}
