// The import browser window's widgets and layout: the login row, the cascade of choices, the
// trees above the tab pages (trunk information, selection lists, import target, options,
// service), and the Import row with the status line. Widgets are made in the order the
// keyboard visits them.

#include "importbrowserwindow.h"

#include "browsertreeswidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Wraps a tab page in a frameless scroll area. With widget resizing on, the page stretches to fill
// the viewport, and scroll bars appear only when the page's minimum size is larger than the
// viewport. The scroll area takes ownership of the page.
QScrollArea *scrolled(QWidget *page, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

} // namespace

// Builds the whole window from top to bottom, and the call order matters. The trees must exist
// before the tab pages, because the Selection Lists page comes from them. Options must be built
// before Service, because the Service page places the debug check box made there. The bottom row
// must exist before setStatus writes to its status label. m_browser must already be set, since its
// selection feeds the trees and the Service page connects to it.
void ImportBrowserWindow::buildUi()
{
    auto *main = new QVBoxLayout(this);
    main->addLayout(buildLoginRow());
    main->addLayout(buildCascade());

    // Trees above, tab pages below, split by the user.
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    // Neither pane can be dragged down to nothing, so the trees and the tabs both stay reachable.
    splitter->setChildrenCollapsible(false);
    m_trees = new BrowserTreesWidget(m_browser->selection(), splitter);

    // Tabs: trunk information, selection lists, import target, options, service.
    m_tabs = new QTabWidget(splitter);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(buildTrunkInfoPage(), QStringLiteral("Trunking Information"));
    m_tabs->addTab(m_trees->buildListsPage(), QStringLiteral("Selection Lists"));
    m_tabs->addTab(buildImportPage(), QStringLiteral("Import"));
    m_tabs->addTab(buildOptionsPage(), QStringLiteral("Options"));
    m_tabs->addTab(buildServicePage(), QStringLiteral("Service"));
    // The trees take most of the height; the splitter hands it over on request.
    m_tabs->setMinimumHeight(120);
    splitter->addWidget(m_trees);
    splitter->addWidget(m_tabs);
    // When the window height changes, the extra or lost height is shared 3:2; for example, 100
    // more pixels give the trees 60 and the tabs 40.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // Stretch 1 gives the splitter all spare height, so the login, cascade and bottom rows keep
    // their natural heights.
    main->addWidget(splitter, 1);

    main->addLayout(buildBottomRow());
    // Starts with an empty status line; setStatus uses m_status, so this call has to stay after
    // buildBottomRow.
    setStatus(QString());
}

// Puts user, password, remember, Connect and Cancel in one row. Cancel starts disabled. The expiry
// label starts empty and, with stretch 1, takes the row's leftover width, so the other controls
// stay packed to the left.
QLayout *ImportBrowserWindow::buildLoginRow()
{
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
    return login;
}

// Lays out the choices in a grid. Row 0 holds country and state; row 1 holds county, its View
// button and the mode box in columns 3 to 4; row 2 holds the system box across columns 1 to 3 with
// its View button in column 4. Columns 1 and 3 take the spare width.
QLayout *ImportBrowserWindow::buildCascade()
{
    auto *cascade = new QGridLayout;
    m_country = new QComboBox(this);
    m_country->setObjectName(QStringLiteral("cmb_country"));
    // Each item keeps its numeric id as item data, so currentData() gives 16 for Australia; the
    // first entry, Select, carries 0.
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
    // Both labels send their events through this window's eventFilter before the label itself gets
    // them.
    m_countyLabel->installEventFilter(this);
    m_systemLabel = new QLabel(QStringLiteral("Trunk Systems:"), this);
    m_systemLabel->setObjectName(QStringLiteral("systemLabel"));
    m_systemLabel->installEventFilter(this);
    m_viewCounty = new QPushButton(QStringLiteral("View"), this);
    m_viewCounty->setObjectName(QStringLiteral("viewCounty"));
    // Both View buttons start disabled.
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
    // Button ids 0 to 2 equal the indices into m_typeOpt, so checkedId() maps straight to a mode.
    // It returns -1 while no mode is checked, which is the state this code leaves.
    m_typeGroup = new QButtonGroup(this);
    const char *modeCaptions[] = {"Trunk Systems", "Conventional Frequencies", "Agencies"};
    for (int i = 0; i < 3; ++i) {
        m_typeOpt[i] = new QRadioButton(QString::fromLatin1(modeCaptions[i]), m_modeBox);
        m_typeOpt[i]->setObjectName(QStringLiteral("TypeOpt%1").arg(i));
        // Each mode button starts disabled on its own, on top of any box-wide disabling.
        m_typeOpt[i]->setEnabled(false);
        m_typeGroup->addButton(m_typeOpt[i], i);
        modes->addWidget(m_typeOpt[i]);
    }
    modes->addStretch();
    cascade->addWidget(m_modeBox, 1, 3, 1, 2);
    return cascade;
}

// Builds a read-only form of eleven value labels, one per row. It returns the form inside a scroll
// area, since the rows can outgrow a tab page squeezed to its 120-pixel minimum.
QWidget *ImportBrowserWindow::buildTrunkInfoPage()
{
    m_trunkFrame = new QWidget(this);
    auto *info = new QFormLayout(m_trunkFrame);
    // Makes one empty value label, names it, lets the mouse select its text for copying, and adds
    // it as a form row. addRow moves the label from the window onto m_trunkFrame.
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
    return scrolled(m_trunkFrame, this);
}

// Builds the import-target grid: bank and start channel in columns 0 to 1, and the three bank-name
// choices in column 2, each text field beside the choice it serves. Unlike the other pages, it is
// returned without a scroll area.
QWidget *ImportBrowserWindow::buildImportPage()
{
    auto *frame3 = new QWidget(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *target = new QGridLayout(frame3);
    m_bankList = new QComboBox(this);
    m_bankList->setObjectName(QStringLiteral("Combo7"));
    m_startChannel = new QLineEdit(this);
    m_startChannel->setObjectName(QStringLiteral("Text9"));
    m_startChannel->setMaxLength(3);
    // The field takes at most three digits, and the validator accepts 0 to 100 as final input. An
    // empty field still passes while editing, so the field's text alone does not guarantee a
    // number.
    m_startChannel->setValidator(new QIntValidator(0, 100, m_startChannel));
    const char *nameCaptions[] = {"Don't change", "Use Agency/County Name:", "Custom:"};
    // The group makes the three choices exclusive but is not kept, so the choice is read through
    // m_bankName.
    auto *nameGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_bankName[i] = new QRadioButton(QString::fromLatin1(nameCaptions[i]), this);
        m_bankName[i]->setObjectName(QStringLiteral("option1_%1").arg(i));
        nameGroup->addButton(m_bankName[i], i);
    }
    // Agency/County Name is the choice checked at start.
    m_bankName[1]->setChecked(true);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text10 = new QLineEdit(this);
    m_text10->setObjectName(QStringLiteral("Text10"));
    // The custom bank name is limited to 16 characters.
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
    return frame3;
}

// Builds the check boxes in two columns: tag handling on the left, control channels and scanlist
// renaming on the right. Creation order, not grid position, sets the keyboard order. The debug box
// made here is not placed in this grid; buildServicePage puts it on the Service page.
QWidget *ImportBrowserWindow::buildOptionsPage()
{
    auto *options = new QWidget(this);
    auto *opt = new QGridLayout(options);
    // Each box is parented to the window, and adding it to the grid moves it onto the options
    // page.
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
    // These three are created and laid out but hidden, so rows 4 and 5 show nothing, while their
    // members still hold values.
    m_check2->hide();
    m_check8[2]->hide();
    m_check9->hide();
    return scrolled(options, this);
}

// Builds the form for the service address, the application key, the debug box and the reload
// button.
QWidget *ImportBrowserWindow::buildServicePage()
{
    auto *serviceTab = new QWidget(this);
    auto *svc = new QFormLayout(serviceTab);
    m_endpoint = new QLineEdit(this);
    m_endpoint->setObjectName(QStringLiteral("endpoint"));
    m_appKey = new QLineEdit(this);
    m_appKey->setObjectName(QStringLiteral("appKey"));
    svc->addRow(QStringLiteral("Service address:"), m_endpoint);
    svc->addRow(QStringLiteral("Application key:"), m_appKey);
    // Places m_check10 here without a caption; it is created in buildOptionsPage, which buildUi
    // runs first.
    svc->addRow(QString(), m_check10);
    // The description is kept once downloaded; this drops it and connects afresh.
    auto *reload = new QPushButton(QStringLiteral("Reload service description"), serviceTab);
    reload->setObjectName(QStringLiteral("reloadDescription"));
    svc->addRow(QString(), reload);
    // Clicks go straight to the browser object, not through a slot of this window.
    connect(reload, &QPushButton::clicked, m_browser, &ImportBrowser::reloadDescription);
    return serviceTab;
}

// Builds the Import row; the status label has stretch 1 and takes whatever width is left over.
QLayout *ImportBrowserWindow::buildBottomRow()
{
    auto *bottom = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("Import"), this);
    m_import->setObjectName(QStringLiteral("Command2"));
    m_copy = new QPushButton(QStringLiteral("Copy To Clipboard"), this);
    m_copy->setObjectName(QStringLiteral("Command3"));
    // A small red block of two spaces, hidden at first.
    m_marker = new QLabel(QStringLiteral("  "), this);
    m_marker->setStyleSheet(QStringLiteral("background: red;"));
    m_marker->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    // Without auto-fill a QLabel paints no background, so a background colour set in its palette
    // would not show.
    m_status->setAutoFillBackground(true);
    m_progress = new QProgressBar(this);
    // The range 0 to 100 makes values percentages; the bar stays hidden until it is shown.
    m_progress->setRange(0, 100);
    m_progress->hide();
    bottom->addWidget(m_import);
    bottom->addWidget(m_copy);
    bottom->addWidget(m_marker);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    return bottom;
}

} // namespace korvel
