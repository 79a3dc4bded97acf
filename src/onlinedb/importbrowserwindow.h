#pragma once
// The import browser (FrmImportRR, "RadioReference WebService - build 36"): log in to the
// database, narrow down country, state, county or agency and system, tick the frequencies,
// sites and talk groups wanted, choose a bank and the naming options, and Import. The window
// holds the widgets, its place and the options; an ImportBrowser (importbrowser.h) does the
// work: every service call runs asynchronously, the window shows a busy pointer and stays
// usable, and "Cancel" stops what is in flight. The trees and their selection lists are a
// BrowserTreesWidget (browsertreeswidget.h).
//
//     auto *w = new ImportBrowserWindow(session, services, keychain, sessionPasswords);
//     w->show();
//
// The window's timers are its descendants "Timer2" (auto-connect), "Timer5" (retry) and
// "Timer4" (counter).

#include "importbrowser.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace korvel {

class BrowserTreesWidget;
class EditorServices;
class PasswordStore;
class Session;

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

    using Mode = ImportBrowser::Mode;

    ImportBrowser &browser() { return *m_browser; }
    SoapClient &client() { return m_browser->client(); }
    bool loggedIn() const { return m_browser->loggedIn(); }
    QString statusText() const;
    QString counterText() const;
    // Runs Connect as the button does.
    void connectToService();
    // The texts the Copy To Clipboard button puts on the clipboard.
    QString clipboardText();
    const QList<TalkgroupListRow> &talkgroupRows() const { return selection().talkgroups; }
    const QList<ConvListRow> &conventionalRows() const { return selection().conventional; }
    // What the trees show and what is ticked.
    const BrowserSelection &selection() const { return m_browser->selection(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widgets and their layout (importbrowserwindowlayout.cpp).
    void buildUi();
    QLayout *buildLoginRow();
    QLayout *buildCascade();
    QWidget *buildTrunkInfoPage();
    QWidget *buildImportPage();
    QWidget *buildOptionsPage();
    QWidget *buildServicePage();
    QLayout *buildBottomRow();

    // Wiring to the browser.
    void wireBrowser();
    void onStatesLoaded(const QList<ImportBrowser::Choice> &states);
    void onStateLoaded(const QList<ImportBrowser::Choice> &counties, const ImportBrowser::Modes &offered,
                       Mode openIn);
    void onCountyLoaded(const ImportBrowser::Modes &offered);
    void onTrunkInfoLoaded(const TrunkSystemInfo &info);
    void onTreesLoaded();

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
    Mode mode() const;
    void uncheckModes();
    void fillChoices(QComboBox *box, const QString &prompt, const QList<ImportBrowser::Choice> &choices);

    void onCountryChosen();
    void onStateChosen();
    void onCountyChosen();
    void onModeChosen(int mode);
    void onSystemChosen();
    void passTicks();
    void doImport();
    void copyToClipboard();
    void openPage(const QUrl &url);
    void viewCounty();
    void viewSystem();

    Session &m_session;
    Environment m_env;
    BrowserSettings m_settings;
    ImportBrowser *m_browser = nullptr;
    BrowserTreesWidget *m_trees = nullptr;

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
