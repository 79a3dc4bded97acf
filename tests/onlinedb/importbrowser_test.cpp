// The import browser without its window, against the loopback service: the login chain and
// where it stops, answers of an older choice dropped, the subcategories fetched one by one
// (the county's once), and what Import does with a trunk system's sites.

#include "fakeservice.h"
#include "recordingservices.h"

#include "core/memoryimage.h"
#include "onlinedb/importbrowser.h"
#include "onlinedb/passwordstore.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr const char *LogicPassword = "L0gic&Pw";

// One browser on its own folders, service and password store, recording what it tells.
struct BrowserRig
{
    // The fake serves its recorded answers and the settings are pointed at its endpoint before the
    // browser is built from them, so the browser's first call goes to the loopback service.
    BrowserRig()
    {
        fake.serveCaptures();
        settings.endpoint = fake.endpoint();
        browser = std::make_unique<ImportBrowser>(
            env.session, services, store, sessionPasswords, settings,
            ImportBrowser::Folders{data.filePath(QStringLiteral("cache")), data.filePath(QStringLiteral("docs"))});
        ImportBrowser *b = browser.get();
        QObject::connect(b, &ImportBrowser::statusChanged, [this](const QString &t) { statuses << t; });
        QObject::connect(b, &ImportBrowser::progressChanged, [this](int p) { progress << p; });
        // The connected lambda takes none of the signal's arguments and appends only the name, so
        // events keeps the order in which the signals came.
        auto record = [this, b](auto signal, const char *name) {
            QObject::connect(b, signal, [this, name] { events << QString::fromLatin1(name); });
        };
        record(&ImportBrowser::loggedInAs, "loggedIn");
        record(&ImportBrowser::lookupListsLoaded, "lookups");
        record(&ImportBrowser::statesLoaded, "states");
        record(&ImportBrowser::stateLoaded, "state");
        record(&ImportBrowser::countyLoaded, "county");
        record(&ImportBrowser::trunkInfoLoaded, "trunkInfo");
        record(&ImportBrowser::treesLoaded, "trees");
        record(&ImportBrowser::imported, "imported");
        // Every rig starts with a user and the password, so logIn needs nothing more; cases about
        // missing values overwrite both.
        browser->setUser(QStringLiteral("user"));
        browser->setPassword(QString::fromLatin1(LogicPassword));
    }

    // Only POST requests count as service operations, listed in the order the fake received them;
    // other requests are left out.
    QStringList operations() const
    {
        QStringList out;
        for (const HttpRequest &r : fake.requests)
            if (r.method == "POST")
                out << r.operation();
        return out;
    }

    // Connect, and wait until the lookup lists are in.
    bool logIn()
    {
        browser->connectToService();
        // False if the lookups event does not arrive before waitUntil gives up.
        return waitUntil([&] { return events.contains(QStringLiteral("lookups")); });
    }

    // Waits for the answer of the last choice and for nothing else to be in flight.
    bool settle(const QString &event)
    {
        // The event and an idle client must hold at the same check; the second wait then repeats
        // the idle check, in case handling the event started another request.
        return waitUntil([&] { return events.contains(event) && !browser->client().isBusy(); })
               && waitUntil([&] { return !browser->client().isBusy(); });
    }

    // What the browser tells outlives it.
    QStringList statuses, events;
    QList<int> progress;
    TestEnv env;
    QTemporaryDir data;
    FakeService fake;
    RecordingServices services;
    MemoryPasswordStore store;
    SessionPasswords sessionPasswords;
    BrowserSettings settings;
    // Declared last, so destroyed first: the browser goes before the service, stores, settings and
    // environment it was built on.
    std::unique_ptr<ImportBrowser> browser;
};

// The keys of a node and everything below it.
QSet<QString> keysUnder(const BrowserSelection::TreeNode &node)
{
    // The node's own key comes first, then the keys of each child, recursively; a node without
    // children yields its own key only.
    QSet<QString> keys{node.key};
    for (const BrowserSelection::TreeNode &child : node.children)
        keys += keysUnder(child);
    return keys;
}

} // namespace

TEST(ImportBrowser, LoginChainRunsInOrderOrStopsWhereItMust)
{
    // The six operations a full login posts, in order: the user data, then the lookup lists.
    const QStringList lookups{QStringLiteral("getUserData"), QStringLiteral("getTrsFlavor"),
                              QStringLiteral("getTrsType"),  QStringLiteral("getTrsVoice"),
                              QStringLiteral("getMode"),     QStringLiteral("getTag")};
    const struct Case
    {
        const char *what;
        QString user;
        QString password;
        QString endpoint;          // empty: the loopback service
        bool subscription = true;  // the user data carries an expiry date
        QStringList shown;         // messages and questions, in order
        QString lastStatus;
        bool loggedIn = false;
        QStringList operations;
    } cases[] = {
        {"no user", QStringLiteral("  "), QStringLiteral("pw"), {}, true,
         {QStringLiteral("Please enter your radioreference.com username.")}, {}, false, {}},
        {"no password", QStringLiteral("user"), {}, {}, true,
         {QStringLiteral("Please enter your radioreference.com password.")}, {}, false, {}},
        {"plain http to another machine, refused", QStringLiteral("user"), QStringLiteral("pw"),
         QStringLiteral("http://192.0.2.1/soap2"), true,
         {plainHttpQuestion(QStringLiteral("http://192.0.2.1/soap2/"))}, QStringLiteral("Not connected."), false, {}},
        {"no subscription", QStringLiteral("user"), QStringLiteral("pw"), {}, false,
         {QStringLiteral("No Response From Web Service.")}, {}, false, {QStringLiteral("getUserData")}},
        {"logged in", QStringLiteral(" user "), QStringLiteral("pw"), {}, true, {},
         QStringLiteral("Subscription expires on: 11-24-2026"), true, lookups},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BrowserRig rig;
        // Without a subscription the expiry date is cut from the user data answer, so the login
        // stops after getUserData with the no-response message.
        if (!c.subscription) {
            QByteArray user = FakeService::readFixture(QStringLiteral("dsdneo_user_data.xml"));
            rig.fake.answerWith(QStringLiteral("getUserData"), user.replace("11-24-2026", ""));
        }
        if (!c.endpoint.isEmpty()) {
            // setEndpoint returns the address with a slash added; the prompter then answers No to
            // the plain-http question that Connect asks, so nothing is posted.
            EXPECT_EQ(rig.browser->setEndpoint(c.endpoint), c.endpoint + QLatin1Char('/'));
            rig.env.prompter.answer(Prompter::No);
        }
        rig.browser->setUser(c.user);
        rig.browser->setPassword(c.password);
        rig.browser->connectToService();
        // A failing case is over once as many messages as expected have been shown, a successful
        // one once the lookups are in; both also wait for an idle client so late requests are
        // counted.
        ASSERT_TRUE(waitUntil([&] {
            const bool over = c.loggedIn ? rig.events.contains(QStringLiteral("lookups"))
                                         : rig.env.prompter.texts().size() == c.shown.size();
            return over && !rig.browser->client().isBusy();
        }));
        EXPECT_EQ(rig.env.prompter.texts(), c.shown);
        // value() gives an empty string when no status was told, which matches the cases that stop
        // before any.
        EXPECT_EQ(rig.statuses.value(rig.statuses.size() - 1), c.lastStatus);
        EXPECT_EQ(rig.browser->loggedIn(), c.loggedIn);
        EXPECT_EQ(rig.operations(), c.operations);
        EXPECT_EQ(rig.events, c.loggedIn ? QStringList({QStringLiteral("loggedIn"), QStringLiteral("lookups")})
                                         : QStringList());
        // A login that went through keeps the password (remembered: in the store).
        EXPECT_EQ(rig.store.entries.value(QStringLiteral("user")), c.loggedIn ? c.password : QString());
    }
}

TEST(ImportBrowser, AnswersToAnOlderChoiceAreDropped)
{
    const struct Case
    {
        const char *what;
        std::function<void(ImportBrowser &)> act;
        QString awaited;       // the event that ends the case ("" : nothing in flight)
        QStringList events;    // what the browser told after logging in
        QString lastStatus;
    } cases[] = {
        {"a county chosen while the state is asked for",
         [](ImportBrowser &b) {
             // The county is chosen while the state's answer is still on its way; only county is
             // told, so the state's answer is dropped.
             b.chooseState(19);
             b.chooseCounty(841);
         },
         QStringLiteral("county"), {QStringLiteral("county")}, QStringLiteral("Done")},
        {"the same state twice", [](ImportBrowser &b) {
             // Asking twice for the same state tells state only once.
             b.chooseState(19);
             b.chooseState(19);
         },
         QStringLiteral("state"), {QStringLiteral("state")}, QStringLiteral("Please select County or Agency")},
        {"cancelled", [](ImportBrowser &b) {
             // Cancelling while the state is asked for tells nothing and leaves Cancelled. as the
             // last status.
             b.chooseState(19);
             b.cancel();
         },
         QString(), {}, QStringLiteral("Cancelled.")},
        {"the \"Select\" line of the systems chosen while an agency is asked for",
         [](ImportBrowser &b) {
             b.chooseSystem(ImportBrowser::AgencyMode, 618);
             // Choosing no system after the agency leaves the agency's answer untold; the status
             // stays at the wait message of the first choice.
             b.chooseSystem(ImportBrowser::AgencyMode, std::nullopt);
         },
         QString(), {}, QStringLiteral("Wait retrieving data from database.....")},
        {"no state: nothing is asked, older answers are dropped",
         [](ImportBrowser &b) {
             b.chooseCountry(1, QStringLiteral("USA"));
             // chooseState(0) returns false and asks nothing; the last status remains the
             // country's reading message.
             EXPECT_FALSE(b.chooseState(0));
         },
         QString(), {}, QStringLiteral("Reading States for Country USA")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BrowserRig rig;
        ASSERT_TRUE(rig.logIn());
        rig.events.clear();
        c.act(*rig.browser);
        // Cases that await no event only wait for the client to go idle.
        if (c.awaited.isEmpty())
            ASSERT_TRUE(waitUntil([&] { return !rig.browser->client().isBusy(); }));
        else
            ASSERT_TRUE(rig.settle(c.awaited));
        EXPECT_EQ(rig.events, c.events);
        EXPECT_EQ(rig.statuses.last(), c.lastStatus);
    }
}

TEST(ImportBrowser, SubcategoriesAreFetchedOneByOneAndTheCountysOnlyOnce)
{
    BrowserRig rig;
    ASSERT_TRUE(rig.logIn());
    // A reference into the browser's selection, read again after each choice.
    const BrowserSelection &sel = rig.browser->selection();

    // An agency: its categories' subcategories, one call each, in order.
    rig.browser->chooseSystem(ImportBrowser::AgencyMode, 618);
    ASSERT_TRUE(rig.settle(QStringLiteral("trees")));
    const QList<HttpRequest> agencyCalls = rig.fake.calls(QStringLiteral("getSubcatFreqs"));
    // Two categories, two calls, made in order: 9011 before 9012.
    ASSERT_EQ(agencyCalls.size(), 2);
    EXPECT_EQ(agencyCalls[0].intParam(QStringLiteral("scid")), 9011);
    EXPECT_EQ(agencyCalls[1].intParam(QStringLiteral("scid")), 9012);
    // The last three statuses: one progress line per call, both at 0%, then Done.... with four
    // dots.
    EXPECT_EQ(rig.statuses.mid(rig.statuses.size() - 3),
              QStringList({QStringLiteral("Wait retrieving data from database..... 0%"),
                           QStringLiteral("Wait retrieving data from database..... 0%"), QStringLiteral("Done....")}));
    EXPECT_EQ(sel.source(), BrowserSelection::Source::Agency);
    EXPECT_EQ(sel.conventional.size(), 10);
    ASSERT_EQ(sel.firstTree().size(), 1);
    EXPECT_EQ(sel.firstTree()[0].text, QStringLiteral("State Patrol"));
    EXPECT_EQ(sel.firstTree()[0].children.value(0).text, QStringLiteral("District 1; Des Moines / 5 Frequencies"));

    // The county's frequencies: every subcategory once, the progress by category.
    rig.browser->chooseState(19);
    ASSERT_TRUE(rig.settle(QStringLiteral("state")));
    rig.browser->chooseCounty(841);
    ASSERT_TRUE(rig.settle(QStringLiteral("county")));
    // Cleared so only the county's conventional fetch is counted.
    rig.events.clear();
    rig.progress.clear();
    rig.browser->chooseMode(ImportBrowser::ConventionalMode, true);
    ASSERT_TRUE(rig.settle(QStringLiteral("trees")));
    // The getSubcatFreqs calls so far, less the agency's two.
    const qsizetype countyCalls = rig.fake.calls(QStringLiteral("getSubcatFreqs")).size() - 2;
    qsizetype subcats = 0;
    for (const BrowserSelection::TreeNode &cat : sel.firstTree())
        subcats += cat.children.size();
    // One call per subcategory over all categories, so none is fetched twice.
    EXPECT_EQ(countyCalls, subcats);
    // One progress value per call, never falling and starting at 0.
    EXPECT_EQ(rig.progress.size(), countyCalls);
    EXPECT_TRUE(std::is_sorted(rig.progress.begin(), rig.progress.end()));
    EXPECT_EQ(rig.progress.value(0), 0);
    EXPECT_EQ(sel.source(), BrowserSelection::Source::County);
    EXPECT_EQ(sel.sourceName(), QStringLiteral("Linn"));

    // Trunk systems and back: shown again at once, without a call.
    EXPECT_FALSE(rig.browser->chooseMode(ImportBrowser::TrunkMode, true).isEmpty());
    EXPECT_EQ(sel.source(), BrowserSelection::Source::None);
    rig.events.clear();
    // Back to conventional: an empty return, trees told at once, status Done. and no new
    // getSubcatFreqs call, so the county's frequencies were kept.
    EXPECT_TRUE(rig.browser->chooseMode(ImportBrowser::ConventionalMode, true).isEmpty());
    EXPECT_EQ(rig.events, QStringList{QStringLiteral("trees")});
    EXPECT_EQ(rig.statuses.last(), QStringLiteral("Done."));
    EXPECT_EQ(rig.fake.calls(QStringLiteral("getSubcatFreqs")).size() - 2, countyCalls);
}

TEST(ImportBrowser, ImportTakesTheSitesTickedOrTheOnlyOneAndWarnsOfSeveralLcnSites)
{
    const QString noSite = QStringLiteral("Please select at least one site.");
    const QString lcnWarning = QStringLiteral("Edacs/LTR LCN warning");
    const struct Case
    {
        const char *what;
        int sid;
        QList<int> sitesTicked; // positions in the sites tree
        QStringList titles;     // of the messages and questions shown
        bool imported;
        QString trunkType;
        int channels;           // EDACS channels sit at their LCNs: two sites share them
    } cases[] = {
        {"EDACS, no site ticked", 220, {}, {QString()}, false, {}, 0},
        {"EDACS, one site", 220, {0}, {}, true, QStringLiteral("6"), 15},
        {"EDACS, both sites", 220, {0, 1}, {lcnWarning}, true, QStringLiteral("6"), 20},
        {"NXDN, its only site, not ticked", 12918, {}, {}, true, QStringLiteral("1"), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BrowserRig rig;
        ASSERT_TRUE(rig.logIn());
        // The trunk system's trees are awaited; its status ends at Done... with three dots.
        rig.browser->chooseSystem(ImportBrowser::TrunkMode, c.sid);
        ASSERT_TRUE(rig.settle(QStringLiteral("trees")));
        EXPECT_EQ(rig.statuses.last(), QStringLiteral("Done..."));
        const BrowserSelection &sel = rig.browser->selection();
        ASSERT_EQ(sel.firstTree().size(), 1);
        // The sites are the children of the tree's only root.
        const QList<BrowserSelection::TreeNode> &sites = sel.firstTree()[0].children;
        QSet<QString> ticked;
        for (int s : c.sitesTicked)
            ticked += keysUnder(sites.value(s));
        rig.browser->takeTicks(ticked, {});
        // Cleared so the titles below hold only what the import shows.
        rig.env.prompter.shown.clear();
        ImportOptions options;
        options.name = sel.sourceName();
        options.primaryControl = options.alternateControl = false; // every site frequency

        // Imports into bank 2.
        rig.browser->importInto(ImportBrowser::TrunkMode, 2, options);

        QStringList titles;
        for (const auto &shown : rig.env.prompter.shown)
            titles << shown.title;
        EXPECT_EQ(titles, c.titles);
        // With no site ticked on the two-site EDACS system, only the untitled noSite message is
        // shown and nothing changes: no commit, channel 1 of bank 2 still empty, no imported
        // event.
        if (!c.imported) {
            EXPECT_EQ(rig.env.prompter.texts(), QStringList{noSite});
            EXPECT_EQ(rig.services.commits, 0);
            EXPECT_TRUE(rig.env.session.image.isEmptyChannel(2, 1));
            EXPECT_FALSE(rig.events.contains(QStringLiteral("imported")));
            continue;
        }
        const MemoryImage &image = rig.env.session.image;
        EXPECT_TRUE(rig.events.contains(QStringLiteral("imported")));
        EXPECT_EQ(image.trunkType[2], c.trunkType);
        int channels = 0;
        // Counts the channels of bank 2 that are not empty, over the whole bank.
        for (int ch = 1; ch <= ChannelsPerBank; ++ch)
            channels += image.isEmptyChannel(2, ch) ? 0 : 1;
        EXPECT_EQ(channels, c.channels);
        // The bank tag is the source name without spaces, cut to ImportTagLength characters.
        EXPECT_EQ(image.bankTags[2], sel.sourceName().remove(QLatin1Char(' ')).left(ImportTagLength));
        EXPECT_TRUE(rig.env.session.doc.modified);
        EXPECT_EQ(rig.services.commits, 1);
        EXPECT_EQ(rig.services.modified, 1);
        // The redraw is awaited because it may come after importInto returns; exactly one is
        // expected.
        EXPECT_TRUE(waitUntil([&] { return rig.services.redraws == 1; }));
    }
}
