#include "importbrowserwindow.h"

#include "core/editorservices.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/values.h"
#include "passwordstore.h"
#include "rrimport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr int KeyRole = Qt::UserRole + 1;
constexpr int TwipsPerInch = 1440;
constexpr int WindowWidthTwips = 11595;
constexpr int DefaultHeightTwips = 8000;

QString padRight(const QString &t, int n) { return t.leftJustified(n, QLatin1Char(' ')); }

QString centred(const QString &t, int width)
{
    if (t.size() >= width)
        return t.left(width);
    const int left = (width - t.size()) / 2;
    return QString(left, QLatin1Char(' ')) + t + QString(width - t.size() - left, QLatin1Char(' '));
}

// The scanner's fleet-map size code of a database block code.
QString sizeCode(const QString &block)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("2"), QStringLiteral("0")},  {QStringLiteral("A"), QStringLiteral("1")},
        {QStringLiteral("B"), QStringLiteral("2")},  {QStringLiteral("C"), QStringLiteral("3")},
        {QStringLiteral("D"), QStringLiteral("4")},  {QStringLiteral("E"), QStringLiteral("5")},
        {QStringLiteral("F"), QStringLiteral("6")},  {QStringLiteral("G"), QStringLiteral("7")},
        {QStringLiteral("H"), QStringLiteral("8")},  {QStringLiteral("I"), QStringLiteral("9")},
        {QStringLiteral("J"), QStringLiteral("10")}, {QStringLiteral("K"), QStringLiteral("11")},
        {QStringLiteral("M"), QStringLiteral("12")}, {QStringLiteral("O"), QStringLiteral("13")},
        {QStringLiteral("Q"), QStringLiteral("14")}};
    return codes.value(block);
}

QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, const QString &key)
{
    auto *item = new QTreeWidgetItem(parent, QStringList{text});
    item->setData(0, KeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

QTreeWidgetItem *addRoot(QTreeWidget *tree, const QString &text, const QString &key)
{
    auto *item = new QTreeWidgetItem(tree, QStringList{text});
    item->setData(0, KeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void collectChecked(QTreeWidgetItem *item, QSet<QString> &keys)
{
    if (item->checkState(0) == Qt::Checked)
        keys.insert(item->data(0, KeyRole).toString());
    for (int i = 0; i < item->childCount(); ++i)
        collectChecked(item->child(i), keys);
}

QSet<QString> checkedKeys(QTreeWidget *tree)
{
    QSet<QString> keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collectChecked(tree->topLevelItem(i), keys);
    return keys;
}

void countLeaves(QTreeWidgetItem *item, const QString &marker, int &total, int &ticked)
{
    if (item->data(0, KeyRole).toString().startsWith(marker)) {
        ++total;
        if (item->checkState(0) == Qt::Checked)
            ++ticked;
    }
    for (int i = 0; i < item->childCount(); ++i)
        countLeaves(item->child(i), marker, total, ticked);
}

} // namespace

ImportBrowserWindow::ImportBrowserWindow(Session &session, EditorServices &services, PasswordStore &passwords,
                                         SessionPasswords &sessionPasswords, const Environment &environment,
                                         QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_services(services)
    , m_passwords(passwords)
    , m_sessionPasswords(sessionPasswords)
    , m_env(environment)
    , m_client(session.prompter)
    , m_service(m_client)
{
    setObjectName(QStringLiteral("FrmImportRR"));
    setWindowTitle(QStringLiteral("RadioReference WebService - build 36"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_settings = BrowserSettings::load(session.paths);

    SoapClient::Config config = m_client.config();
    if (!m_env.cacheFolder.isEmpty())
        config.cacheFolder = m_env.cacheFolder;
    if (!m_env.logFolder.isEmpty())
        config.logFolder = m_env.logFolder;
    config.endpointBase = m_settings.endpoint;
    config.appKey = m_settings.appKey;
    config.timeoutMs = m_settings.timeoutSeconds * 1000;
    m_client.setConfig(config);
    m_client.ensureCacheFolder();
    connect(&m_client, &SoapClient::busyChanged, this, &ImportBrowserWindow::setBusy);

    auto timer = [this](const char *name, int ms) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setSingleShot(true);
        t->setInterval(ms);
        return t;
    };
    m_autoConnect = timer("Timer2", 2000);
    m_retry = timer("Timer5", 30000);
    m_counter = timer("Timer4", 1000);
    connect(m_autoConnect, &QTimer::timeout, this, [this] {
        m_retry->start();
        setStatus(QStringLiteral("Wait connecting."));
        connectToService();
    });
    connect(m_retry, &QTimer::timeout, this, &ImportBrowserWindow::retryTimerFired);
    connect(m_counter, &QTimer::timeout, this, &ImportBrowserWindow::recount);

    buildUi();
    restoreSettings();


    // The remembered password comes from the keychain (or this run's memory).
    const QString user = m_user->text();
    if (!user.isEmpty()) {
        if (m_sessionPasswords.byUser.contains(user)) {
            m_pass->setText(m_sessionPasswords.byUser.value(user));
            m_autoConnect->start();
        } else if (m_settings.rememberPassword) {
            QPointer<ImportBrowserWindow> self(this);
            m_passwords.read(user, [self, user](const PasswordStore::Result &r) {
                if (!self || !r.ok || r.password.isEmpty() || self->m_user->text() != user)
                    return;
                self->m_pass->setText(r.password);
                self->m_autoConnect->start();
            });
        }
    }
}

ImportBrowserWindow::~ImportBrowserWindow()
{
    m_client.cancel();
}

void ImportBrowserWindow::buildUi()
{
    auto *main = new QVBoxLayout(this);

    // Login row.
    auto *login = new QHBoxLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("UNameTxt"));
    m_pass = new QLineEdit(this);
    m_pass->setObjectName(QStringLiteral("UPassTxt"));
    m_pass->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(QStringLiteral("Remember password"), this);
    m_remember->setObjectName(QStringLiteral("rememberPassword"));
    m_connect = new QPushButton(QStringLiteral("Connect"), this);
    m_connect->setObjectName(QStringLiteral("LogInBtn"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelTransfer"));
    m_cancel->setEnabled(false);
    m_expiry = new QLabel(this);
    m_expiry->setObjectName(QStringLiteral("expiry"));
    login->addWidget(new QLabel(QStringLiteral("Username:"), this));
    login->addWidget(m_user);
    login->addWidget(new QLabel(QStringLiteral("Password:"), this));
    login->addWidget(m_pass);
    login->addWidget(m_remember);
    login->addWidget(m_connect);
    login->addWidget(m_cancel);
    login->addWidget(m_expiry, 1);
    main->addLayout(login);
    connect(m_connect, &QPushButton::clicked, this, &ImportBrowserWindow::connectToService);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        ++m_generation;
        m_client.cancel();
        setStatus(QStringLiteral("Cancelled."));
        m_progress->hide();
    });

    // Cascade.
    auto *cascade = new QGridLayout;
    m_country = new QComboBox(this);
    m_country->setObjectName(QStringLiteral("cmb_country"));
    for (const auto &[name, id] : std::initializer_list<std::pair<const char *, int>>{
             {"Select", 0}, {"USA", 1}, {"Canada", 2}, {"Australia", 16}, {"New Zealand", 165}})
        m_country->addItem(QString::fromLatin1(name), id);
    m_stateBox = new QComboBox(this);
    m_stateBox->setObjectName(QStringLiteral("CboState"));
    m_countyBox = new QComboBox(this);
    m_countyBox->setObjectName(QStringLiteral("CboCounty"));
    m_systemBox = new QComboBox(this);
    m_systemBox->setObjectName(QStringLiteral("CboSystem"));
    m_countyLabel = new QLabel(QStringLiteral("County:"), this);
    m_countyLabel->setObjectName(QStringLiteral("countyLabel"));
    m_countyLabel->installEventFilter(this);
    m_systemLabel = new QLabel(QStringLiteral("Trunk Systems:"), this);
    m_systemLabel->setObjectName(QStringLiteral("systemLabel"));
    m_systemLabel->installEventFilter(this);
    m_viewCounty = new QPushButton(QStringLiteral("View"), this);
    m_viewCounty->setObjectName(QStringLiteral("viewCounty"));
    m_viewCounty->setEnabled(false);
    m_viewSystem = new QPushButton(QStringLiteral("View"), this);
    m_viewSystem->setObjectName(QStringLiteral("viewSystem"));
    m_viewSystem->setEnabled(false);
    cascade->addWidget(new QLabel(QStringLiteral("Country:"), this), 0, 0);
    cascade->addWidget(m_country, 0, 1);
    cascade->addWidget(new QLabel(QStringLiteral("State:"), this), 0, 2);
    cascade->addWidget(m_stateBox, 0, 3);
    cascade->addWidget(m_countyLabel, 1, 0);
    cascade->addWidget(m_countyBox, 1, 1);
    cascade->addWidget(m_viewCounty, 1, 2);
    cascade->addWidget(m_systemLabel, 2, 0);
    cascade->addWidget(m_systemBox, 2, 1, 1, 3);
    cascade->addWidget(m_viewSystem, 2, 4);
    cascade->setColumnStretch(1, 1);
    cascade->setColumnStretch(3, 1);
    // The mode buttons sit in their own box, which a "Wait" status disables as a whole.
    m_modeBox = new QWidget(this);
    auto *modes = new QHBoxLayout(m_modeBox);
    modes->setContentsMargins(0, 0, 0, 0);
    m_typeGroup = new QButtonGroup(this);
    const char *modeCaptions[] = {"Trunk Systems", "Conventional Frequencies", "Agencies"};
    for (int i = 0; i < 3; ++i) {
        m_typeOpt[i] = new QRadioButton(QString::fromLatin1(modeCaptions[i]), m_modeBox);
        m_typeOpt[i]->setObjectName(QStringLiteral("TypeOpt%1").arg(i));
        m_typeOpt[i]->setEnabled(false);
        m_typeGroup->addButton(m_typeOpt[i], i);
        modes->addWidget(m_typeOpt[i]);
    }
    modes->addStretch();
    cascade->addWidget(m_modeBox, 1, 3, 1, 2);
    main->addLayout(cascade);
    connect(m_country, &QComboBox::activated, this, &ImportBrowserWindow::onCountryChosen);
    connect(m_stateBox, &QComboBox::activated, this, &ImportBrowserWindow::onStateChosen);
    connect(m_countyBox, &QComboBox::activated, this, &ImportBrowserWindow::onCountyChosen);
    connect(m_systemBox, &QComboBox::activated, this, &ImportBrowserWindow::onSystemChosen);
    connect(m_typeGroup, &QButtonGroup::idClicked, this, &ImportBrowserWindow::onModeChosen);
    connect(m_viewCounty, &QPushButton::clicked, this, &ImportBrowserWindow::viewCounty);
    connect(m_viewSystem, &QPushButton::clicked, this, &ImportBrowserWindow::viewSystem);

    // Trees above, tab pages below, split by the user.
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    auto *treeArea = new QWidget(splitter);
    auto *trees = new QHBoxLayout(treeArea);
    trees->setContentsMargins(0, 0, 0, 0);
    auto makeTree = [this](const QString &name) {
        auto *t = new QTreeWidget(this);
        t->setObjectName(name);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setFont(QFont(QStringLiteral("Monospace")));
        connect(t, &QTreeWidget::itemChanged, this, &ImportBrowserWindow::onItemChanged);
        return t;
    };
    m_tv1 = makeTree(QStringLiteral("TV1"));
    m_tv2 = makeTree(QStringLiteral("tv2"));
    auto *left = new QVBoxLayout;
    // The talk-group side shows in trunk mode only; otherwise TV1 takes the whole width.
    m_tv2Area = new QWidget(treeArea);
    auto *right = new QVBoxLayout(m_tv2Area);
    right->setContentsMargins(0, 0, 0, 0);
    m_tv2Area->hide();
    left->addWidget(m_tv1, 1);
    right->addWidget(m_tv2, 1);
    auto *leftButtons = new QHBoxLayout;
    auto *rightButtons = new QHBoxLayout;
    m_selectAll1 = new QPushButton(QStringLiteral("Select All"), this);
    m_selectAll1->setObjectName(QStringLiteral("selectAll1"));
    m_unselectAll1 = new QPushButton(QStringLiteral("Unselect All"), this);
    m_unselectAll1->setObjectName(QStringLiteral("unselectAll1"));
    m_selectAll2 = new QPushButton(QStringLiteral("Select All"), this);
    m_selectAll2->setObjectName(QStringLiteral("selectAll2"));
    m_unselectAll2 = new QPushButton(QStringLiteral("Unselect All"), this);
    m_unselectAll2->setObjectName(QStringLiteral("unselectAll2"));
    m_counterLabel = new QLabel(QStringLiteral("0 / 0"), this);
    m_counterLabel->setObjectName(QStringLiteral("Label3"));
    leftButtons->addWidget(m_selectAll1);
    leftButtons->addWidget(m_unselectAll1);
    leftButtons->addStretch();
    leftButtons->addWidget(m_counterLabel);
    rightButtons->addWidget(m_selectAll2);
    rightButtons->addWidget(m_unselectAll2);
    rightButtons->addStretch();
    left->addLayout(leftButtons);
    right->addLayout(rightButtons);
    trees->addLayout(left, 1);
    trees->addWidget(m_tv2Area, 1);
    connect(m_selectAll1, &QPushButton::clicked, this, [this] { setTreeChecked(m_tv1, true); });
    connect(m_unselectAll1, &QPushButton::clicked, this, [this] { setTreeChecked(m_tv1, false); });
    connect(m_selectAll2, &QPushButton::clicked, this, [this] { setTreeChecked(m_tv2, true); });
    connect(m_unselectAll2, &QPushButton::clicked, this, [this] { setTreeChecked(m_tv2, false); });

    // Tabs: trunk information, import target, options, service.
    m_tabs = new QTabWidget(splitter);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_trunkFrame = new QWidget(this);
    auto *info = new QFormLayout(m_trunkFrame);
    auto infoLabel = [this, info](const QString &caption, const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addRow(caption, l);
        return l;
    };
    m_infoType = infoLabel(QStringLiteral("Type:"), QStringLiteral("infoType"));
    m_infoFlavor = infoLabel(QStringLiteral("Flavor:"), QStringLiteral("infoFlavor"));
    m_infoVoice = infoLabel(QStringLiteral("Voice:"), QStringLiteral("infoVoice"));
    m_infoFleet = infoLabel(QStringLiteral("Fleetmap:"), QStringLiteral("infoFleet"));
    m_infoSizes = infoLabel(QStringLiteral("Size codes:"), QStringLiteral("infoSizes"));
    m_infoUpdated = infoLabel(QStringLiteral("Last update:"), QStringLiteral("infoUpdated"));
    m_infoSysid = infoLabel(QStringLiteral("System ID:"), QStringLiteral("infoSysid"));
    m_infoLatLon = infoLabel(QStringLiteral("Lat / Lon:"), QStringLiteral("infoLatLon"));
    m_infoBandplan = infoLabel(QStringLiteral("Base / OffSet / Step:"), QStringLiteral("infoBandplan"));
    m_infoBand = infoLabel(QStringLiteral("Band:"), QStringLiteral("infoBand"));
    m_infoCounts = infoLabel(QStringLiteral("Sites / Talkgroups:"), QStringLiteral("infoCounts"));
    auto *trunkScroll = new QScrollArea(this);
    trunkScroll->setWidget(m_trunkFrame);
    trunkScroll->setWidgetResizable(true);
    trunkScroll->setFrameShape(QFrame::NoFrame);
    m_tabs->addTab(trunkScroll, QStringLiteral("Trunking Information"));
    m_tabs->addTab(buildListsPage(), QStringLiteral("Selection Lists"));

    auto *frame3 = new QWidget(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *target = new QGridLayout(frame3);
    m_bankList = new QComboBox(this);
    m_bankList->setObjectName(QStringLiteral("Combo7"));
    m_startChannel = new QLineEdit(this);
    m_startChannel->setObjectName(QStringLiteral("Text9"));
    m_startChannel->setMaxLength(3);
    m_startChannel->setValidator(new QIntValidator(0, 100, m_startChannel));
    const char *nameCaptions[] = {"Don't change", "Use Agency/County Name:", "Custom:"};
    auto *nameGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_bankName[i] = new QRadioButton(QString::fromLatin1(nameCaptions[i]), this);
        m_bankName[i]->setObjectName(QStringLiteral("option1_%1").arg(i));
        nameGroup->addButton(m_bankName[i], i);
    }
    m_bankName[1]->setChecked(true);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text10 = new QLineEdit(this);
    m_text10->setObjectName(QStringLiteral("Text10"));
    m_text10->setMaxLength(16);
    target->addWidget(new QLabel(QStringLiteral("Import In Bank:"), this), 0, 0);
    target->addWidget(m_bankList, 0, 1);
    target->addWidget(new QLabel(QStringLiteral("Starting at channel:"), this), 1, 0);
    target->addWidget(m_startChannel, 1, 1);
    target->addWidget(m_bankName[0], 0, 2);
    target->addWidget(m_bankName[1], 1, 2);
    target->addWidget(m_text1, 1, 3);
    target->addWidget(m_bankName[2], 2, 2);
    target->addWidget(m_text10, 2, 3);
    target->setColumnStretch(3, 1);
    m_tabs->addTab(frame3, QStringLiteral("Import"));

    auto *options = new QWidget(this);
    auto *opt = new QGridLayout(options);
    auto check = [this](const QString &caption, const QString &name) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(name);
        return c;
    };
    m_check3 = check(QStringLiteral("Automatically Remove Spaces from Tags"), QStringLiteral("Check3"));
    m_check6 = check(QStringLiteral("Do not modify tags smaller than 16 characters"), QStringLiteral("Check6"));
    m_check5 = check(QStringLiteral("Use Display tags (if available)"), QStringLiteral("Check5"));
    m_check7 = check(QStringLiteral("Convert To Upper Case"), QStringLiteral("Check7"));
    m_check2 = check(QStringLiteral("Use Tag Filters"), QStringLiteral("Check2"));
    m_check8[0] = check(QStringLiteral("Import Primary Control Channels"), QStringLiteral("Check8_0"));
    m_check8[1] = check(QStringLiteral("Import Alternate Control Channels"), QStringLiteral("Check8_1"));
    m_check8[2] = check(QStringLiteral("Pro96 "), QStringLiteral("Check8_2"));
    m_check8[3] = check(QStringLiteral("Import All Control Channels"), QStringLiteral("Check8_3"));
    m_check8[4] = check(QStringLiteral("Rename Scanlists"), QStringLiteral("Check8_4"));
    m_check9 = check(QStringLiteral("Convert Edacs To AFS"), QStringLiteral("Check9"));
    m_check10 = check(QStringLiteral("debug"), QStringLiteral("Check10"));
    opt->addWidget(m_check3, 0, 0);
    opt->addWidget(m_check6, 1, 0);
    opt->addWidget(m_check5, 2, 0);
    opt->addWidget(m_check7, 3, 0);
    opt->addWidget(m_check8[0], 0, 1);
    opt->addWidget(m_check8[1], 1, 1);
    opt->addWidget(m_check8[3], 2, 1);
    opt->addWidget(m_check8[4], 3, 1);
    opt->addWidget(m_check2, 4, 0);
    opt->addWidget(m_check8[2], 4, 1);
    opt->addWidget(m_check9, 5, 0);
    m_check2->hide();
    m_check8[2]->hide();
    m_check9->hide();
    auto *optionsScroll = new QScrollArea(this);
    optionsScroll->setWidget(options);
    optionsScroll->setWidgetResizable(true);
    optionsScroll->setFrameShape(QFrame::NoFrame);
    m_tabs->addTab(optionsScroll, QStringLiteral("Options"));

    auto *serviceTab = new QWidget(this);
    auto *svc = new QFormLayout(serviceTab);
    m_endpoint = new QLineEdit(this);
    m_endpoint->setObjectName(QStringLiteral("endpoint"));
    m_appKey = new QLineEdit(this);
    m_appKey->setObjectName(QStringLiteral("appKey"));
    svc->addRow(QStringLiteral("Service address:"), m_endpoint);
    svc->addRow(QStringLiteral("Application key:"), m_appKey);
    svc->addRow(QString(), m_check10);
    // The description is kept once downloaded; this drops it and connects afresh.
    auto *reload = new QPushButton(QStringLiteral("Reload service description"), serviceTab);
    reload->setObjectName(QStringLiteral("reloadDescription"));
    svc->addRow(QString(), reload);
    connect(reload, &QPushButton::clicked, this, [this] {
        m_client.cancel();
        m_client.dropCache();
        connectToService();
    });
    m_tabs->addTab(serviceTab, QStringLiteral("Service"));
    connect(m_endpoint, &QLineEdit::editingFinished, this, [this] {
        QString e = m_endpoint->text().trimmed();
        if (e.isEmpty())
            e = BrowserSettings::defaultEndpoint();
        if (!e.endsWith(QLatin1Char('/')))
            e += QLatin1Char('/');
        m_endpoint->setText(e);
        SoapClient::Config c = m_client.config();
        c.endpointBase = e;
        m_client.setConfig(c);
    });
    connect(m_appKey, &QLineEdit::editingFinished, this, [this] {
        SoapClient::Config c = m_client.config();
        c.appKey = m_appKey->text().trimmed();
        m_client.setConfig(c);
    });
    connect(m_check10, &QCheckBox::toggled, this, [this](bool on) {
        const bool deleted = m_client.setDebug(on);
        if (!on && deleted && m_session.prompter)
            m_session.prompter->message(QStringLiteral("Log file deleted."));
    });
    // The trees take most of the height; the splitter hands it over on request.
    m_tv1->setMinimumHeight(90);
    m_tv2->setMinimumHeight(90);
    m_tabs->setMinimumHeight(120);
    splitter->addWidget(treeArea);
    splitter->addWidget(m_tabs);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    main->addWidget(splitter, 1);

    // Import, clipboard and the status line.
    auto *bottom = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("Import"), this);
    m_import->setObjectName(QStringLiteral("Command2"));
    m_copy = new QPushButton(QStringLiteral("Copy To Clipboard"), this);
    m_copy->setObjectName(QStringLiteral("Command3"));
    m_marker = new QLabel(QStringLiteral("  "), this);
    m_marker->setStyleSheet(QStringLiteral("background: red;"));
    m_marker->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAutoFillBackground(true);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->hide();
    bottom->addWidget(m_import);
    bottom->addWidget(m_copy);
    bottom->addWidget(m_marker);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    main->addLayout(bottom);
    connect(m_import, &QPushButton::clicked, this, &ImportBrowserWindow::doImport);
    connect(m_copy, &QPushButton::clicked, this, &ImportBrowserWindow::copyToClipboard);
    setStatus(QString());
}

QWidget *ImportBrowserWindow::buildListsPage()
{
    // What Import and Copy To Clipboard take, one list per kind of row.
    m_listTabs = new QTabWidget(this);
    m_listTabs->setObjectName(QStringLiteral("listTabs"));
    m_listTabs->setDocumentMode(true);
    const QStringList columns[5] = {
        {QStringLiteral("#"), QStringLiteral("Talkgroup:"), QStringLiteral("Description:"), QStringLiteral("Display:"),
         QStringLiteral("Group:"), QStringLiteral("Subfleet:")},
        {QStringLiteral("#"), QStringLiteral("Site:"), QStringLiteral("Freq:"), QStringLiteral("LCN:"), QStringLiteral("Data"),
         QStringLiteral("key"), QStringLiteral("id")},
        {QStringLiteral("Frequencies:"), QStringLiteral("Description:"), QStringLiteral("Display:"), QStringLiteral("Subtone:"),
         QStringLiteral("SubCategory/Category:"), QStringLiteral("Callsign:"), QStringLiteral("SubCategory:")},
        {QStringLiteral("#"), QStringLiteral("Site:"), QStringLiteral("ID:"), QStringLiteral("key:")},
        {QStringLiteral("Groups:"), QStringLiteral("# TGid's:")}};
    const char *captions[5] = {"Talkgroups", "Site Frequencies", "Frequencies", "Sites", "Groups"};
    for (int i = 0; i < 5; ++i) {
        auto *list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("ListView%1").arg(i + 1));
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAlternatingRowColors(true);
        list->setHeaderLabels(columns[i]);
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        list->header()->setStretchLastSection(true);
        connect(list, &QTreeWidget::itemChanged, this, &ImportBrowserWindow::onListItemChanged);
        m_listView[i] = list;
        m_listTabs->addTab(list, QString::fromLatin1(captions[i]));
    }
    return m_listTabs;
}

void ImportBrowserWindow::fillListWidgets()
{
    m_updatingChecks = true;
    m_listRowByKey.clear();
    for (QTreeWidget *list : m_listView)
        list->clear();
    auto add = [this](int list, const QString &key, bool ticked, const QStringList &cells) {
        auto *row = new QTreeWidgetItem(m_listView[list], cells);
        row->setData(0, KeyRole, key);
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        m_listRowByKey.insert(key, row);
    };
    int n = 0;
    for (const auto &r : m_selection.talkgroups)
        add(0, r.key, r.ticked, {QString::number(++n), r.tgDec, r.descr, r.alpha, r.group, r.subfleet});
    n = 0;
    for (const auto &r : m_selection.siteFreqs) {
        const int channels = r.siteIndex < m_sites.size() ? int(m_sites[r.siteIndex].siteFreqs.size()) : 0;
        add(1, r.key, r.ticked,
            {QString::number(++n), r.site, r.freq, QString::number(r.lcn), r.use, r.key,
             QStringLiteral("%1/%2").arg(channels).arg(r.siteIndex + 1)});
    }
    for (const auto &r : m_selection.conventional)
        add(2, r.key, r.ticked, {r.freq, r.descr, r.alpha, r.tone, r.catSub, r.callsign, r.sub});
    n = 0;
    for (const auto &r : m_selection.sites)
        add(3, r.key, r.ticked, {QString::number(++n), r.site, QString::number(r.id), r.key});
    for (const auto &r : m_selection.groups)
        add(4, r.key, r.ticked, {r.group, QString::number(r.count)});
    for (QTreeWidget *list : m_listView)
        for (int c = 0; c + 1 < list->columnCount(); ++c)
            list->resizeColumnToContents(c);

    // The tree nodes by key, for ticking from the lists.
    m_treeNodeByKey.clear();
    std::function<void(QTreeWidgetItem *)> index = [&](QTreeWidgetItem *it) {
        m_treeNodeByKey.insert(it->data(0, KeyRole).toString(), it);
        for (int i = 0; i < it->childCount(); ++i)
            index(it->child(i));
    };
    for (QTreeWidget *tree : {m_tv1, m_tv2})
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            index(tree->topLevelItem(i));
    m_updatingChecks = false;
}

void ImportBrowserWindow::syncListChecks(QTreeWidgetItem *treeItem)
{
    // Called with m_updatingChecks set: the rows follow their nodes without echoing back.
    if (QTreeWidgetItem *row = m_listRowByKey.value(treeItem->data(0, KeyRole).toString()))
        row->setCheckState(0, treeItem->checkState(0) == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < treeItem->childCount(); ++i)
        syncListChecks(treeItem->child(i));
}

void ImportBrowserWindow::onListItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_updatingChecks || column != 0)
        return;
    // A row ticks its tree node; the node passes it on to everything below it and its rows.
    if (QTreeWidgetItem *node = m_treeNodeByKey.value(item->data(0, KeyRole).toString()))
        node->setCheckState(0, item->checkState(0));
}

int ImportBrowserWindow::twipsToPixelsX(int twips) const { return qRound(double(twips) * logicalDpiX() / TwipsPerInch); }
int ImportBrowserWindow::twipsToPixelsY(int twips) const { return qRound(double(twips) * logicalDpiY() / TwipsPerInch); }
int ImportBrowserWindow::pixelsToTwipsX(int px) const { return qRound(double(px) * TwipsPerInch / logicalDpiX()); }
int ImportBrowserWindow::pixelsToTwipsY(int px) const { return qRound(double(px) * TwipsPerInch / logicalDpiY()); }

int ImportBrowserWindow::forcedWidth() const
{
    return qMax(twipsToPixelsX(WindowWidthTwips), minimumSizeHint().width());
}

void ImportBrowserWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In the normal state the window keeps its width; only its height follows the user.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (event->size().width() != forcedWidth())
        QTimer::singleShot(0, this, [this] {
            if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                && width() != forcedWidth())
                resize(forcedWidth(), height());
        });
}

void ImportBrowserWindow::restoreSettings()
{
    // Position and height in twips, each taken only when it fits the screen.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    const int screenW = pixelsToTwipsX(screen.width()), screenH = pixelsToTwipsY(screen.height());
    const int left = m_settings.windowLeft >= 0 && m_settings.windowLeft <= screenW - 500 ? m_settings.windowLeft : 100;
    const int top = m_settings.windowTop >= 0 && m_settings.windowTop <= screenH - 500 ? m_settings.windowTop : 100;
    const int height = m_settings.windowHeight >= DefaultHeightTwips && m_settings.windowHeight <= screenH
                           ? m_settings.windowHeight
                           : DefaultHeightTwips;
    move(screen.left() + twipsToPixelsX(left), screen.top() + twipsToPixelsY(top));
    resize(forcedWidth(), twipsToPixelsY(height));

    m_user->setText(m_settings.user);
    m_remember->setChecked(m_settings.rememberPassword);
    fillBankList();
    const int idx = m_country->findData(m_settings.country);
    m_country->setCurrentIndex(idx >= 0 ? idx : 0);
    m_check2->setChecked(m_settings.useTagFilters);
    m_check3->setChecked(m_settings.removeSpaces);
    m_check6->setChecked(m_settings.keepShortTags);
    m_check5->setChecked(m_settings.useDisplayTags);
    m_check7->setChecked(m_settings.upperCase);
    m_check9->setChecked(m_settings.edacsToAfs);
    m_check8[0]->setChecked(m_settings.primaryControl);
    m_check8[1]->setChecked(m_settings.alternateControl);
    m_check8[3]->setChecked(m_settings.allControl);
    m_check8[2]->setChecked(m_settings.pro96);
    m_check8[4]->setChecked(m_settings.renameScanlists);
    m_endpoint->setText(m_settings.endpoint);
    m_appKey->setText(m_settings.appKey);
    if (m_settings.debug) {
        m_check10->setChecked(true);
        m_client.setDebug(true);
        if (m_session.prompter)
            QTimer::singleShot(0, this, [this] {
                m_session.prompter->message(QStringLiteral("Warning running debug mode!"));
            });
    }
}

void ImportBrowserWindow::saveSettings()
{
    m_settings.user = m_user->text();
    m_settings.rememberPassword = m_remember->isChecked();
    m_settings.country = m_country->currentData().toInt();
    if (m_settings.country < 1)
        m_settings.country = 1;
    m_settings.useTagFilters = m_check2->isChecked();
    m_settings.removeSpaces = m_check3->isChecked();
    m_settings.keepShortTags = m_check6->isChecked();
    m_settings.useDisplayTags = m_check5->isChecked();
    m_settings.upperCase = m_check7->isChecked();
    m_settings.edacsToAfs = m_check9->isChecked();
    m_settings.primaryControl = m_check8[0]->isChecked();
    m_settings.alternateControl = m_check8[1]->isChecked();
    m_settings.allControl = m_check8[3]->isChecked();
    m_settings.pro96 = m_check8[2]->isChecked();
    m_settings.renameScanlists = m_check8[4]->isChecked();
    m_settings.debug = m_check10->isChecked();
    m_settings.endpoint = m_client.config().endpointBase;
    m_settings.appKey = m_client.config().appKey;
    // The normal-state geometry, also when the window is closed maximised.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect();
    const bool normal = !(isMaximized() || isMinimized() || isFullScreen());
    const QRect g = normal ? geometry() : normalGeometry();
    const QPoint at = normal ? pos() : g.topLeft(); // the frame's corner, as move() takes it
    m_settings.windowLeft = pixelsToTwipsX(at.x() - screen.left());
    m_settings.windowTop = pixelsToTwipsY(at.y() - screen.top());
    m_settings.windowHeight = pixelsToTwipsY(g.height());
    m_settings.windowWidth = pixelsToTwipsX(g.width());
    m_settings.save(m_session.paths);
}

void ImportBrowserWindow::closeEvent(QCloseEvent *event)
{
    ++m_generation;
    m_client.cancel();
    saveSettings();
    m_autoConnect->stop();
    m_retry->stop();
    m_counter->stop();
    event->accept();
}

bool ImportBrowserWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_countyLabel && m_viewCounty->isEnabled())
            viewCounty();
        else if (watched == m_systemLabel && m_viewSystem->isEnabled())
            viewSystem();
    }
    return QWidget::eventFilter(watched, event);
}

QString ImportBrowserWindow::statusText() const
{
    return m_status->text();
}

QString ImportBrowserWindow::counterText() const
{
    return m_counterLabel->text();
}

void ImportBrowserWindow::setStatus(const QString &text)
{
    m_status->setText(text);
    const bool wait = text.contains(QLatin1String("Wait"));
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::Window, wait ? Qt::red : Qt::white);
    pal.setColor(QPalette::WindowText, wait ? Qt::white : Qt::black);
    m_status->setPalette(pal);
    m_marker->setVisible(wait);
    m_modeBox->setEnabled(!wait);
}

void ImportBrowserWindow::setBusy(bool busy)
{
    // A busy pointer over the window only: the rest of the program stays usable.
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    m_cancel->setEnabled(busy);
}

void ImportBrowserWindow::fillBankList()
{
    const int current = m_bankList->currentIndex();
    m_bankList->clear();
    for (int b = 0; b < 10; ++b)
        m_bankList->addItem(QStringLiteral("Bank %1: %2").arg(b + 1).arg(m_session.image.bankTags[b]));
    m_bankList->setCurrentIndex(current >= 0 ? current : 0);
}

int ImportBrowserWindow::mode() const
{
    return m_typeGroup->checkedId();
}

ImportOptions ImportBrowserWindow::importOptions() const
{
    ImportOptions o;
    o.removeSpaces = m_check3->isChecked();
    o.keepShortTags = m_check6->isChecked();
    o.useDisplayTags = m_check5->isChecked();
    o.upperCase = m_check7->isChecked();
    o.useTagFilters = m_check2->isChecked();
    o.primaryControl = m_check8[0]->isChecked();
    o.alternateControl = m_check8[1]->isChecked();
    o.bankName = m_bankName[0]->isChecked() ? ImportOptions::DontChange
                 : m_bankName[2]->isChecked() ? ImportOptions::Custom
                                              : ImportOptions::UseName;
    o.name = m_text1->text();
    o.customName = m_text10->text();
    o.startChannel = parseInt(m_startChannel->text());
    o.hideLeadingZeros = m_session.settings.zero == 1;
    return o;
}

// ---- Connect

void ImportBrowserWindow::connectToService()
{
    Prompter *p = m_session.prompter;
    if (m_user->text().trimmed().isEmpty()) {
        if (p)
            p->message(QStringLiteral("Please enter your ") + BrowserSettings::siteDomain() + QStringLiteral(" username."));
        return;
    }
    if (m_pass->text().isEmpty()) {
        if (p)
            p->message(QStringLiteral("Please enter your ") + BrowserSettings::siteDomain() + QStringLiteral(" password."));
        return;
    }
    // A password never leaves for another machine over plain http unless the user says so
    // (once per address while the window is open).
    const QString endpoint = m_client.config().endpointBase;
    if (sendsPasswordInTheClear(endpoint) && m_plainHttpAccepted != endpoint) {
        if (!p || p->ask(QStringLiteral("Warning"), plainHttpQuestion(endpoint), Prompter::Yes | Prompter::No,
                         Prompter::Icon::Warning)
                      != Prompter::Yes) {
            m_retry->stop();
            setStatus(QStringLiteral("Not connected."));
            return;
        }
        m_plainHttpAccepted = endpoint;
    }
    ++m_generation;
    m_client.cancel();
    const QString user = m_user->text().trimmed();
    m_client.setCredentials(user, m_pass->text());
    m_client.writeSoapLog(QStringLiteral("Login ") + user + QStringLiteral(" ") + maskedPassword());
    m_client.writeSoapLog(QStringLiteral("INIT"));
    const int gen = m_generation;
    QPointer<ImportBrowserWindow> self(this);
    m_client.initService([self, gen](bool ok) {
        if (!self || gen != self->m_generation)
            return;
        if (!ok) {
            self->setStatus(QStringLiteral("INIT not ok, check firewall settings."));
            return;
        }
        self->m_service.getUserData([self, gen](bool ok, const UserRecord &user) {
            if (!self || gen != self->m_generation)
                return;
            if (!ok) {
                self->m_client.writeSoapLog(QStringLiteral("INIT3, exit sub"));
                return;
            }
            self->m_loggedIn = !user.subExpireDate.isEmpty();
            if (!self->m_loggedIn) {
                if (self->m_session.prompter)
                    self->m_session.prompter->message(QStringLiteral("No Response From Web Service."), QString(),
                                                      Prompter::Icon::Critical);
                return;
            }
            self->m_expiry->setText(user.subExpireDate);
            self->setStatus(QStringLiteral("Subscription expires on: ") + user.subExpireDate);
            self->m_retry->stop();
            self->storePassword();
            self->m_service.getTrsFlavor([self, gen](const LookupList &l) {
                if (!self || gen != self->m_generation)
                    return;
                self->m_flavors = l;
                self->m_service.getTrsType([self, gen](const LookupList &l) {
                    if (!self || gen != self->m_generation)
                        return;
                    self->m_types = l;
                    self->m_service.getTrsVoice([self, gen](const LookupList &l) {
                        if (!self || gen != self->m_generation)
                            return;
                        self->m_voices = l;
                        self->m_service.getMode([self, gen](const LookupList &l) {
                            if (!self || gen != self->m_generation)
                                return;
                            self->m_modes = l;
                            self->m_service.getTag([self, gen](const LookupList &l) {
                                if (!self || gen != self->m_generation)
                                    return;
                                self->m_tags = l;
                                self->onCountryChosen();
                            });
                        });
                    });
                });
            });
        });
    });
}

void ImportBrowserWindow::storePassword()
{
    const QString user = m_user->text().trimmed();
    const QString password = m_pass->text();
    QPointer<ImportBrowserWindow> self(this);
    if (!m_remember->isChecked()) {
        m_sessionPasswords.byUser.insert(user, password);
        m_passwords.remove(user, [](const PasswordStore::Result &) {});
        return;
    }
    m_passwords.write(user, password, [self, user, password](const PasswordStore::Result &r) {
        if (!self)
            return;
        if (!r.ok) {
            // No keychain: keep it in memory for this run only, and say so once.
            self->m_sessionPasswords.byUser.insert(user, password);
            if (!self->m_keychainWarned && self->m_session.prompter) {
                self->m_keychainWarned = true;
                self->m_session.prompter->message(noKeychainMessage() + (r.error.isEmpty() ? QString()
                                                                                           : QStringLiteral("\n(") + r.error + QLatin1Char(')')));
            }
        }
    });
}

void ImportBrowserWindow::retryTimerFired()
{
    setWindowTitle(QStringLiteral("t5"));
    ++m_attempts;
    if (m_attempts < 10 && !m_loggedIn) {
        m_retry->start();
        connectToService();
    } else if (!m_loggedIn) {
        m_attempts = 100;
        setStatus(QStringLiteral("Error, no response from webservice, check firewall/username/password"));
    }
}

// ---- Cascade

void ImportBrowserWindow::clearTrees()
{
    m_updatingChecks = true;
    m_tv1->clear();
    m_tv2->clear();
    for (QTreeWidget *list : m_listView)
        list->clear();
    m_treeNodeByKey.clear();
    m_listRowByKey.clear();
    m_updatingChecks = false;
    m_selection.clear();
    resetCounters();
}

void ImportBrowserWindow::resetCounters()
{
    m_counterLabel->setText(QStringLiteral("0 / 0"));
}

void ImportBrowserWindow::onCountryChosen()
{
    ++m_generation;
    m_selection.forgetCounty();
    m_stateBox->clear();
    m_countyBox->clear();
    m_systemBox->clear();
    clearTrees();
    if (m_country->currentIndex() <= 0 || !m_loggedIn)
        return;
    const int coid = m_country->currentData().toInt();
    setStatus(QStringLiteral("Reading States for Country ") + m_country->currentText());
    const int gen = m_generation;
    QPointer<ImportBrowserWindow> self(this);
    m_service.getCountryInfo(coid, [self, gen](const QList<StateEntry> &states) {
        if (!self || gen != self->m_generation)
            return;
        self->m_states = states;
        if (states.isEmpty()) {
            self->setStatus(QString());
            return;
        }
        self->setStatus(QStringLiteral("Please select State."));
        self->m_stateBox->addItem(QStringLiteral(">>>  Select State <<<"), 0);
        for (const StateEntry &s : states)
            if (s.stid != 0)
                self->m_stateBox->addItem(s.stateCode + QStringLiteral(" / ") + s.stateName, s.stid);
        self->m_stateBox->setEnabled(true);
        self->m_stateBox->setCurrentIndex(0);
    });
}

void ImportBrowserWindow::onStateChosen()
{
    ++m_generation;
    m_selection.forgetCounty();
    m_typeGroup->setExclusive(false);
    for (QRadioButton *b : m_typeOpt) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    m_typeGroup->setExclusive(true);
    const int stid = m_stateBox->currentData().toInt();
    if (stid <= 0)
        return;
    setStatus(QStringLiteral("Wait retrieving data from database.."));
    m_countyBox->clear();
    m_systemBox->clear();
    m_viewCounty->setEnabled(false);
    m_viewSystem->setEnabled(false);
    clearTrees();
    const int gen = m_generation;
    QPointer<ImportBrowserWindow> self(this);
    m_service.getStateInfo(stid, [self, gen](const StateRecord &state) {
        if (!self || gen != self->m_generation)
            return;
        self->m_state = state;
        if (!state.countyList.isEmpty()) {
            self->m_countyBox->addItem(QStringLiteral(">>>  Select  <<<"), 0);
            for (const CountyEntry &c : state.countyList)
                self->m_countyBox->addItem(c.countyName, c.ctid);
            self->setStatus(QStringLiteral("Please select County or Agency"));
        } else {
            self->setStatus(QString());
        }
        self->m_typeOpt[TrunkMode]->setEnabled(!state.trsList.isEmpty());
        self->m_typeOpt[AgencyMode]->setEnabled(!state.agencyList.isEmpty());
        if (!state.agencyList.isEmpty()) {
            self->m_typeOpt[AgencyMode]->setChecked(true);
            self->onModeChosen(AgencyMode);
        } else if (!state.trsList.isEmpty()) {
            self->m_typeOpt[TrunkMode]->setChecked(true);
            self->onModeChosen(TrunkMode);
        }
    });
}

void ImportBrowserWindow::onCountyChosen()
{
    ++m_generation;
    m_selection.forgetCounty();
    const int ctid = m_countyBox->currentData().toInt();
    if (m_countyBox->currentIndex() <= 0 || ctid <= 0)
        return;
    setStatus(QStringLiteral("Wait retrieving data from database..."));
    m_systemBox->clear();
    clearTrees();
    const int gen = m_generation;
    QPointer<ImportBrowserWindow> self(this);
    m_service.getCountyInfo(ctid, [self, gen](const CountyRecord &county) {
        if (!self || gen != self->m_generation)
            return;
        self->m_selection.chooseCounty(county);
        self->m_systemBox->addItem(QStringLiteral(">>>  Select  <<<"), 0);
        self->m_typeGroup->setExclusive(false);
        for (QRadioButton *b : self->m_typeOpt)
            b->setChecked(false);
        self->m_typeGroup->setExclusive(true);
        self->m_typeOpt[TrunkMode]->setEnabled(!county.trsList.isEmpty());
        self->m_typeOpt[ConventionalMode]->setEnabled(!county.cats.isEmpty());
        self->m_typeOpt[AgencyMode]->setEnabled(!county.agencyList.isEmpty());
        self->m_viewCounty->setEnabled(true);
        self->setStatus(QStringLiteral("Done"));
    });
}

void ImportBrowserWindow::onModeChosen(int newMode)
{
    ++m_generation;
    clearTrees();
    m_systemBox->clear();
    m_viewSystem->setEnabled(false);
    const bool trunk = newMode == TrunkMode;
    const bool countyChosen = m_selection.countyChosen() && m_countyBox->currentIndex() > 0;
    m_tv2Area->setVisible(trunk);
    m_tabs->setTabText(0, trunk ? QStringLiteral("Trunking Information")
                                : QStringLiteral("Conventional / Agency Frequencies"));
    m_trunkFrame->setEnabled(trunk);
    if (trunk) {
        m_systemLabel->setText(QStringLiteral("Trunk Systems:"));
        m_systemList = countyChosen ? m_selection.county().trsList : m_state.trsList;
        m_systemBox->addItem(QStringLiteral("   >>> Select <<<"), 0);
        for (const SystemEntry &s : m_systemList)
            m_systemBox->addItem(systemTypeName(s.sType) + QStringLiteral(" / ") + s.sName, s.sid);
    } else if (newMode == ConventionalMode) {
        m_systemLabel->setText(QStringLiteral("Agency:"));
        m_agencySource = 3;
        buildConventionalTree(false);
    } else {
        m_systemLabel->setText(QStringLiteral("Agency:"));
        m_agencySource = countyChosen ? 2 : 1;
        m_agencyList = countyChosen ? m_selection.county().agencyList : m_state.agencyList;
        m_systemBox->addItem(QStringLiteral(">>>  Select  <<<"), 0);
        for (const AgencyEntry &a : m_agencyList)
            m_systemBox->addItem(a.aName, a.aid);
    }
}

void ImportBrowserWindow::onSystemChosen()
{
    ++m_generation;
    if (m_systemBox->currentIndex() <= 0)
        return;
    clearTrees();
    setStatus(QStringLiteral("Wait retrieving data from database....."));
    m_viewSystem->setEnabled(true);
    const int id = m_systemBox->currentData().toInt();
    const int gen = m_generation;
    QPointer<ImportBrowserWindow> self(this);
    if (mode() == TrunkMode) {
        m_systemSid = id;
        m_service.getTrsSites(id, [self, gen, id](const QList<Site> &sites) {
            if (!self || gen != self->m_generation)
                return;
            self->m_sites = sites;
            self->m_service.getTrsDetails(id, [self, gen, id](const TrunkSystemRecord &sys) {
                if (!self || gen != self->m_generation)
                    return;
                self->m_system = sys;
                self->m_service.getTrsTalkgroupCats(id, [self, gen, id](const QList<TalkgroupCategory> &cats) {
                    if (!self || gen != self->m_generation)
                        return;
                    self->m_tgCats = cats;
                    self->m_selection.showTrunkSystem(id, self->m_system);
                    self->fillTrunkInfo();
                    // One call per category, one after the other. The step holds itself only
                    // weakly; the request in flight keeps it alive, so it goes with the last answer.
                    auto next = std::make_shared<std::function<void(int)>>();
                    std::weak_ptr<std::function<void(int)>> step = next;
                    *next = [self, gen, id, step](int i) {
                        if (!self || gen != self->m_generation)
                            return;
                        if (i >= self->m_tgCats.size()) {
                            self->m_progress->hide();
                            self->buildTrunkTrees();
                            return;
                        }
                        self->setStatus(QStringLiteral("Wait retrieving data from database") + QString::number(i + 1));
                        self->m_progress->show();
                        self->m_progress->setValue(self->m_tgCats.isEmpty() ? 0 : 100 * i / int(self->m_tgCats.size()));
                        self->m_service.getTrsTalkgroups(id, self->m_tgCats[i].tgCid,
                                                         [self, gen, next = step.lock(), i](const QList<Talkgroup> &tgs) {
                                                             if (!self || gen != self->m_generation)
                                                                 return;
                                                             self->m_tgCats[i].talkgroups = tgs;
                                                             (*next)(i + 1);
                                                         });
                    };
                    (*next)(0);
                });
            });
        });
    } else {
        m_service.getAgencyInfo(id, [self, gen](const AgencyRecord &agency) {
            if (!self || gen != self->m_generation)
                return;
            self->m_agency = agency;
            self->buildConventionalTree(true);
        });
    }
}

// ---- Trees

void ImportBrowserWindow::buildConventionalTree(bool agency)
{
    clearTrees();
    const int gen = m_generation;
    QPointer<ImportBrowserWindow> self(this);
    auto build = [self, gen, agency] {
        if (!self || gen != self->m_generation)
            return;
        // The selection is loaded first; the tree shows what it holds, nothing older.
        if (agency)
            self->m_selection.showAgency(self->m_agency);
        else
            self->m_selection.showCounty();
        const QList<Category> &cats = self->m_selection.categories();
        self->m_updatingChecks = true;
        self->m_tv1->setSortingEnabled(false);
        for (int c = 0; c < cats.size(); ++c) {
            const Category &cat = cats[c];
            QTreeWidgetItem *catNode = addRoot(self->m_tv1, cat.cName, QStringLiteral("cat-s%1").arg(c + 1));
            for (int s = 0; s < cat.subcats.size(); ++s) {
                const Subcategory &sub = cat.subcats[s];
                const int n = int(sub.freqs.size());
                QTreeWidgetItem *subNode = addNode(catNode, sub.scName, QStringLiteral("sub-s%1d%2").arg(c + 1).arg(s + 1));
                if (n > 0)
                    subNode->setText(0, sub.scName + QStringLiteral(" / ") + QString::number(n)
                                            + (n == 1 ? QStringLiteral(" Frequency") : QStringLiteral(" Frequencies")));
                for (int f = 0; f < n; ++f) {
                    const RrFrequency &fr = sub.freqs[f];
                    const int modeIndex = parseInt(fr.mode);
                    const QString modeName = self->m_modes.isEmpty() ? QString()
                                             : modeIndex <= 0 || modeIndex > self->m_modes.size()
                                                 ? self->m_modes.first().descr
                                                 : self->m_modes[modeIndex - 1].descr;
                    const QString tone = fr.tone == QLatin1String("NA") || fr.tone == QLatin1String("CSQ")
                                             ? fr.tone.rightJustified(8, QLatin1Char(' '))
                                             : padRight(fr.tone, 8);
                    const QString descr = cleanDisplayText(fr.descr), alpha = cleanDisplayText(fr.alpha);
                    addNode(subNode,
                            padRight(frequencyText(fr.out), 11) + QStringLiteral("  ") + modeName.rightJustified(4, QLatin1Char(' '))
                                + QStringLiteral("  CT: ") + tone + QStringLiteral("  [") + alpha + QStringLiteral("]  / ") + descr,
                            BrowserSelection::frequencyKey(c, s, f));
                }
            }
        }
        self->m_tv1->setSortingEnabled(true);
        self->m_tv1->sortItems(0, Qt::AscendingOrder);
        self->m_updatingChecks = false;
        self->fillListWidgets();
        self->m_progress->hide();
        self->setStatus(agency ? QStringLiteral("Done....") : QStringLiteral("Done."));
        self->m_counter->start();
    };
    // The county's frequencies are fetched once per choice of county; an agency's every time.
    if (!agency && m_selection.countyFrequenciesFetched()) {
        build();
        return;
    }
    fetchSubcats(gen, agency ? &m_agency.cats : &m_selection.countyCategories(), 0, 0, build);
}

void ImportBrowserWindow::fetchSubcats(int gen, QList<Category> *cats, int cat, int sub, std::function<void()> done)
{
    while (cat < cats->size() && sub >= (*cats)[cat].subcats.size()) {
        ++cat;
        sub = 0;
    }
    if (cat >= cats->size()) {
        done();
        return;
    }
    const int percent = cats->isEmpty() ? 0 : 100 * cat / int(cats->size());
    setStatus(QStringLiteral("Wait retrieving data from database..... %1%").arg(percent));
    m_progress->show();
    m_progress->setValue(percent);
    QPointer<ImportBrowserWindow> self(this);
    m_service.getSubcatFreqs((*cats)[cat].subcats[sub].scid,
                             [self, gen, cats, cat, sub, done](const QList<RrFrequency> &freqs) {
                                 if (!self || gen != self->m_generation)
                                     return;
                                 (*cats)[cat].subcats[sub].freqs = freqs;
                                 (*cats)[cat].subcats[sub].fetched = true;
                                 self->fetchSubcats(gen, cats, cat, sub + 1, done);
                             });
}

void ImportBrowserWindow::buildTrunkTrees()
{
    m_updatingChecks = true;
    m_tv1->setSortingEnabled(false);
    m_tv2->setSortingEnabled(false);
    QTreeWidgetItem *sitesRoot = addRoot(m_tv1, QStringLiteral("Sites: %1").arg(m_sites.size()), QStringLiteral("sites"));
    for (int i = 0; i < m_sites.size(); ++i) {
        const Site &s = m_sites[i];
        const QString siteKey = QStringLiteral("site-s%1").arg(i + 1);
        addNode(sitesRoot,
                s.siteDescr + QStringLiteral("  Channels: ") + QStringLiteral("%1").arg(s.siteFreqs.size(), 2, 10, QLatin1Char('0'))
                    + QStringLiteral("  ") + s.siteNotes,
                siteKey);
        m_selection.sites.append({siteKey, false, s.siteDescr, s.siteId});
        QTreeWidgetItem *siteNode = sitesRoot->child(sitesRoot->childCount() - 1);
        for (int j = 0; j < s.siteFreqs.size(); ++j) {
            const SiteFrequency &f = s.siteFreqs[j];
            const QString key = QStringLiteral("sf-s%1d%2").arg(i + 1).arg(j + 1);
            addNode(siteNode,
                    QStringLiteral("Frequency: ") + padRight(frequencyText(f.freq), 11) + QStringLiteral("  LCN: ")
                        + QString::number(f.lcn) + QStringLiteral("   / ") + f.use,
                    key);
            m_selection.siteFreqs.append({key, false, s.siteDescr, frequencyText(f.freq), f.lcn, f.use, i});
        }
    }
    sitesRoot->setExpanded(true);

    int total = 0;
    for (const TalkgroupCategory &c : m_tgCats)
        total += int(c.talkgroups.size());
    QTreeWidgetItem *tgRoot = addRoot(m_tv2, QStringLiteral("TalkGroups: %1").arg(total), QStringLiteral("tgroot"));
    for (int i = 0; i < m_tgCats.size(); ++i) {
        const TalkgroupCategory &c = m_tgCats[i];
        const QString catKey = QStringLiteral("tgc-s%1").arg(i + 1);
        QTreeWidgetItem *catNode = addNode(tgRoot, c.tgCname, catKey);
        int leaves = 0;
        for (int j = 0; j < c.talkgroups.size(); ++j) {
            const Talkgroup &t = c.talkgroups[j];
            if (t.tgCid != c.tgCid)
                continue;
            const QString key = QStringLiteral("tgr-s%1d%2").arg(i + 1).arg(j + 1);
            const QString descr = cleanDisplayText(t.tgDescr), alpha = cleanDisplayText(t.tgAlpha);
            addNode(catNode,
                    QStringLiteral("ID: ") + padRight(QString::number(t.tgDec), 5) + QStringLiteral("  [") + centred(alpha, 12)
                        + QStringLiteral("]  ") + descr,
                    key);
            m_selection.talkgroups.append({key, false, QString::number(t.tgDec), descr, alpha, c.tgCname, t.tgSubfleet});
            ++leaves;
        }
        if (leaves > 0)
            catNode->setText(0, c.tgCname + QStringLiteral(" /") + QString::number(leaves));
        m_selection.groups.append({catKey, false, c.tgCname, leaves});
    }
    tgRoot->setExpanded(true);
    m_tv1->setSortingEnabled(true);
    m_tv1->sortItems(0, Qt::AscendingOrder);
    m_tv2->setSortingEnabled(true);
    m_tv2->sortItems(0, Qt::AscendingOrder);
    m_updatingChecks = false;
    fillListWidgets();
    m_infoCounts->setText(QStringLiteral("%1 / %2").arg(m_sites.size()).arg(m_selection.talkgroups.size()));
    m_counter->start();
    setStatus(QStringLiteral("Done..."));
}

void ImportBrowserWindow::fillTrunkInfo()
{
    const TrunkSystemKind kind = trunkKindOf(m_system, m_types, m_flavors);
    m_infoType->setText(kind.type);
    m_infoFlavor->setText(kind.flavor);
    m_infoVoice->setText(lookupDescr(m_voices, m_system.sType, m_system.sVoice));
    if (m_system.hasFleetmap) {
        QStringList blocks, sizes;
        for (const QString &b : m_system.fleetmap) {
            blocks << b;
            sizes << sizeCode(b);
        }
        m_infoFleet->setText(blocks.join(QLatin1Char('-')));
        m_infoSizes->setText(sizes.join(QLatin1Char(' ')));
    } else {
        m_infoFleet->setText(QStringLiteral(" - - - - - - - - "));
        m_infoSizes->clear();
    }
    m_infoUpdated->setText(m_system.lastUpdated);
    const SysidEntry first = m_system.sysid.value(0);
    m_infoSysid->setText(first.sysid + QStringLiteral("  ") + first.ct + QStringLiteral("  ") + first.wacn);
    m_infoLatLon->setText(QStringLiteral("%1 / %2").arg(m_system.lat).arg(m_system.lon));
    QStringList plan;
    for (const BandPlanEntry &b : m_system.bandplan)
        plan << b.base + QStringLiteral(" / ") + b.offset + QStringLiteral(" / ") + b.spacing;
    m_infoBandplan->setText(plan.join(QLatin1Char('\n')));
    m_infoBand->setText(kind.bandLabel());
}

void ImportBrowserWindow::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_updatingChecks || column != 0)
        return;
    m_updatingChecks = true;
    const Qt::CheckState state = item->checkState(0);
    std::function<void(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *it) {
        for (int i = 0; i < it->childCount(); ++i) {
            it->child(i)->setCheckState(0, state);
            apply(it->child(i));
        }
    };
    apply(item);
    syncListChecks(item);
    m_updatingChecks = false;
    if (item->treeWidget() == m_tv2 || mode() != TrunkMode)
        m_counter->start();
}

void ImportBrowserWindow::setTreeChecked(QTreeWidget *tree, bool on)
{
    m_updatingChecks = true;
    std::function<void(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *it) {
        it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        for (int i = 0; i < it->childCount(); ++i)
            apply(it->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        apply(tree->topLevelItem(i));
        syncListChecks(tree->topLevelItem(i));
    }
    m_updatingChecks = false;
    m_counter->start();
}

void ImportBrowserWindow::recount()
{
    int total = 0, ticked = 0;
    QTreeWidget *tree = mode() == TrunkMode ? m_tv2 : m_tv1;
    const QString marker = mode() == TrunkMode ? QStringLiteral("tgr-") : QStringLiteral("cvfr-");
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        countLeaves(tree->topLevelItem(i), marker, total, ticked);
    m_counterLabel->setText(QStringLiteral("%1 / %2").arg(ticked).arg(total));
}

// ---- Import and clipboard

void ImportBrowserWindow::transferSelection()
{
    setStatus(QStringLiteral("Wait processing data"));
    m_selection.tickFromTrees(checkedKeys(m_tv1), mode() == TrunkMode ? checkedKeys(m_tv2) : QSet<QString>());
    setStatus(QStringLiteral("Done"));
}

void ImportBrowserWindow::doImport()
{
    const int m = mode();
    if (m < 0 || m_selection.source() == BrowserSelection::Source::None)
        return;
    // A system with a single site imports that site with all its frequencies.
    if (m == TrunkMode && m_selection.sites.size() == 1)
        if (QTreeWidgetItem *site = m_treeNodeByKey.value(m_selection.sites[0].key))
            site->setCheckState(0, Qt::Checked);
    transferSelection();
    // The name of what the trees show: the system, the agency or the county.
    m_text1->setText(m_selection.sourceName());
    const int bank = m_bankList->currentIndex() < 0 ? 0 : m_bankList->currentIndex();
    Prompter *p = m_session.prompter;
    const TrunkSystemKind kind = trunkKindOf(m_system, m_types, m_flavors);

    if (m == TrunkMode) {
        if (m_selection.sites.size() == 1) {
            m_selection.sites[0].ticked = true;
            for (auto &r : m_selection.siteFreqs)
                r.ticked = true;
        }
        const int sitesTicked = m_selection.tickedSites();
        if (sitesTicked == 0) {
            if (p)
                p->message(QStringLiteral("Please select at least one site."));
            return;
        }
        if (sitesTicked > 1 && kind.isEdacsOrLtr() && p)
            p->ask(QStringLiteral("Edacs/LTR LCN warning"),
                   QStringLiteral("Warning: You selected more than one site, your scanner may not trunk this system "
                                  "properly.\rPlease select only one site."),
                   Prompter::Ok, Prompter::Icon::Warning);
    }

    m_services.commitGrid();
    if (bankHoldsData(m_session.image, bank) && p
        && p->ask(QStringLiteral("Warning"),
                  QStringLiteral("Bank %1 already holds data. Import into this bank anyway?").arg(bank + 1),
                  Prompter::Yes | Prompter::No, Prompter::Icon::Question)
               != Prompter::Yes)
        return;

    ImportOptions options = importOptions();
    nameBank(m_session.image, bank, options);
    if (m == TrunkMode) {
        int counter = 0;
        importTrunkSites(m_session.image, bank, m_selection.tickedSiteFrequencies(), kind, options, counter);
        importTrunkSystem(m_session.image, bank, m_selection.tickedTalkgroups(), kind, options, p);
    } else {
        importConventional(m_session.image, bank, m_selection.tickedConventional(), options);
        nameBank(m_session.image, bank, options);
    }
    fillBankList();
    m_session.doc.modified = true;
    m_services.markModified();
    m_services.refreshBankCaptions();
    QTimer::singleShot(0, this, [this] { m_services.redrawBank(); });
}

QString ImportBrowserWindow::clipboardText()
{
    transferSelection();
    QString text;
    const QString eol = QStringLiteral("\r\n");
    auto line = [&](const QStringList &cells) {
        for (const QString &c : cells)
            text += c + QLatin1Char('\t');
        text.chop(1);
        text += eol;
    };
    if (mode() == TrunkMode) {
        text += QStringLiteral("#\tTalkgroup:\tDescription:\tDisplay:\tGroup:\tSubfleet:\t") + eol;
        int n = 0;
        for (const auto &r : m_selection.talkgroups)
            line({QString::number(++n), r.tgDec, r.descr, r.alpha, r.group, r.subfleet});
    } else {
        text += QStringLiteral("Frequencies:\tDescription:\tDisplay:\tSubtone:\tSubCategory/Category:\tCallsign:\tSubCategory:\t") + eol;
        for (const auto &r : m_selection.conventional)
            line({r.freq, r.descr, r.alpha, r.tone, r.catSub, r.callsign, r.sub});
    }
    return text;
}

void ImportBrowserWindow::copyToClipboard()
{
    QApplication::clipboard()->setText(clipboardText());
}

void ImportBrowserWindow::openPage(const QString &pathAndQuery)
{
    const QUrl url(BrowserSettings::siteBase() + pathAndQuery);
    if (m_env.openUrl)
        m_env.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void ImportBrowserWindow::viewCounty()
{
    openPage(QStringLiteral("modules.php?name=RR&ctid=") + QString::number(m_selection.county().ctid));
}

void ImportBrowserWindow::viewSystem()
{
    const int id = m_systemBox->currentData().toInt();
    if (mode() == TrunkMode)
        openPage(QStringLiteral("modules.php?name=TRSDB&sid=") + QString::number(id));
    else
        openPage(QStringLiteral("modules.php?name=RR&aid=") + QString::number(id));
}

} // namespace korvel
