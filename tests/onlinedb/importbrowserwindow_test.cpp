// The import browser window driven through its real widgets against the loopback service:
// the country -> state -> county -> system cascade, ticking in the trees and in the five
// selection lists, Import into a bank (trunk systems, counties, agencies) and the site
// questions, the clipboard and the database's pages.

#include "importbrowserwindowfixture.h"

#include "core/memoryimage.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace korvel;
using namespace korvel::test;

TEST_F(ImportBrowserTest, ConnectBrowseToATrunkSystemTickAndImport)
{
    ImportBrowserWindow *w = open();
    connectAndChooseCounty(w);

    // TypeOpt0 switches to trunk systems. CboSystem then holds a placeholder at index 0 and, after
    // it, one entry per county system, keyed by its system id as item data.
    child<QRadioButton>(w, "TypeOpt0")->click();
    auto *system = child<QComboBox>(w, "CboSystem");
    EXPECT_EQ(system->itemText(0), QStringLiteral("   >>> Select <<<"));
    EXPECT_EQ(system->itemText(system->findData(6673)), QStringLiteral("Project 25 / SARA Network"));
    // choose() emits activated() itself, because setCurrentIndex() alone does not emit it, and
    // activated() is what starts the system's load.
    choose(system, 6673);
    // The window keeps answering while the 64 talk-group categories are fetched.
    ASSERT_TRUE(waitUntil([&] { return w->statusText().startsWith(QStringLiteral("Wait retrieving data from database")); }));
    // Each load ends on its own status text: "Done" for a county, "Done." for conventional,
    // "Done..." for a trunk system and "Done...." for an agency. An exact match on this text waits
    // for the right load. The long timeout covers the category and talk-group requests.
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done..."); }, 60000));
    EXPECT_EQ(child<QLabel>(w, "infoType")->text(), QStringLiteral("Project 25"));
    EXPECT_EQ(child<QLabel>(w, "infoFlavor")->text(), QStringLiteral("Phase II"));
    EXPECT_EQ(child<QLabel>(w, "infoFleet")->text(), QStringLiteral(" - - - - - - - - "));
    auto *tv1 = child<QTreeWidget>(w, "TV1");
    auto *tv2 = child<QTreeWidget>(w, "tv2");
    EXPECT_TRUE(tv2->isVisible());
    // Narrower than half the window means TV1 shares the row with tv2. The agency test checks the
    // opposite case, where TV1 alone takes more than three quarters of the width.
    EXPECT_LT(tv1->width(), w->width() / 2); // side by side
    ASSERT_EQ(tv1->topLevelItemCount(), 1);
    // The 35 sites in this node match the 35 rows of selection list 4 checked below.
    EXPECT_EQ(tv1->topLevelItem(0)->text(0), QStringLiteral("Sites: 35"));
    // The 1793 talk groups set the denominator of the counter, the size of selection list 1 and
    // the line count of the clipboard text.
    EXPECT_EQ(w->talkgroupRows().size(), 1793);

    // Tick one category in tv2: its leaves follow, and the counter shows them a second later.
    QTreeWidgetItem *root = tv2->topLevelItem(0);
    // The root's first child is the first category. Its children are talk-group leaves.
    QTreeWidgetItem *cat = root->child(0);
    cat->setCheckState(0, Qt::Checked);
    // Ticking a category ticks its leaves at once. The counter is refreshed later by a timer,
    // which is why the next line polls for it.
    EXPECT_EQ(cat->child(0)->checkState(0), Qt::Checked);
    // For a category with, say, 12 leaves, the counter reads "12 / 1793".
    ASSERT_TRUE(waitUntil([&] { return w->counterText() == QStringLiteral("%1 / 1793").arg(cat->childCount()); }, 3000));

    // The lists mirror the trees row for row.
    EXPECT_EQ(listView(w, 1)->topLevelItemCount(), 1793);
    EXPECT_EQ(listView(w, 4)->topLevelItemCount(), 35);
    EXPECT_EQ(listView(w, 5)->topLevelItemCount(), 64);
    // Ticking in tv2 ticks exactly those leaves' rows in list 1, with no other rows ticked.
    EXPECT_EQ(tickedRows(listView(w, 1)), cat->childCount());
    EXPECT_EQ(listView(w, 3)->topLevelItemCount(), 0);

    // selectAll1 ticks everything in TV1, which here means every site and so every channel row of
    // list 2. selectAll2 ticks the talk-group tree.
    child<QPushButton>(w, "selectAll1")->click();
    child<QPushButton>(w, "selectAll2")->click();
    EXPECT_EQ(tickedRows(listView(w, 4)), 35);
    EXPECT_EQ(tickedRows(listView(w, 2)), listView(w, 2)->topLevelItemCount());
    // Combo7 picks the target bank by zero-based index. Index 3 is shown as "Bank 4" and written
    // to image bank 3.
    child<QComboBox>(w, "Combo7")->setCurrentIndex(3);
    // Command2 runs the import into the bank chosen in Combo7.
    child<QPushButton>(w, "Command2")->click();
    // Many sites of a P25 system bring no LCN warning: that one is for EDACS and LTR.
    for (const auto &shown : env.prompter.shown)
        EXPECT_NE(shown.title, QStringLiteral("Edacs/LTR LCN warning"));
    // 1793 ticked IDs exceed the 100 the scanner stores, which raises this warning. The import
    // still fills ID slots 0 to 99, as checked below.
    EXPECT_TRUE(env.prompter.texts().contains(QStringLiteral(
        "WARNING: You are importing more than 100 trunk id's but your scanner can only store 100 TG id's per system!")));
    const MemoryImage &image = env.session.image;
    EXPECT_EQ(image.trunkType[3], QStringLiteral("1"));
    // The bank tag comes from the system name without its spaces: "SARA Network" becomes
    // "SARANetwork".
    EXPECT_EQ(image.bankTags[3], QStringLiteral("SARANetwork"));
    EXPECT_EQ(image.at(3, 1, Trunk), QStringLiteral("1"));
    // Channel 50 is filled, far past the first few channels, because every ticked site's channels
    // are imported.
    EXPECT_FALSE(image.isEmptyChannel(3, 50));
    EXPECT_FALSE(image.idEntries[3][99][0].isEmpty());
    EXPECT_TRUE(env.session.doc.modified);
    // The grid is committed once per import. The redraw arrives later, so it is polled.
    EXPECT_EQ(services.commits, 1);
    ASSERT_TRUE(waitUntil([&] { return services.redraws == 1; }));
    // The bank combo is relabelled with the new tag as soon as the import finishes.
    EXPECT_EQ(child<QComboBox>(w, "Combo7")->itemText(3), QStringLiteral("Bank 4: SARANetwork"));

    // The clipboard text in trunk mode is the talk-group list.
    const QStringList lines = w->clipboardText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Rows are joined by CRLF: a tab-separated header line, then one line per talk group, giving 1
    // + 1793 lines.
    EXPECT_EQ(lines.value(0), QStringLiteral("#\tTalkgroup:\tDescription:\tDisplay:\tGroup:\tSubfleet:\t"));
    EXPECT_EQ(lines.size(), 1 + 1793);

    // viewSystem opens the system's page through Environment::openUrl, which the tests record in
    // `opened`. The sid in the URL is the chosen system's id.
    child<QPushButton>(w, "viewSystem")->click();
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://www.radioreference.com/modules.php?name=TRSDB&sid=6673")));

    // Screenshots are taken only when KORVEL_SCREENSHOTS names a folder.
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        w->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/importbrowser.png"));
    w->close();
}

TEST_F(ImportBrowserTest, ConventionalTreeIsReusedAndTheBankQuestionGuardsData)
{
    // Filling bank 0 channel 2 beforehand makes bank 0 hold data, so the import asks first. The
    // value must also survive the import, which fills around it.
    env.session.image.at(0, 2, Frequency) = QStringLiteral("0162.5500");
    ImportBrowserWindow *w = open();
    connectAndChooseCounty(w);
    child<QRadioButton>(w, "TypeOpt1")->click();
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done."); }, 30000));
    // Each captured getSubcatFreqs answer holds five frequencies, so the rows number five per
    // call. For example, 3 calls give 15 rows and a counter of "0 / 15".
    const qsizetype calls = fake.calls(QStringLiteral("getSubcatFreqs")).size();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(w->conventionalRows().size(), 5 * calls);
    ASSERT_TRUE(waitUntil([&] { return w->counterText() == QStringLiteral("0 / %1").arg(5 * calls); }, 3000));

    // Trunk mode and back: the tree is rebuilt without asking the service again.
    child<QRadioButton>(w, "TypeOpt0")->click();
    // Trunk mode with no system chosen empties the tree, and the counter reads "0 / 0" at once,
    // with no timer involved.
    EXPECT_EQ(w->counterText(), QStringLiteral("0 / 0"));
    child<QRadioButton>(w, "TypeOpt1")->click();
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done."); }));
    // An unchanged call count shows that the conventional tree was rebuilt from rows already held,
    // not fetched again.
    EXPECT_EQ(fake.calls(QStringLiteral("getSubcatFreqs")).size(), calls);

    auto *tv1 = child<QTreeWidget>(w, "TV1");
    QTreeWidgetItem *sub = tv1->topLevelItem(0)->child(0);
    // Each subcategory node is labelled with its name, then " / N Frequencies".
    EXPECT_TRUE(sub->text(0).endsWith(QStringLiteral(" / 5 Frequencies")));
    QStringList leaves;
    for (int i = 0; i < sub->childCount(); ++i)
        leaves << sub->child(i)->text(0);
    // A leaf's text is the frequency padded with nine spaces, then mode, tone, tag and
    // description. The streamed list of leaves shows what was found if the check fails.
    EXPECT_TRUE(leaves.contains(QStringLiteral("154.43") + QString(9, QLatin1Char(' ')) + QStringLiteral("FM  CT: 156.7 PL  [FIRE DISP N]  / Fire Dispatch; North")))
        << leaves.join(QLatin1Char('|')).toStdString();

    // Bank 1 holds data: "No" leaves it alone, "Yes" imports around the occupied channel.
    child<QPushButton>(w, "selectAll1")->click();
    env.prompter.answer(Prompter::No);
    child<QPushButton>(w, "Command2")->click();
    // After "No", nothing is written: channel 1 stays empty and the last prompt is the "Warning"
    // question.
    EXPECT_TRUE(env.session.image.isEmptyChannel(0, 1));
    EXPECT_EQ(env.prompter.shown.last().title, QStringLiteral("Warning"));
    env.prompter.answer(Prompter::Yes);
    child<QPushButton>(w, "Command2")->click();
    // Frequencies are stored as four integer digits and four decimals: "154.43" becomes
    // "0154.4300". Occupied channel 2 is skipped, so the next row goes to channel 3.
    EXPECT_EQ(env.session.image.at(0, 1, Frequency), QStringLiteral("0154.4300"));
    EXPECT_EQ(env.session.image.at(0, 2, Frequency), QStringLiteral("0162.5500"));
    EXPECT_EQ(env.session.image.at(0, 3, Frequency), QStringLiteral("0155.1300"));
    // A conventional import names the bank after the county.
    EXPECT_EQ(env.session.image.bankTags[0], QStringLiteral("Linn"));

    child<QPushButton>(w, "viewCounty")->click();
    // The county page is addressed by the county id, 841.
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://www.radioreference.com/modules.php?name=RR&ctid=841")));
    // A double-click on the "County:" label opens the same page.
    QTest::mouseDClick(child<QLabel>(w, "countyLabel"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], opened[0]);
    w->close();
}

TEST_F(ImportBrowserTest, StateWithoutSystemsAndAgenciesLeavesTheModesOff)
{
    // Both lists are cut out of the captured state answer, so the state has neither trunk systems
    // nor agencies.
    QByteArray state = FakeService::readFixture(QStringLiteral("dsdneo_state_info.xml"));
    for (const char *list : {"trsList", "agencyList"}) {
        // The lazy ".*?" stops at the first closing tag, so only that element is replaced.
        const QRegularExpression re(QStringLiteral("<%1 [^>]*>.*?</%1>").arg(QLatin1String(list)),
                                    QRegularExpression::DotMatchesEverythingOption);
        const QString text = QString::fromUtf8(state);
        // Asserting the match first keeps the replacement from being a silent no-op if the capture
        // changes.
        ASSERT_TRUE(re.match(text).hasMatch()) << list;
        // The copy is needed because QString::replace works in place and `text` is const.
        state = QString(text).replace(re, QStringLiteral("<%1 xsi:nil=\"true\"/>").arg(QLatin1String(list))).toUtf8();
    }
    fake.answerWith(QStringLiteral("getStateInfo"), state);
    ImportBrowserWindow *w = open();
    child<QLineEdit>(w, "UPassTxt")->setText(QString::fromLatin1(Password));
    child<QPushButton>(w, "LogInBtn")->click();
    auto *states = child<QComboBox>(w, "CboState");
    ASSERT_TRUE(waitUntil([&] { return states->count() > 1; }));
    choose(states, 19);
    // The same status as a normal state, yet with nothing to list, all three mode buttons stay
    // disabled and unchecked.
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Please select County or Agency"); }));
    for (const char *name : {"TypeOpt0", "TypeOpt1", "TypeOpt2"}) {
        EXPECT_FALSE(child<QRadioButton>(w, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QRadioButton>(w, name)->isChecked()) << name;
    }
    EXPECT_GT(child<QComboBox>(w, "CboCounty")->count(), 1);
    // CboSystem has zero items, not even a placeholder, because no mode was chosen.
    EXPECT_EQ(child<QComboBox>(w, "CboSystem")->count(), 0);
    w->close();
}

namespace {

// The county capture with its first trunk system (an LTR one without a capture of its own)
// turned into the captured two-site EDACS system.
QByteArray countyWithEdacs()
{
    // Only the first system record is swapped, and only if the LTR text is found verbatim; the
    // EXPECT reports it otherwise.
    QByteArray county = FakeService::readFixture(QStringLiteral("dsdneo_county_info.xml"));
    const QByteArray ltr = "<sid xsi:type=\"xsd:int\">2583</sid><sName xsi:type=\"xsd:string\">Graybill Electronics "
                           "(LTR)</sName><sType xsi:type=\"xsd:int\">3</sType>";
    const QByteArray edacs = "<sid xsi:type=\"xsd:int\">220</sid><sName xsi:type=\"xsd:string\">Hillsborough County "
                             "(EDACS)</sName><sType xsi:type=\"xsd:int\">2</sType>";
    EXPECT_TRUE(county.contains(ltr));
    return county.replace(ltr, edacs);
}

// Returns the first top-level row whose column text matches exactly. When none matches, it records
// a failure and returns nullptr, so callers assert before use.
QTreeWidgetItem *rowWithText(QTreeWidget *list, int column, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(column) == text)
            return list->topLevelItem(i);
    ADD_FAILURE() << "no row " << text.toStdString();
    return nullptr;
}

} // namespace

TEST_F(ImportBrowserTest, EdacsSitesAreTickedFromTheListsAndSeveralBringTheLcnWarning)
{
    fake.answerWith(QStringLiteral("getCountyInfo"), countyWithEdacs());
    ImportBrowserWindow *w = open();
    connectAndChooseCounty(w);
    child<QRadioButton>(w, "TypeOpt0")->click();
    auto *system = child<QComboBox>(w, "CboSystem");
    // Trunk entries are prefixed with their type, here "Edacs / ".
    EXPECT_EQ(system->itemText(system->findData(220)), QStringLiteral("Edacs / Hillsborough County (EDACS)"));
    choose(system, 220);
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done..."); }, 30000));

    // All five lists sit on the "Selection Lists" page, one tab each.
    auto *tabs = child<QTabWidget>(w, "tabs");
    auto *listTabs = child<QTabWidget>(w, "listTabs");
    // A list counts as visible only while both its outer page and its own tab are current, so each
    // tab is selected in turn.
    tabs->setCurrentWidget(listTabs);
    for (int n = 1; n <= 5; ++n) {
        QTreeWidget *list = listView(w, n);
        listTabs->setCurrentWidget(list);
        EXPECT_TRUE(list->isVisible()) << n;
        if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/importbrowser-list%1.png").arg(n));
    }
    EXPECT_EQ(listView(w, 2)->headerItem()->text(4), QStringLiteral("Data"));
    // Two sites whose channels total 35: East has 15, so West has 20, as the later checks show.
    EXPECT_EQ(listView(w, 4)->topLevelItemCount(), 2);
    EXPECT_EQ(listView(w, 2)->topLevelItemCount(), 35);

    // No site ticked: nothing is imported.
    env.session.image.clearBank(4);
    child<QComboBox>(w, "Combo7")->setCurrentIndex(4);
    // Talk groups are ticked but no site is, so the import stops on the site prompt and writes
    // nothing.
    child<QPushButton>(w, "selectAll2")->click();
    child<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("Please select at least one site."));
    EXPECT_TRUE(env.session.image.isEmptyChannel(4, 1));

    // Ticking a site's row ticks its node, and with it the site's frequencies in tree and list.
    QTreeWidgetItem *east = rowWithText(listView(w, 4), 1, QStringLiteral("East System"));
    ASSERT_NE(east, nullptr);
    // Ticking a site row in list 4 ticks that site's node in TV1 and all 15 of its channels, the
    // last being child 14, plus the same 15 rows in list 2.
    east->setCheckState(0, Qt::Checked);
    QTreeWidgetItem *eastNode = child<QTreeWidget>(w, "TV1")->topLevelItem(0)->child(0);
    ASSERT_TRUE(eastNode->text(0).startsWith(QStringLiteral("East System  Channels: 15")));
    EXPECT_EQ(eastNode->checkState(0), Qt::Checked);
    EXPECT_EQ(eastNode->child(14)->checkState(0), Qt::Checked);
    EXPECT_EQ(tickedRows(listView(w, 2)), 15);
    // Unticking a talk group's row unticks its leaf.
    QTreeWidgetItem *firstTg = listView(w, 1)->topLevelItem(0);
    // An untick in list 1 leaves every other talk group ticked.
    firstTg->setCheckState(0, Qt::Unchecked);
    const int talkgroups = listView(w, 1)->topLevelItemCount();
    EXPECT_EQ(tickedRows(listView(w, 1)), talkgroups - 1);

    // One site: imported by LCN, no site warning (only the one about more than 100 IDs).
    env.prompter.shown.clear();
    child<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("WARNING: You are importing more than 100 trunk id's "
                                                               "but your scanner can only store 100 TG id's per system!")});
    const MemoryImage &image = env.session.image;
    EXPECT_EQ(image.trunkType[4], QStringLiteral("6"));
    EXPECT_EQ(image.at(4, 1, Frequency), QStringLiteral("0851.3750"));
    EXPECT_EQ(image.at(4, 15, Trunk), QStringLiteral("1"));
    // East fills channels 1 to 15 by LCN, so channel 16 stays empty.
    EXPECT_TRUE(image.isEmptyChannel(4, 16));
    // ID slot 0 holds talk-group row 1, because row 0 was unticked.
    EXPECT_EQ(image.idEntries[4][0][0], w->talkgroupRows().value(1).tgDec); // the first row was unticked

    // Both sites: the warning, then the import goes on (the bank question is answered Yes).
    rowWithText(listView(w, 4), 1, QStringLiteral("West System"))->setCheckState(0, Qt::Checked);
    // Both sites now tick 15 + 20 = 35 channel rows.
    EXPECT_EQ(tickedRows(listView(w, 2)), 35);
    env.prompter.shown.clear();
    child<QPushButton>(w, "Command2")->click();
    ASSERT_GE(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].title, QStringLiteral("Edacs/LTR LCN warning"));
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("Warning: You selected more than one site, your scanner may not trunk this system "
                             "properly.\rPlease select only one site."));
    // Both sites write by LCN into the same channels. West is imported after East, so its LCN 1
    // overwrites channel 1 and its 20 channels reach channel 20.
    EXPECT_EQ(image.at(4, 1, Frequency), QStringLiteral("0851.2250")); // West's LCN 1 came last
    EXPECT_EQ(image.at(4, 20, Frequency), QStringLiteral("0853.3500"));
    w->close();
}

TEST_F(ImportBrowserTest, AgencyOfTheStateOrCountyBuildsItsTreeAndFillsABank)
{
    ImportBrowserWindow *w = open();
    child<QLineEdit>(w, "UPassTxt")->setText(QString::fromLatin1(Password));
    child<QPushButton>(w, "LogInBtn")->click();
    auto *state = child<QComboBox>(w, "CboState");
    ASSERT_TRUE(waitUntil([&] { return state->count() > 1; }));
    // The state is chosen without a county. Its agencies alone fill CboSystem, because Agencies is
    // checked automatically.
    choose(state, 19);
    auto *system = child<QComboBox>(w, "CboSystem");
    ASSERT_TRUE(waitUntil([&] { return system->count() > 1; }));
    // The state's agencies, without a county.
    EXPECT_TRUE(child<QRadioButton>(w, "TypeOpt2")->isChecked());
    // The agency placeholder text differs from the trunk one, "   >>> Select <<<".
    EXPECT_EQ(system->itemText(0), QStringLiteral(">>>  Select  <<<"));
    EXPECT_EQ(system->itemText(system->findData(618)), QStringLiteral("Department of Public Safety"));
    choose(system, 618);
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done...."); }, 30000));
    // One agency request carries aid 618. It is followed by one getSubcatFreqs per subcategory, in
    // order 9011 then 9012.
    ASSERT_EQ(fake.calls(QStringLiteral("getAgencyInfo")).size(), 1);
    EXPECT_EQ(fake.calls(QStringLiteral("getAgencyInfo"))[0].intParam(QStringLiteral("aid")), 618);
    const auto subcatCalls = fake.calls(QStringLiteral("getSubcatFreqs"));
    ASSERT_EQ(subcatCalls.size(), 2);
    EXPECT_EQ(subcatCalls[0].intParam(QStringLiteral("scid")), 9011);
    EXPECT_EQ(subcatCalls[1].intParam(QStringLiteral("scid")), 9012);

    auto *tv1 = child<QTreeWidget>(w, "TV1");
    // Without talk groups the one tree takes the whole width.
    EXPECT_FALSE(child<QTreeWidget>(w, "tv2")->isVisible());
    EXPECT_FALSE(child<QPushButton>(w, "selectAll2")->isVisible());
    EXPECT_GT(tv1->width(), w->width() * 3 / 4);
    ASSERT_EQ(tv1->topLevelItemCount(), 1);
    QTreeWidgetItem *patrol = tv1->topLevelItem(0);
    EXPECT_EQ(patrol->text(0), QStringLiteral("State Patrol"));
    ASSERT_EQ(patrol->childCount(), 2);
    EXPECT_EQ(patrol->child(0)->text(0), QStringLiteral("District 1; Des Moines / 5 Frequencies"));
    QTreeWidget *list3 = listView(w, 3);
    // Two subcategories of five frequencies each give 10 rows. Column 4 holds
    // "category/subcategory" and column 5 another per-row field.
    ASSERT_EQ(list3->topLevelItemCount(), 10);
    EXPECT_EQ(list3->topLevelItem(0)->text(4), QStringLiteral("State Patrol/District 1; Des Moines"));
    EXPECT_EQ(list3->topLevelItem(0)->text(5), QStringLiteral("KAA123"));
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS")) {
        child<QTabWidget>(w, "tabs")->setCurrentWidget(child<QTabWidget>(w, "listTabs"));
        child<QTabWidget>(w, "listTabs")->setCurrentWidget(list3);
        w->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/importbrowser-agency.png"));
    }

    // Tick one subcategory in the tree, then untick one of its rows in the list.
    patrol->child(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tickedRows(list3), 5);
    QTreeWidgetItem *row = rowWithText(list3, 0, QStringLiteral("155.13"));
    ASSERT_NE(row, nullptr);
    row->setCheckState(0, Qt::Unchecked);
    QTreeWidgetItem *district = patrol->child(0);
    // The prefix includes a space, so only the "155.13" leaf is expected unticked, not one whose
    // frequency merely starts with those digits.
    for (int i = 0; i < district->childCount(); ++i)
        EXPECT_EQ(district->child(i)->checkState(0),
                  district->child(i)->text(0).startsWith(QStringLiteral("155.13 ")) ? Qt::Unchecked : Qt::Checked)
            << district->child(i)->text(0).toStdString();
    // Firing Timer4 by hand refreshes the counter now: 5 ticked minus 1 unticked, out of 10.
    fire(w->findChild<QTimer *>(QStringLiteral("Timer4")));
    EXPECT_EQ(w->counterText(), QStringLiteral("4 / 10"));

    // Into the empty bank 2, named after the agency.
    child<QComboBox>(w, "Combo7")->setCurrentIndex(1);
    child<QPushButton>(w, "Command2")->click();
    const MemoryImage &image = env.session.image;
    // The four ticked rows fill channels 1 to 4 in order, so channel 5 stays empty.
    EXPECT_EQ(image.at(1, 1, Frequency), QStringLiteral("0154.4300"));
    EXPECT_EQ(image.at(1, 1, PlDpl), QStringLiteral("25"));
    EXPECT_EQ(image.at(1, 2, Frequency), QStringLiteral("0453.2125"));
    EXPECT_TRUE(image.isEmptyChannel(1, 5));
    // The tag is the agency name without spaces, cut to 16 characters: "DepartmentofPublicSafety"
    // becomes "DepartmentofPubl".
    EXPECT_EQ(image.bankTags[1], QStringLiteral("DepartmentofPubl"));
    // Bank 2 (index 1) was empty, so the overwrite question never appeared.
    EXPECT_FALSE(env.prompter.texts().contains(QStringLiteral("Bank 2 already holds data. Import into this bank anyway?")));
    child<QPushButton>(w, "viewSystem")->click();
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://www.radioreference.com/modules.php?name=RR&aid=618")));

    // Choosing an agency again asks the service again.
    choose(system, 618);
    // Choosing the agency again repeats both subcategory requests, taking the count from 2 to 4.
    ASSERT_TRUE(waitUntil([&] { return fake.calls(QStringLiteral("getSubcatFreqs")).size() == 4; }));
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done...."); }));

    // With a county chosen, "Agencies" lists the county's own.
    choose(child<QComboBox>(w, "CboCounty"), 841);
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done"); }));
    child<QRadioButton>(w, "TypeOpt2")->click();
    // Once the county is chosen, Agencies lists the placeholder plus the county's own 9 agencies.
    EXPECT_EQ(system->count(), 1 + 9);
    EXPECT_EQ(system->itemText(system->findData(4723)), QStringLiteral("Federal"));
    w->close();
}

// Agency, then the county's "Conventional Frequencies": the tree and the import are the
// county's, under the county's name.
TEST_F(ImportBrowserTest, CountyAfterAnAgencyShowsAndImportsTheCounty)
{
    const QByteArray freqs = FakeService::readLocal(QStringLiteral("subcat_freqs.xml"));
    ASSERT_FALSE(freqs.isEmpty());
    // The agency's subcategories, 9011 and 9012, answer with 460.5000 in place of 154.43. This
    // tells agency rows apart from county rows.
    fake.answerWith(QStringLiteral("getSubcatFreqs"), [freqs](const HttpRequest &r) {
        const int scid = r.intParam(QStringLiteral("scid"));
        QByteArray body = freqs;
        if (scid == 9011 || scid == 9012) // the agency's subcategories
            body.replace(">154.43<", ">460.5000<");
        return HttpAnswer{200, body};
    });
    ImportBrowserWindow *w = open();
    connectAndChooseCounty(w);
    child<QRadioButton>(w, "TypeOpt1")->click();
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done."); }, 30000));
    // The county's row count is kept to compare after the agency has been shown.
    const qsizetype countyRows = w->conventionalRows().size();
    ASSERT_GT(countyRows, 0);

    child<QRadioButton>(w, "TypeOpt2")->click();
    auto *system = child<QComboBox>(w, "CboSystem");
    choose(system, 4723);
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done...."); }, 30000));
    // The stored "460.5000" shows as "460.5", with trailing zeros trimmed.
    EXPECT_EQ(w->conventionalRows().value(0).freq, QStringLiteral("460.5"));
    EXPECT_EQ(w->selection().source(), BrowserSelection::Source::Agency);

    child<QRadioButton>(w, "TypeOpt1")->click();
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done."); }, 30000));
    // Returning to conventional mode shows the county's rows again, not the agency's last loaded
    // rows.
    EXPECT_EQ(w->conventionalRows().size(), countyRows);
    QStringList shown;
    for (const auto &r : w->conventionalRows())
        shown << r.freq;
    EXPECT_TRUE(shown.contains(QStringLiteral("154.43"))) << shown.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("460.5")));
    auto *tv1 = child<QTreeWidget>(w, "TV1");
    ASSERT_GT(tv1->topLevelItemCount(), 0);
    // The first node is no longer the agency's "State Patrol" category.
    EXPECT_NE(tv1->topLevelItem(0)->text(0), QStringLiteral("State Patrol"));

    child<QComboBox>(w, "Combo7")->setCurrentIndex(3);
    child<QPushButton>(w, "selectAll1")->click();
    child<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(env.session.image.at(3, 1, Frequency), QStringLiteral("0154.4300"));
    // The import writes county frequencies and names the bank after the county, not the agency.
    EXPECT_EQ(env.session.image.bankTags[3], QStringLiteral("Linn"));
    w->close();
}
