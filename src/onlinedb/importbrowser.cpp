/*
 * Drives the online side of the import browser: it logs in through a SOAP client, then walks a
 * cascade of country, state, county, mode and then system or agency, and finally imports the
 * ticked rows into a memory bank. Each step asks the service and announces the result through
 * signals the window draws from, while the shown data lives in m_selection. Every step that starts
 * a request bumps m_generation first, and every reply is wrapped by whileCurrent, so answers to a
 * superseded choice, a cancel or a destroyed browser are dropped. Multi-part loads chain each call
 * from the previous reply. Login is driven by two single-shot timers, Timer2 and Timer5.
 */
#include "importbrowser.h"

#include "core/editorservices.h"
#include "core/prompter.h"
#include "core/session.h"
#include "passwordstore.h"

#include <QPointer>
#include <QTimer>

namespace korvel {

ImportBrowser::ImportBrowser(Session &session, EditorServices &services, PasswordStore &passwords,
                             SessionPasswords &sessionPasswords, const BrowserSettings &settings,
                             const Folders &folders, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_services(services)
    , m_passwords(passwords)
    , m_sessionPasswords(sessionPasswords)
    , m_client(session.prompter)
    , m_service(m_client)
{
    // The config is copied, changed and written back whole; empty folder names keep the client's
    // own folders.
    SoapClient::Config config = m_client.config();
    if (!folders.cache.isEmpty())
        config.cacheFolder = folders.cache;
    if (!folders.log.isEmpty())
        config.logFolder = folders.log;
    config.endpointBase = settings.endpoint;
    config.appKey = settings.appKey;
    // Settings hold seconds and the client takes milliseconds, so 30 becomes 30000.
    config.timeoutMs = settings.timeoutSeconds * 1000;
    m_client.setConfig(config);
    m_client.ensureCacheFolder();
    connect(&m_client, &SoapClient::busyChanged, this, &ImportBrowser::busyChanged);

    // Makes single-shot timers that this object owns, named so they can be found as its children.
    auto timer = [this](const char *name, int ms) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setSingleShot(true);
        t->setInterval(ms);
        return t;
    };
    m_autoConnect = timer("Timer2", 2000);
    m_retry = timer("Timer5", 30000);
    // Timer2 also arms the 30-second Timer5, so a connect that gets no answer is tried again; a
    // successful login stops Timer5.
    connect(m_autoConnect, &QTimer::timeout, this, [this] {
        m_retry->start();
        setStatus(QStringLiteral("Wait connecting."));
        connectToService();
    });
    connect(m_retry, &QTimer::timeout, this, &ImportBrowser::retryTimerFired);

    if (settings.debug) {
        m_client.setDebug(true);
        if (m_session.prompter)
            QTimer::singleShot(0, this, [this] {
                m_session.prompter->message(QStringLiteral("Warning running debug mode!"));
            });
    }
}

ImportBrowser::~ImportBrowser()
{
    // Whatever is still in flight ends unheard.
    ++m_generation;
    m_client.cancel();
}

template <typename Fn> auto ImportBrowser::whileCurrent(Fn fn)
{
    // The generation is captured when the reply is wrapped. For example, chooseState wraps its
    // reply at generation 7; picking another state raises the generation to 8, so the old reply
    // finds 7 != 8 and is dropped. The QPointer also drops replies that arrive after the browser
    // is gone.
    return [self = QPointer<ImportBrowser>(this), generation = m_generation, fn = std::move(fn)](const auto &...answer) {
        if (self && generation == self->m_generation)
            fn(answer...);
    };
}

void ImportBrowser::clearShown()
{
    // Empties the selection and tells the window to empty its trees and lists.
    m_selection.clear();
    Q_EMIT cleared();
}

// ---- Logging in

void ImportBrowser::setUser(const QString &user)
{
    m_user = user;
}

void ImportBrowser::setPassword(const QString &password)
{
    m_password = password;
}

void ImportBrowser::setRememberPassword(bool on)
{
    m_remember = on;
}

void ImportBrowser::recallPassword(bool remembered)
{
    const QString user = m_user;
    if (user.isEmpty())
        return;
    // A password kept in memory for this run wins and needs no keychain read; the keychain is
    // asked only when the user chose to remember. Either path starts Timer2, so the login follows
    // two seconds later.
    if (m_sessionPasswords.byUser.contains(user)) {
        Q_EMIT passwordRecalled(m_sessionPasswords.byUser.value(user));
        m_autoConnect->start();
    } else if (remembered) {
        QPointer<ImportBrowser> self(this);
        m_passwords.read(user, [self, user](const PasswordStore::Result &r) {
            // Too late when the user name has changed meanwhile.
            if (!self || !r.ok || r.password.isEmpty() || self->m_user != user)
                return;
            Q_EMIT self->passwordRecalled(r.password);
            self->m_autoConnect->start();
        });
    }
}

void ImportBrowser::connectToService()
{
    Prompter *p = m_session.prompter;
    // Both checks run before anything is sent, so a missing user name or password only prompts.
    if (m_user.trimmed().isEmpty()) {
        if (p)
            p->message(QStringLiteral("Please enter your ") + BrowserSettings::siteDomain() + QStringLiteral(" username."));
        return;
    }
    if (m_password.isEmpty()) {
        if (p)
            p->message(QStringLiteral("Please enter your ") + BrowserSettings::siteDomain() + QStringLiteral(" password."));
        return;
    }
    // A password never leaves for another machine over plain http unless the user says so
    // (once per address while the window is open).
    const QString endpoint = m_client.config().endpointBase;
    if (sendsPasswordInTheClear(endpoint) && m_plainHttpAccepted != endpoint) {
        // With no prompter this counts as a No. Refusing also stops Timer5, so the question does
        // not come back every 30 seconds.
        if (!p || p->ask(QStringLiteral("Warning"), plainHttpQuestion(endpoint), Prompter::Yes | Prompter::No,
                         Prompter::Icon::Warning)
                      != Prompter::Yes) {
            m_retry->stop();
            setStatus(QStringLiteral("Not connected."));
            return;
        }
        m_plainHttpAccepted = endpoint;
    }
    // The generation is raised before cancelling, so a reply from any earlier login attempt is
    // ignored.
    ++m_generation;
    m_client.cancel();
    const QString user = m_user.trimmed();
    m_client.setCredentials(user, m_password);
    // Only the masked form of the password reaches the SOAP log.
    m_client.writeSoapLog(QStringLiteral("Login ") + user + QStringLiteral(" ") + maskedPassword());
    m_client.writeSoapLog(QStringLiteral("INIT"));
    // Login takes two calls, initService and then getUserData. A non-empty subscription expiry
    // date is what counts as logged in.
    m_client.initService(whileCurrent([this](bool ok) {
        if (!ok) {
            setStatus(QStringLiteral("INIT not ok, check firewall settings."));
            return;
        }
        m_service.getUserData(whileCurrent([this](bool ok, const UserRecord &user) {
            if (!ok) {
                m_client.writeSoapLog(QStringLiteral("INIT3, exit sub"));
                return;
            }
            m_loggedIn = !user.subExpireDate.isEmpty();
            if (!m_loggedIn) {
                if (m_session.prompter)
                    m_session.prompter->message(QStringLiteral("No Response From Web Service."), QString(),
                                                Prompter::Icon::Critical);
                return;
            }
            Q_EMIT loggedInAs(user.subExpireDate);
            setStatus(QStringLiteral("Subscription expires on: ") + user.subExpireDate);
            m_retry->stop();
            storePassword();
            loadLookupLists();
        }));
    }));
}

void ImportBrowser::loadLookupLists()
{
    // The five lookup lists are fetched one after another, each from inside the previous reply.
    // lookupListsLoaded fires only after all five have arrived, and a newer generation stops the
    // chain wherever it has reached.
    m_service.getTrsFlavor(whileCurrent([this](const LookupList &flavors) {
        m_flavors = flavors;
        m_service.getTrsType(whileCurrent([this](const LookupList &types) {
            m_types = types;
            m_service.getTrsVoice(whileCurrent([this](const LookupList &voices) {
                m_voices = voices;
                m_service.getMode(whileCurrent([this](const LookupList &modes) {
                    m_modes = modes;
                    m_service.getTag(whileCurrent([this](const LookupList &tags) {
                        m_tags = tags;
                        Q_EMIT lookupListsLoaded();
                    }));
                }));
            }));
        }));
    }));
}

void ImportBrowser::storePassword()
{
    const QString user = m_user.trimmed();
    const QString password = m_password;
    // When the password is not to be remembered, it is kept in memory for this run only and any
    // keychain copy is removed; the result of that removal is not checked.
    if (!m_remember) {
        m_sessionPasswords.byUser.insert(user, password);
        m_passwords.remove(user, [](const PasswordStore::Result &) {});
        return;
    }
    QPointer<ImportBrowser> self(this);
    // On a successful keychain write nothing else happens; the in-memory copy is made only when
    // the write fails.
    m_passwords.write(user, password, [self, user, password](const PasswordStore::Result &r) {
        if (!self || r.ok)
            return;
        // No keychain: keep it in memory for this run only, and say so once.
        self->m_sessionPasswords.byUser.insert(user, password);
        if (!self->m_keychainWarned && self->m_session.prompter) {
            self->m_keychainWarned = true;
            self->m_session.prompter->message(
                noKeychainMessage() + (r.error.isEmpty() ? QString() : QStringLiteral("\n(") + r.error + QLatin1Char(')')));
        }
    });
}

void ImportBrowser::retryTimerFired()
{
    // Each firing counts one attempt. While the count is below 10 and no login has succeeded, the
    // timer is re-armed and the login runs again. Otherwise the count is set to 100, past the
    // limit, so later firings only repeat the error. After a successful login neither branch runs.
    Q_EMIT retryTimedOut();
    ++m_attempts;
    if (m_attempts < 10 && !m_loggedIn) {
        m_retry->start();
        connectToService();
    } else if (!m_loggedIn) {
        m_attempts = 100;
        setStatus(QStringLiteral("Error, no response from webservice, check firewall/username/password"));
    }
}

void ImportBrowser::reloadDescription()
{
    // Drops the client's cached service description so that the next login fetches it again.
    m_client.cancel();
    m_client.dropCache();
    connectToService();
}

QString ImportBrowser::setEndpoint(const QString &text)
{
    // A blank entry falls back to the default endpoint, and a trailing slash is ensured, so "abc"
    // becomes "abc/". The normalized text is returned so the field can show it.
    QString endpoint = text.trimmed();
    if (endpoint.isEmpty())
        endpoint = BrowserSettings::defaultEndpoint();
    if (!endpoint.endsWith(QLatin1Char('/')))
        endpoint += QLatin1Char('/');
    SoapClient::Config config = m_client.config();
    config.endpointBase = endpoint;
    m_client.setConfig(config);
    return endpoint;
}

void ImportBrowser::setAppKey(const QString &key)
{
    SoapClient::Config config = m_client.config();
    config.appKey = key.trimmed();
    m_client.setConfig(config);
}

void ImportBrowser::setDebug(bool on)
{
    // The client reports whether turning debug off deleted the log; the message is shown only in
    // that case.
    const bool deleted = m_client.setDebug(on);
    if (!on && deleted && m_session.prompter)
        m_session.prompter->message(QStringLiteral("Log file deleted."));
}

void ImportBrowser::cancel()
{
    // cancel drops pending replies, reports the cancel and hides the progress bar; stop
    // additionally halts both login timers and sets no status.
    ++m_generation;
    m_client.cancel();
    setStatus(QStringLiteral("Cancelled."));
    Q_EMIT progressHidden();
}

void ImportBrowser::stop()
{
    ++m_generation;
    m_client.cancel();
    m_autoConnect->stop();
    m_retry->stop();
}

// ---- The cascade

void ImportBrowser::chooseCountry(int coid, const QString &countryName)
{
    // Changing country invalidates any chosen county. A country id of 0 or below, or no login yet,
    // leaves everything cleared and asks for nothing.
    ++m_generation;
    m_selection.forgetCounty();
    clearShown();
    if (coid <= 0 || !m_loggedIn)
        return;
    setStatus(QStringLiteral("Reading States for Country ") + countryName);
    m_service.getCountryInfo(coid, whileCurrent([this](const QList<StateEntry> &states) {
        m_states = states;
        if (states.isEmpty()) {
            setStatus(QString());
            return;
        }
        setStatus(QStringLiteral("Please select State."));
        QList<Choice> choices;
        for (const StateEntry &s : states)
            if (s.stid != 0)
                choices.append({s.stateCode + QStringLiteral(" / ") + s.stateName, s.stid});
        Q_EMIT statesLoaded(choices);
    }));
}

bool ImportBrowser::chooseState(int stid)
{
    ++m_generation;
    m_selection.forgetCounty();
    // Unlike chooseCountry, this returns before clearShown, so an invalid stid leaves the current
    // trees on screen; false means nothing was requested.
    if (stid <= 0)
        return false;
    setStatus(QStringLiteral("Wait retrieving data from database.."));
    clearShown();
    m_service.getStateInfo(stid, whileCurrent([this](const StateRecord &state) {
        m_state = state;
        QList<Choice> counties;
        for (const CountyEntry &c : state.countyList)
            counties.append({c.countyName, c.ctid});
        setStatus(counties.isEmpty() ? QString() : QStringLiteral("Please select County or Agency"));
        Modes offered;
        offered.trunk = !state.trsList.isEmpty();
        offered.agency = !state.agencyList.isEmpty();
        // A state opens with its agencies, else with its trunk systems.
        const Mode openIn = offered.agency ? AgencyMode : offered.trunk ? TrunkMode : NoMode;
        Q_EMIT stateLoaded(counties, offered, openIn);
    }));
    return true;
}

bool ImportBrowser::chooseCounty(int ctid)
{
    ++m_generation;
    m_selection.forgetCounty();
    if (ctid <= 0)
        return false;
    setStatus(QStringLiteral("Wait retrieving data from database..."));
    clearShown();
    m_service.getCountyInfo(ctid, whileCurrent([this](const CountyRecord &county) {
        // The county goes into the selection, and each mode is offered only when the county's
        // matching list is non-empty.
        m_selection.chooseCounty(county);
        Modes offered;
        offered.trunk = !county.trsList.isEmpty();
        offered.conventional = !county.cats.isEmpty();
        offered.agency = !county.agencyList.isEmpty();
        Q_EMIT countyLoaded(offered);
        setStatus(QStringLiteral("Done"));
    }));
    return true;
}

QList<ImportBrowser::Choice> ImportBrowser::chooseMode(Mode mode, bool countyShown)
{
    ++m_generation;
    clearShown();
    // The county's lists are used only when a county is both chosen and shown; otherwise the
    // state's lists are used.
    const bool county = m_selection.countyChosen() && countyShown;
    QList<Choice> choices;
    if (mode == TrunkMode) {
        m_systemList = county ? m_selection.county().trsList : m_state.trsList;
        for (const SystemEntry &s : m_systemList)
            choices.append({systemTypeName(s.sType) + QStringLiteral(" / ") + s.sName, s.sid});
    } else if (mode == ConventionalMode) {
        // Conventional mode loads asynchronously through treesLoaded and returns no choices.
        loadCategories(false);
    } else {
        m_agencyList = county ? m_selection.county().agencyList : m_state.agencyList;
        for (const AgencyEntry &a : m_agencyList)
            choices.append({a.aName, a.aid});
    }
    return choices;
}

void ImportBrowser::chooseSystem(Mode mode, std::optional<int> id)
{
    ++m_generation;
    // A missing id still bumps the generation, which drops any load in flight, but leaves the
    // display as it is.
    if (!id)
        return;
    clearShown();
    setStatus(QStringLiteral("Wait retrieving data from database....."));
    if (mode == TrunkMode) {
        loadTrunkSystem(*id);
        return;
    }
    // An agency id is resolved to its record first; its categories and frequencies are then loaded
    // as in conventional mode.
    m_service.getAgencyInfo(*id, whileCurrent([this](const AgencyRecord &agency) {
        m_agency = agency;
        loadCategories(true);
    }));
}

void ImportBrowser::loadTrunkSystem(int sid)
{
    // Sites, then details, then talk-group categories are fetched in sequence. The system is shown
    // once all three have arrived, and then its talk groups are fetched.
    m_service.getTrsSites(sid, whileCurrent([this, sid](const QList<Site> &sites) {
        m_sites = sites;
        m_service.getTrsDetails(sid, whileCurrent([this, sid](const TrunkSystemRecord &system) {
            m_system = system;
            m_service.getTrsTalkgroupCats(sid, whileCurrent([this, sid](const QList<TalkgroupCategory> &cats) {
                m_tgCats = cats;
                m_selection.showTrunkSystem(sid, m_system);
                Q_EMIT trunkInfoLoaded(trunkSystemInfo(m_system, m_types, m_flavors, m_voices));
                fetchTalkgroups(sid, 0);
            }));
        }));
    }));
}

// One call per talk-group category, one after the other.
void ImportBrowser::fetchTalkgroups(int sid, int category)
{
    // Once past the last category, the sites and talk groups go into the selection and the trees
    // are announced; with no categories at all this happens at once.
    if (category >= m_tgCats.size()) {
        Q_EMIT progressHidden();
        m_selection.fillTrunkSystem(m_sites, m_tgCats);
        Q_EMIT treesLoaded();
        setStatus(QStringLiteral("Done..."));
        return;
    }
    setStatus(QStringLiteral("Wait retrieving data from database") + QString::number(category + 1));
    // Progress counts the categories already done; with 4 categories, category 1 gives 100*1/4 =
    // 25.
    Q_EMIT progressChanged(100 * category / int(m_tgCats.size()));
    m_service.getTrsTalkgroups(sid, m_tgCats[category].tgCid,
                               whileCurrent([this, sid, category](const QList<Talkgroup> &talkgroups) {
                                   // The index stays valid here: m_tgCats is replaced only after a
                                   // generation bump, and whileCurrent drops any reply that
                                   // predates that bump.
                                   m_tgCats[category].talkgroups = talkgroups;
                                   fetchTalkgroups(sid, category + 1);
                               }));
}

// The categories of the county or of the agency, with their frequencies. The county's are
// fetched once per choice of county; an agency's every time.
void ImportBrowser::loadCategories(bool agency)
{
    clearShown();
    auto show = [this, agency] {
        if (agency)
            m_selection.showAgency(m_agency, m_modes);
        else
            m_selection.showCounty(m_modes);
        Q_EMIT treesLoaded();
        Q_EMIT progressHidden();
        setStatus(agency ? QStringLiteral("Done....") : QStringLiteral("Done."));
    };
    // County frequencies are fetched once per county choice and reused after that; an agency's
    // frequencies are always fetched.
    if (!agency && m_selection.countyFrequenciesFetched()) {
        show();
        return;
    }
    fetchSubcats(agency ? &m_agency.cats : &m_selection.countyCategories(), 0, 0, show);
}

void ImportBrowser::fetchSubcats(QList<Category> *cats, int cat, int sub, std::function<void()> done)
{
    // Skips categories whose subcategories are used up, including empty ones. With 2, 0 and 1
    // subcategories, the reply for (0,1) moves on to sub 2, which skips category 1 and lands on
    // (2,0).
    while (cat < cats->size() && sub >= (*cats)[cat].subcats.size()) {
        ++cat;
        sub = 0;
    }
    if (cat >= cats->size()) {
        done();
        return;
    }
    // Percent counts whole categories only; with 3 categories, category 2 gives 200/3 = 66 in
    // integer arithmetic.
    const int percent = 100 * cat / int(cats->size());
    setStatus(QStringLiteral("Wait retrieving data from database..... %1%").arg(percent));
    Q_EMIT progressChanged(percent);
    // The list lives in this browser; an answer after a newer choice is dropped unread.
    m_service.getSubcatFreqs((*cats)[cat].subcats[sub].scid,
                             whileCurrent([this, cats, cat, sub, done](const QList<RrFrequency> &freqs) {
                                 (*cats)[cat].subcats[sub].freqs = freqs;
                                 (*cats)[cat].subcats[sub].fetched = true;
                                 fetchSubcats(cats, cat, sub + 1, done);
                             }));
}

// ---- Ticks, import, pages

void ImportBrowser::takeTicks(const QSet<QString> &firstTree, const QSet<QString> &secondTree)
{
    setStatus(QStringLiteral("Wait processing data"));
    // The ticks are taken synchronously, so the wait status is replaced by Done before control
    // returns.
    m_selection.tickFromTrees(firstTree, secondTree);
    setStatus(QStringLiteral("Done"));
}

void ImportBrowser::importInto(Mode mode, int bank, const ImportOptions &options)
{
    Prompter *p = m_session.prompter;
    const TrunkSystemKind kind = trunkKindOf(m_system, m_types, m_flavors);
    if (mode == TrunkMode) {
        // A system with a single site has that site ticked for the user. If no site is ticked, the
        // import stops; ticking several LCN sites only warns, and the import continues.
        m_selection.tickSingleSite();
        switch (m_selection.checkSites(kind)) {
        case BrowserSelection::SiteCheck::NoSiteTicked:
            if (p)
                p->message(QStringLiteral("Please select at least one site."));
            return;
        case BrowserSelection::SiteCheck::SeveralLcnSites:
            if (p)
                p->ask(QStringLiteral("Edacs/LTR LCN warning"),
                       QStringLiteral("Warning: You selected more than one site, your scanner may not trunk this "
                                      "system properly.\rPlease select only one site."),
                       Prompter::Ok, Prompter::Icon::Warning);
            break;
        case BrowserSelection::SiteCheck::Import:
            break;
        }
    }

    m_services.commitGrid();
    MemoryImage &image = m_session.image;
    // Only a bank that already holds data is confirmed, and only when a prompter exists; without
    // one the import proceeds. The bank is shown 1-based, so bank 0 reads "Bank 1".
    if (bankHoldsData(image, bank) && p
        && p->ask(QStringLiteral("Warning"),
                  QStringLiteral("Bank %1 already holds data. Import into this bank anyway?").arg(bank + 1),
                  Prompter::Yes | Prompter::No, Prompter::Icon::Question)
               != Prompter::Yes)
        return;

    nameBank(image, bank, options);
    if (mode == TrunkMode) {
        int counter = 0;
        importTrunkSites(image, bank, m_selection.tickedSiteFrequencies(), kind, options, counter);
        importTrunkSystem(image, bank, m_selection.tickedTalkgroups(), kind, options, p);
    } else {
        importConventional(image, bank, m_selection.tickedConventional(), options);
        nameBank(image, bank, options);
    }
    Q_EMIT imported();
    // The redraw is queued to run after the captions have been refreshed and control has returned
    // to the event loop.
    m_session.doc.modified = true;
    m_services.markModified();
    m_services.refreshBankCaptions();
    QTimer::singleShot(0, this, [this] { m_services.redrawBank(); });
}

QUrl ImportBrowser::countyPage() const
{
    // The county's ctid comes from the selection.
    return QUrl(BrowserSettings::siteBase() + QStringLiteral("modules.php?name=RR&ctid=")
                + QString::number(m_selection.county().ctid));
}

QUrl ImportBrowser::systemPage(Mode mode, int id)
{
    return QUrl(BrowserSettings::siteBase()
                + (mode == TrunkMode ? QStringLiteral("modules.php?name=TRSDB&sid=") : QStringLiteral("modules.php?name=RR&aid="))
                + QString::number(id));
}

} // namespace korvel
