#pragma once
// The import browser (FrmImportRR, "RadioReference WebService - build 36"): log in to the
// database, narrow down country, state, county or agency and system, tick the frequencies,
// sites and talk groups wanted, choose a bank and the naming options, and Import. Every
// service call runs asynchronously; the window shows a busy pointer and stays usable, and
// "Cancel" stops what is in flight.
//
// The five selection lists (ListView1..ListView5) mirror the trees row for row: ticking a
// tree node ticks its rows and ticking a row ticks its node. The window's timers are its
// children "Timer2" (auto-connect), "Timer5" (retry) and "Timer4" (counter).

#include "bankbuilder.h"
#include "browserselection.h"
#include "onlinedbsettings.h"
#include "rroperations.h"
#include "soapclient.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel {

class EditorServices;
class PasswordStore;
class Session;

// Passwords kept in memory for the program's run when no keychain can hold them.
struct SessionPasswords
{
    QHash<QString, QString> byUser;
};

class ImportBrowserWindow : public QWidget
{
    Q_OBJECT
public:
    struct Environment
    {
        QString cacheFolder;  // empty: the user's data folder
        QString logFolder;    // empty: the user's documents folder
        std::function<void(const QUrl &)> openUrl; // empty: the desktop's browser
    };

    ImportBrowserWindow(Session &session, EditorServices &services, PasswordStore &passwords,
                        SessionPasswords &sessionPasswords, const Environment &environment = {},
                        QWidget *parent = nullptr);
    ~ImportBrowserWindow() override;

    // Rows of the selection lists, mirroring the trees row for row.
    using TalkgroupListRow = BrowserSelection::TalkgroupListRow;
    using SiteFreqListRow = BrowserSelection::SiteFreqListRow;
    using ConvListRow = BrowserSelection::ConvListRow;
    using SiteListRow = BrowserSelection::SiteListRow;
    using GroupListRow = BrowserSelection::GroupListRow;

    enum Mode { TrunkMode = 0, ConventionalMode = 1, AgencyMode = 2 };

    SoapClient &client() { return m_client; }
    bool loggedIn() const { return m_loggedIn; }
    QString statusText() const;
    QString counterText() const;
    // Runs Connect as the button does.
    void connectToService();
    // The texts the Copy To Clipboard button puts on the clipboard.
    QString clipboardText();
    const QList<TalkgroupListRow> &talkgroupRows() const { return m_selection.talkgroups; }
    const QList<ConvListRow> &conventionalRows() const { return m_selection.conventional; }
    // What the trees show and what is ticked.
    const BrowserSelection &selection() const { return m_selection; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildListsPage();
    void fillListWidgets();
    void onListItemChanged(QTreeWidgetItem *item, int column);
    void syncListChecks(QTreeWidgetItem *treeItem);
    int twipsToPixelsX(int twips) const;
    int twipsToPixelsY(int twips) const;
    int pixelsToTwipsX(int px) const;
    int pixelsToTwipsY(int px) const;
    int forcedWidth() const;
    void restoreSettings();
    void saveSettings();
    void setStatus(const QString &text);
    void setBusy(bool busy);
    void fillBankList();
    ImportOptions importOptions() const;
    int mode() const;
    void clearTrees();
    void resetCounters();

    void onCountryChosen();
    void onStateChosen();
    void onCountyChosen();
    void onModeChosen(int mode);
    void onSystemChosen();
    void buildConventionalTree(bool agency);
    void fetchSubcats(int generation, QList<Category> *cats, int cat, int sub, std::function<void()> done);
    void buildTrunkTrees();
    void fillTrunkInfo();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void setTreeChecked(QTreeWidget *tree, bool on);
    void recount();
    void transferSelection();
    void doImport();
    void copyToClipboard();
    void openPage(const QString &pathAndQuery);
    void viewCounty();
    void viewSystem();
    void storePassword();
    void retryTimerFired();

    Session &m_session;
    EditorServices &m_services;
    PasswordStore &m_passwords;
    SessionPasswords &m_sessionPasswords;
    Environment m_env;
    BrowserSettings m_settings;
    SoapClient m_client;
    RrService m_service;
    int m_generation = 0; // bumped by every new selection; late answers of older ones are dropped

    bool m_loggedIn = false;
    int m_attempts = 0;
    int m_agencySource = 0;
    bool m_updatingChecks = false;
    bool m_keychainWarned = false;
    QString m_plainHttpAccepted; // the http address the user agreed to send the password to

    // Current database records.
    LookupList m_flavors, m_types, m_voices, m_modes, m_tags;
    QList<StateEntry> m_states;
    StateRecord m_state;
    AgencyRecord m_agency;
    TrunkSystemRecord m_system;
    int m_systemSid = 0;
    QList<Site> m_sites;
    QList<TalkgroupCategory> m_tgCats;
    QList<SystemEntry> m_systemList;
    QList<AgencyEntry> m_agencyList;

    BrowserSelection m_selection; // the source shown, its lists and ticks

    QTimer *m_autoConnect = nullptr; // Timer2
    QTimer *m_retry = nullptr;       // Timer5
    QTimer *m_counter = nullptr;     // Timer4

    // Controls, named as the window names them.
    QLineEdit *m_user = nullptr;      // UNameTxt
    QLineEdit *m_pass = nullptr;      // UPassTxt
    QCheckBox *m_remember = nullptr;
    QPushButton *m_connect = nullptr; // LogInBtn
    QPushButton *m_cancel = nullptr;
    QLabel *m_expiry = nullptr;
    QComboBox *m_country = nullptr;   // cmb_country
    QComboBox *m_stateBox = nullptr;  // CboState
    QComboBox *m_countyBox = nullptr; // CboCounty
    QComboBox *m_systemBox = nullptr; // CboSystem
    QLabel *m_countyLabel = nullptr;
    QLabel *m_systemLabel = nullptr;
    QPushButton *m_viewCounty = nullptr; // Command7(3)
    QPushButton *m_viewSystem = nullptr; // Command7(6)
    QWidget *m_modeBox = nullptr;
    QRadioButton *m_typeOpt[3] = {};
    QButtonGroup *m_typeGroup = nullptr;
    QTreeWidget *m_tv1 = nullptr;
    QTreeWidget *m_tv2 = nullptr;
    QWidget *m_tv2Area = nullptr;    // tv2 with its two buttons
    QTreeWidget *m_listView[5] = {}; // ListView1..ListView5
    QTabWidget *m_listTabs = nullptr;
    QHash<QString, QTreeWidgetItem *> m_treeNodeByKey;  // TV1 and tv2
    QHash<QString, QTreeWidgetItem *> m_listRowByKey;   // the five lists
    QPushButton *m_selectAll1 = nullptr, *m_unselectAll1 = nullptr, *m_selectAll2 = nullptr, *m_unselectAll2 = nullptr;
    QLabel *m_counterLabel = nullptr; // Label3
    QTabWidget *m_tabs = nullptr;
    QWidget *m_trunkFrame = nullptr;
    QLabel *m_infoType = nullptr, *m_infoFlavor = nullptr, *m_infoVoice = nullptr, *m_infoFleet = nullptr,
           *m_infoSizes = nullptr, *m_infoUpdated = nullptr, *m_infoSysid = nullptr, *m_infoLatLon = nullptr,
           *m_infoBandplan = nullptr, *m_infoBand = nullptr, *m_infoCounts = nullptr;
    QCheckBox *m_check3 = nullptr, *m_check6 = nullptr, *m_check5 = nullptr, *m_check7 = nullptr, *m_check2 = nullptr,
              *m_check8[5] = {}, *m_check9 = nullptr, *m_check10 = nullptr;
    QComboBox *m_bankList = nullptr;  // Combo7
    QLineEdit *m_startChannel = nullptr; // Text9
    QRadioButton *m_bankName[3] = {}; // option1
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text10 = nullptr;
    QLineEdit *m_endpoint = nullptr;
    QLineEdit *m_appKey = nullptr;
    QPushButton *m_import = nullptr;  // Command2
    QPushButton *m_copy = nullptr;    // Command3
    QLabel *m_status = nullptr;
    QLabel *m_marker = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace korvel
