#pragma once
// The import browser without its window: logging in to the online database (the service
// description, the user check, the lookup lists, a retry every thirty seconds), the
// country -> state -> county or agency -> system cascade, fetching what a choice shows (a
// county's or an agency's frequencies subcategory by subcategory, a trunk system's sites and
// talk groups category by category) into a BrowserSelection, and importing the ticked rows
// into a bank.
//
// Every service call is asynchronous. Each new choice drops the answers still due for the
// ones before it; "Cancel" aborts what is in flight. What happens is told by signals: status
// lines, progress, busy, and one "loaded" signal per answer the window shows. The window
// (importbrowserwindow.h) keeps the widgets and hands the user's input back: the login
// fields, the choices, the ticks of its trees.
//
//     ImportBrowser browser(session, services, keychain, sessionPasswords, settings, {});
//     connect(&browser, &ImportBrowser::statusChanged, status, &QLabel::setText);
//     connect(&browser, &ImportBrowser::lookupListsLoaded, [&] { browser.chooseCountry(1, usa); });
//     connect(&browser, &ImportBrowser::statesLoaded, [&](const auto &states) { ... });
//     browser.setUser(user);
//     browser.setPassword(password);
//     browser.connectToService();
//
// Its timers are children named "Timer2" (the connect two seconds after opening with a known
// password) and "Timer5" (another attempt thirty seconds after one that did not log in).

#include "bankbuilder.h"
#include "browserselection.h"
#include "onlinedbsettings.h"
#include "rrimport.h"
#include "rroperations.h"
#include "soapclient.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QTimer;

namespace korvel {

class EditorServices;
class PasswordStore;
class Session;
struct SessionPasswords;

class ImportBrowser : public QObject
{
    Q_OBJECT
public:
    // The three kinds of source the mode buttons choose; NoMode while none is chosen.
    enum Mode { NoMode = -1, TrunkMode = 0, ConventionalMode = 1, AgencyMode = 2 };

    // Where the client keeps the service description and its logs; empty: its defaults.
    struct Folders
    {
        QString cache;
        QString log;
    };

    // One entry of a choice list: states, counties, trunk systems, agencies.
    struct Choice
    {
        QString text;
        int id = 0;
    };

    // Which modes a state or county offers.
    struct Modes
    {
        bool trunk = false;
        bool conventional = false;
        bool agency = false;
    };

    ImportBrowser(Session &session, EditorServices &services, PasswordStore &passwords,
                  SessionPasswords &sessionPasswords, const BrowserSettings &settings, const Folders &folders,
                  QObject *parent = nullptr);
    ~ImportBrowser() override;

    SoapClient &client() { return m_client; }
    const BrowserSelection &selection() const { return m_selection; }
    bool loggedIn() const { return m_loggedIn; }

    // ---- Logging in
    // The login fields as the user has them.
    void setUser(const QString &user);
    void setPassword(const QString &password);
    void setRememberPassword(bool on);
    // The password of this run's memory, else (when remembered) the keychain's, for the user
    // set: passwordRecalled, and a connect two seconds later.
    void recallPassword(bool remembered);
    // Connect: checks the fields, asks before plain http to another machine, then logs in
    // and loads the lookup lists (lookupListsLoaded).
    void connectToService();
    // Drops the cached service description and connects afresh.
    void reloadDescription();
    // The service address as typed; returns it as kept (the default when empty, with a
    // closing "/").
    QString setEndpoint(const QString &text);
    void setAppKey(const QString &key);
    // The logs; switching them off deletes soaplog.txt and says so.
    void setDebug(bool on);

    // Aborts what is in flight and drops what is still due: "Cancelled." (the Cancel button).
    void cancel();
    // The same without a word, and the timers stop (the window closes).
    void stop();

    // ---- The cascade. Each choice drops the answers due for the ones before it.
    void chooseCountry(int coid, const QString &countryName);
    // Returns false for "no state" (nothing is asked).
    bool chooseState(int stid);
    // Returns false for "no county" (nothing is asked).
    bool chooseCounty(int ctid);
    // countyShown: the county box shows a county. Returns what the system box offers: the
    // trunk systems or agencies of the county (else of the state); "Conventional
    // Frequencies" offers nothing and shows the county's frequencies.
    QList<Choice> chooseMode(Mode mode, bool countyShown);
    // A system or agency of the box; nullopt for its "Select" line.
    void chooseSystem(Mode mode, std::optional<int> id);

    // ---- Ticks, import, pages
    // The keys ticked in the trees become the ticks of the selection's rows.
    void takeTicks(const QSet<QString> &firstTree, const QSet<QString> &secondTree);
    // Imports the ticked rows of what is shown into the bank (the window has passed on its
    // ticks); options.name is the name of what is shown. Asks before filling a bank that holds data.
    void importInto(Mode mode, int bank, const ImportOptions &options);
    // The database's pages of the county chosen, and of a trunk system or agency.
    QUrl countyPage() const;
    static QUrl systemPage(Mode mode, int id);

Q_SIGNALS:
    void statusChanged(const QString &text);
    // Progress of a fetch in parts, in percent; progressHidden when it is over.
    void progressChanged(int percent);
    void progressHidden();
    void busyChanged(bool busy);
    void passwordRecalled(const QString &password);
    // The retry timer ran out (the window shows it in its title).
    void retryTimedOut();
    void loggedInAs(const QString &subscriptionExpiry);
    void lookupListsLoaded();
    // The country's states (emitted only when it has any).
    void statesLoaded(const QList<ImportBrowser::Choice> &states);
    // The state's counties, the modes it offers and the mode it opens in.
    void stateLoaded(const QList<ImportBrowser::Choice> &counties, const ImportBrowser::Modes &offered,
                     ImportBrowser::Mode openIn);
    void countyLoaded(const ImportBrowser::Modes &offered);
    void trunkInfoLoaded(const TrunkSystemInfo &info);
    // The selection holds new trees and rows.
    void treesLoaded();
    // What was shown is gone (a new choice is being made).
    void cleared();
    // Import has filled the bank (the bank names changed).
    void imported();

private:
    // Wraps the handler of an answer: it runs only while this browser lives and nothing newer
    // has been asked.
    template <typename Fn> auto whileCurrent(Fn fn);
    void setStatus(const QString &text) { Q_EMIT statusChanged(text); }
    void clearShown();
    void loadLookupLists();
    void storePassword();
    void retryTimerFired();
    void loadTrunkSystem(int sid);
    void fetchTalkgroups(int sid, int category);
    void loadCategories(bool agency);
    void fetchSubcats(QList<Category> *cats, int cat, int sub, std::function<void()> done);

    Session &m_session;
    EditorServices &m_services;
    PasswordStore &m_passwords;
    SessionPasswords &m_sessionPasswords;
    SoapClient m_client;
    RrService m_service;
    int m_generation = 0; // bumped by every new choice; late answers of older ones are dropped

    QString m_user, m_password;
    bool m_remember = true;
    bool m_loggedIn = false;
    int m_attempts = 0;
    bool m_keychainWarned = false;
    QString m_plainHttpAccepted; // the http address the user agreed to send the password to
    QTimer *m_autoConnect = nullptr; // Timer2
    QTimer *m_retry = nullptr;       // Timer5

    // The database's records of the current choices.
    LookupList m_flavors, m_types, m_voices, m_modes, m_tags;
    QList<StateEntry> m_states;
    StateRecord m_state;
    AgencyRecord m_agency;
    TrunkSystemRecord m_system;
    QList<Site> m_sites;
    QList<TalkgroupCategory> m_tgCats;
    QList<SystemEntry> m_systemList;
    QList<AgencyEntry> m_agencyList;

    BrowserSelection m_selection; // the source shown, its lists and ticks
};

} // namespace korvel
