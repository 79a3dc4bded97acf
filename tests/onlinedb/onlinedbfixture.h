#pragma once
// A SoapClient talking to a FakeService on loopback, with its cache and log folders in a
// temporary folder and messages going to a scripted prompter.

#include "fakeservice.h"

#include "core/prompter.h"
#include "onlinedb/rroperations.h"
#include "onlinedb/soapclient.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test {

inline constexpr const char *TestPassword = "S3cr3t-Pw&<x>";

class OnlineDbTest : public ::testing::Test
{
protected:
    OnlineDbTest() : client(&prompter), service(client)
    {
        fake.serveCaptures();
        SoapClient::Config c;
        c.endpointBase = fake.endpoint();
        c.appKey = QStringLiteral("58204769");
        c.cacheFolder = dir.filePath(QStringLiteral("data/vandrelsoap/KORVEL"));
        c.logFolder = dir.filePath(QStringLiteral("docs"));
        c.timeoutMs = 5000;
        client.setConfig(c);
        client.setCredentials(QStringLiteral("user"), QString::fromLatin1(TestPassword));
    }

    bool init()
    {
        bool done = false, ok = false;
        client.initService([&](bool r) {
            done = true;
            ok = r;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return ok;
    }

    // Runs one RrService call to its end and returns what it delivered.
    template <typename T, typename Fn> T fetch(Fn fn)
    {
        bool done = false;
        T out{};
        fn([&](const T &r) {
            out = r;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return out;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeService fake;
    SoapClient client;
    RrService service;
};

} // namespace korvel::test
