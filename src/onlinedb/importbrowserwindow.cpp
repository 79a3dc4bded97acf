/*
 * Builds the import browser's window, mirrors its widgets into an ImportBrowser and back, and
 * keeps the window's place, size and options between runs. The user's input flows one way: field
 * edits, box choices and button clicks call the browser, which answers later through signals that
 * fill the next box, the mode buttons, the trunk info labels and the trees. Each choice box starts
 * with a prompt row whose id is 0, so a prompt choice reaches the browser as "nothing chosen".
 * Settings are loaded before the browser is built, restored after the wiring so the restored
 * fields reach it, and saved on close.
 */
#include "importbrowserwindow.h"

#include "browsertreeswidget.h"

#include "core/session.h"
#include "core/values.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace korvel {

namespace {

// A twip is 1/1440 inch; the window's sizes and the saved geometry are kept in twips and turned
// into pixels with the screen's logical DPI.
constexpr int TwipsPerInch = 1440;
constexpr int WindowWidthTwips = 11595;
constexpr int DefaultHeightTwips = 8000;

} // namespace

ImportBrowserWindow::ImportBrowserWindow(Session &session, EditorServices &services, PasswordStore &passwords,
                                         SessionPasswords &sessionPasswords, const Environment &environment,
                                         QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_env(environment)
{
    setObjectName(QStringLiteral("FrmImportRR"));
    setWindowTitle(QStringLiteral("RadioReference WebService - build 36"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Loaded before the browser is built, because the browser takes these settings in its
    // constructor.
    m_settings = BrowserSettings::load(session.paths);
    m_browser = new ImportBrowser(session, services, passwords, sessionPasswords, m_settings,
                                  {m_env.cacheFolder, m_env.logFolder}, this);

    // The order matters: wireBrowser connects widgets that buildUi creates, and restoreSettings
    // runs after the wiring so that filling the user field reaches the browser through textChanged
    // before recallPassword looks up that user's password.
    buildUi();
    wireBrowser();
    restoreSettings();

    // The remembered password comes from the keychain (or this run's memory).
    m_browser->recallPassword(m_settings.rememberPassword);
}

ImportBrowserWindow::~ImportBrowserWindow()
{
    // What is still in flight ends while the window is whole; the browser then goes
    // without telling it.
    m_browser->client().cancel();
    // Disconnecting every signal of the browser keeps anything it emits while it is being torn
    // down, as a child of this window, from reaching a half-destroyed window.
    m_browser->disconnect();
}

void ImportBrowserWindow::wireBrowser()
{
    ImportBrowser *b = m_browser;
    // The login fields, as they change.
    connect(m_user, &QLineEdit::textChanged, b, &ImportBrowser::setUser);
    connect(m_pass, &QLineEdit::textChanged, b, &ImportBrowser::setPassword);
    connect(m_remember, &QCheckBox::toggled, b, &ImportBrowser::setRememberPassword);
    connect(m_connect, &QPushButton::clicked, b, &ImportBrowser::connectToService);
    connect(m_cancel, &QPushButton::clicked, b, &ImportBrowser::cancel);
    // The browser normalises the typed address (the default when empty, a closing "/"), and the
    // field is rewritten with what it keeps.
    connect(m_endpoint, &QLineEdit::editingFinished, this,
            [this] { m_endpoint->setText(m_browser->setEndpoint(m_endpoint->text())); });
    connect(m_appKey, &QLineEdit::editingFinished, this, [this] { m_browser->setAppKey(m_appKey->text()); });
    connect(m_check10, &QCheckBox::toggled, b, &ImportBrowser::setDebug);

    // The user's choices.
    connect(m_country, &QComboBox::activated, this, &ImportBrowserWindow::onCountryChosen);
    connect(m_stateBox, &QComboBox::activated, this, &ImportBrowserWindow::onStateChosen);
    connect(m_countyBox, &QComboBox::activated, this, &ImportBrowserWindow::onCountyChosen);
    connect(m_systemBox, &QComboBox::activated, this, &ImportBrowserWindow::onSystemChosen);
    connect(m_typeGroup, &QButtonGroup::idClicked, this, &ImportBrowserWindow::onModeChosen);
    // idToggled also fires for programmatic checks and unchecks (uncheckModes, onStateLoaded), so
    // the trees follow every change of mode; with nothing checked mode() is NoMode and the trees
    // leave trunk mode.
    connect(m_typeGroup, &QButtonGroup::idToggled, this,
            [this] { m_trees->setTrunkMode(mode() == ImportBrowser::TrunkMode); });
    connect(m_viewCounty, &QPushButton::clicked, this, &ImportBrowserWindow::viewCounty);
    connect(m_viewSystem, &QPushButton::clicked, this, &ImportBrowserWindow::viewSystem);
    connect(m_import, &QPushButton::clicked, this, &ImportBrowserWindow::doImport);
    connect(m_copy, &QPushButton::clicked, this, &ImportBrowserWindow::copyToClipboard);

    // What the browser tells.
    connect(b, &ImportBrowser::statusChanged, this, &ImportBrowserWindow::setStatus);
    connect(b, &ImportBrowser::busyChanged, this, &ImportBrowserWindow::setBusy);
    connect(b, &ImportBrowser::progressChanged, this, [this](int percent) {
        m_progress->show();
        m_progress->setValue(percent);
    });
    connect(b, &ImportBrowser::progressHidden, m_progress, &QWidget::hide);
    connect(b, &ImportBrowser::passwordRecalled, m_pass, &QLineEdit::setText);
    connect(b, &ImportBrowser::retryTimedOut, this, [this] { setWindowTitle(QStringLiteral("t5")); });
    connect(b, &ImportBrowser::loggedInAs, m_expiry, &QLabel::setText);
    // Once the lookup lists are in after a login, the country currently in the box is chosen again
    // so its states are fetched.
    connect(b, &ImportBrowser::lookupListsLoaded, this, &ImportBrowserWindow::onCountryChosen);
    connect(b, &ImportBrowser::statesLoaded, this, &ImportBrowserWindow::onStatesLoaded);
    connect(b, &ImportBrowser::stateLoaded, this, &ImportBrowserWindow::onStateLoaded);
    connect(b, &ImportBrowser::countyLoaded, this, &ImportBrowserWindow::onCountyLoaded);
    connect(b, &ImportBrowser::trunkInfoLoaded, this, &ImportBrowserWindow::onTrunkInfoLoaded);
    connect(b, &ImportBrowser::treesLoaded, this, &ImportBrowserWindow::onTreesLoaded);
    connect(b, &ImportBrowser::cleared, m_trees, &BrowserTreesWidget::clear);
    connect(b, &ImportBrowser::imported, this, &ImportBrowserWindow::fillBankList);
}

// ---- Place and size

int ImportBrowserWindow::twipsToPixelsX(int twips) const { return qRound(double(twips) * logicalDpiX() / TwipsPerInch); }
int ImportBrowserWindow::twipsToPixelsY(int twips) const { return qRound(double(twips) * logicalDpiY() / TwipsPerInch); }
int ImportBrowserWindow::pixelsToTwipsX(int px) const { return qRound(double(px) * TwipsPerInch / logicalDpiX()); }
int ImportBrowserWindow::pixelsToTwipsY(int px) const { return qRound(double(px) * TwipsPerInch / logicalDpiY()); }

int ImportBrowserWindow::forcedWidth() const
{
    // At 96 DPI, 11595 twips give qRound(773.28) = 773 pixels; the layout's minimum width wins
    // when it is larger.
    return qMax(twipsToPixelsX(WindowWidthTwips), minimumSizeHint().width());
}

void ImportBrowserWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In the normal state the window keeps its width; only its height follows the user.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // The resize is deferred to the event loop instead of being made inside this handler, and the
    // window state and width are checked again when it runs because either may have changed in the
    // meantime.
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
    // A saved corner is kept only within 500 twips of the screen's far edges, else 100 is used;
    // e.g. a 1920-pixel screen at 96 DPI is 28800 twips, so a saved left of 30000 falls back to
    // 100 twips, about 7 pixels.
    const int left = m_settings.windowLeft >= 0 && m_settings.windowLeft <= screenW - 500 ? m_settings.windowLeft : 100;
    const int top = m_settings.windowTop >= 0 && m_settings.windowTop <= screenH - 500 ? m_settings.windowTop : 100;
    // The height must lie between 8000 twips and the screen height; at 96 DPI 8000 twips is
    // qRound(533.33) = 533 pixels. The width is never restored: forcedWidth always sets it.
    const int height = m_settings.windowHeight >= DefaultHeightTwips && m_settings.windowHeight <= screenH
                           ? m_settings.windowHeight
                           : DefaultHeightTwips;
    move(screen.left() + twipsToPixelsX(left), screen.top() + twipsToPixelsY(top));
    resize(forcedWidth(), twipsToPixelsY(height));

    m_user->setText(m_settings.user);
    m_remember->setChecked(m_settings.rememberPassword);
    // Called directly because setChecked emits toggled only when the state changes, so a saved
    // value equal to the box's initial state would otherwise never reach the browser.
    m_browser->setRememberPassword(m_remember->isChecked());
    fillBankList();
    const int idx = m_country->findData(m_settings.country);
    // A saved country the box does not list falls back to its first row.
    m_country->setCurrentIndex(idx >= 0 ? idx : 0);
    m_check2->setChecked(m_settings.useTagFilters);
    m_check3->setChecked(m_settings.removeSpaces);
    m_check6->setChecked(m_settings.keepShortTags);
    m_check5->setChecked(m_settings.useDisplayTags);
    m_check7->setChecked(m_settings.upperCase);
    m_check9->setChecked(m_settings.edacsToAfs);
    // The index mapping of the m_check8 boxes here matches the one saveSettings and importOptions
    // use.
    m_check8[0]->setChecked(m_settings.primaryControl);
    m_check8[1]->setChecked(m_settings.alternateControl);
    m_check8[3]->setChecked(m_settings.allControl);
    m_check8[2]->setChecked(m_settings.pro96);
    m_check8[4]->setChecked(m_settings.renameScanlists);
    m_endpoint->setText(m_settings.endpoint);
    m_appKey->setText(m_settings.appKey);
    m_check10->setChecked(m_settings.debug);
}

void ImportBrowserWindow::saveSettings()
{
    m_settings.user = m_user->text();
    m_settings.rememberPassword = m_remember->isChecked();
    m_settings.country = m_country->currentData().toInt();
    // Anything below 1, such as a prompt row's 0, is stored as country 1.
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
    // The endpoint and key are taken from the client's configuration, i.e. as the browser kept
    // them, not as the fields read.
    m_settings.endpoint = client().config().endpointBase;
    m_settings.appKey = client().config().appKey;
    // The normal-state geometry, also when the window is closed maximised.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect();
    const bool normal = !(isMaximized() || isMinimized() || isFullScreen());
    // When the window is maximised, minimised or full screen, normalGeometry gives the size it
    // returns to, so the saved place is the normal one.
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
    // The browser stops its timers and what is in flight before the settings are saved; the window
    // deletes itself after the close because of WA_DeleteOnClose.
    m_browser->stop();
    saveSettings();
    m_trees->stopCounter();
    event->accept();
}

bool ImportBrowserWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click on the county or system label acts as its view button, but only while
        // that button is enabled.
        if (watched == m_countyLabel && m_viewCounty->isEnabled())
            viewCounty();
        else if (watched == m_systemLabel && m_viewSystem->isEnabled())
            viewSystem();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- What the window shows

QString ImportBrowserWindow::statusText() const
{
    return m_status->text();
}

QString ImportBrowserWindow::counterText() const
{
    return m_trees->counterText();
}

void ImportBrowserWindow::setStatus(const QString &text)
{
    m_status->setText(text);
    // Any status text containing "Wait" paints the line red, shows the marker and locks the mode
    // buttons; any other text undoes all three.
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
    // Cancel is enabled only while the browser reports work in flight.
    m_cancel->setEnabled(busy);
}

void ImportBrowserWindow::fillBankList()
{
    // The current row is kept across the refill, so renamed banks keep the user's choice; on the
    // first fill it is -1 and becomes row 0.
    const int current = m_bankList->currentIndex();
    m_bankList->clear();
    // Ten rows, numbered 1 to 10, each with the bank's tag from the session image, e.g. "Bank 3: "
    // followed by bank index 2's tag.
    for (int b = 0; b < 10; ++b)
        m_bankList->addItem(QStringLiteral("Bank %1: %2").arg(b + 1).arg(m_session.image.bankTags[b]));
    m_bankList->setCurrentIndex(current >= 0 ? current : 0);
}

ImportBrowserWindow::Mode ImportBrowserWindow::mode() const
{
    // checkedId is -1 while no mode button is checked, which is NoMode; the other ids are used
    // directly as Mode values.
    return Mode(m_typeGroup->checkedId());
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
    // Button 0 keeps the bank's name, button 2 uses the custom text, and any other state uses the
    // name of what is shown.
    o.bankName = m_bankName[0]->isChecked() ? ImportOptions::DontChange
                 : m_bankName[2]->isChecked() ? ImportOptions::Custom
                                              : ImportOptions::UseName;
    // doImport writes the source name into this field just before calling importOptions, so
    // options.name is the name of what the trees show.
    o.name = m_text1->text();
    o.customName = m_text10->text();
    o.startChannel = parseInt(m_startChannel->text());
    o.hideLeadingZeros = m_session.settings.zero == 1;
    return o;
}

void ImportBrowserWindow::connectToService()
{
    m_browser->connectToService();
}

// ---- The cascade

void ImportBrowserWindow::uncheckModes()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all three are cleared.
    m_typeGroup->setExclusive(false);
    for (QRadioButton *b : m_typeOpt)
        b->setChecked(false);
    m_typeGroup->setExclusive(true);
}

void ImportBrowserWindow::fillChoices(QComboBox *box, const QString &prompt,
                                      const QList<ImportBrowser::Choice> &choices)
{
    // The prompt row always sits at index 0 with id 0; the choose methods treat id 0 as "nothing
    // chosen" and return false.
    box->addItem(prompt, 0);
    for (const ImportBrowser::Choice &c : choices)
        box->addItem(c.text, c.id);
}

void ImportBrowserWindow::onCountryChosen()
{
    m_stateBox->clear();
    m_countyBox->clear();
    m_systemBox->clear();
    // The lower boxes are emptied before asking, because the states arrive later through
    // statesLoaded, and only when the country has any.
    m_browser->chooseCountry(m_country->currentData().toInt(), m_country->currentText());
}

void ImportBrowserWindow::onStatesLoaded(const QList<ImportBrowser::Choice> &states)
{
    fillChoices(m_stateBox, QStringLiteral(">>>  Select State <<<"), states);
    m_stateBox->setEnabled(true);
    m_stateBox->setCurrentIndex(0);
}

void ImportBrowserWindow::onStateChosen()
{
    // The mode buttons stay disabled until the chosen state's answer enables the ones it offers.
    uncheckModes();
    for (QRadioButton *b : m_typeOpt)
        b->setEnabled(false);
    // For the prompt row nothing is asked and the county and system boxes keep what they show.
    if (!m_browser->chooseState(m_stateBox->currentData().toInt()))
        return;
    m_countyBox->clear();
    m_systemBox->clear();
    m_viewCounty->setEnabled(false);
    m_viewSystem->setEnabled(false);
}

void ImportBrowserWindow::onStateLoaded(const QList<ImportBrowser::Choice> &counties,
                                        const ImportBrowser::Modes &offered, Mode openIn)
{
    // A state without counties leaves the county box empty.
    if (!counties.isEmpty())
        fillChoices(m_countyBox, QStringLiteral(">>>  Select  <<<"), counties);
    m_typeOpt[ImportBrowser::TrunkMode]->setEnabled(offered.trunk);
    m_typeOpt[ImportBrowser::AgencyMode]->setEnabled(offered.agency);
    if (openIn != ImportBrowser::NoMode) {
        // setChecked does not emit idClicked, so the mode the state opens in is applied by calling
        // onModeChosen directly.
        m_typeOpt[openIn]->setChecked(true);
        onModeChosen(openIn);
    }
}

void ImportBrowserWindow::onCountyChosen()
{
    if (!m_browser->chooseCounty(m_countyBox->currentData().toInt()))
        return;
    m_systemBox->clear();
}

void ImportBrowserWindow::onCountyLoaded(const ImportBrowser::Modes &offered)
{
    // The system box gets only its prompt here; its entries come when a mode is chosen.
    m_systemBox->addItem(QStringLiteral(">>>  Select  <<<"), 0);
    uncheckModes();
    m_typeOpt[ImportBrowser::TrunkMode]->setEnabled(offered.trunk);
    // Only a county's answer enables Conventional; a state's answer sets the trunk and agency
    // buttons alone.
    m_typeOpt[ImportBrowser::ConventionalMode]->setEnabled(offered.conventional);
    m_typeOpt[ImportBrowser::AgencyMode]->setEnabled(offered.agency);
    m_viewCounty->setEnabled(true);
}

void ImportBrowserWindow::onModeChosen(int chosen)
{
    const auto newMode = Mode(chosen);
    const bool trunk = newMode == ImportBrowser::TrunkMode;
    m_systemBox->clear();
    m_viewSystem->setEnabled(false);
    m_trees->setSecondTreeShown(trunk);
    m_tabs->setTabText(0, trunk ? QStringLiteral("Trunking Information")
                                : QStringLiteral("Conventional / Agency Frequencies"));
    m_trunkFrame->setEnabled(trunk);
    m_systemLabel->setText(trunk ? QStringLiteral("Trunk Systems:") : QStringLiteral("Agency:"));
    // Whether a county is shown is read from the county box being past its prompt row;
    // Conventional gets no list and leaves the system box empty, since the browser then shows the
    // county's frequencies itself.
    const QList<ImportBrowser::Choice> choices = m_browser->chooseMode(newMode, m_countyBox->currentIndex() > 0);
    if (trunk)
        fillChoices(m_systemBox, QStringLiteral("   >>> Select <<<"), choices);
    else if (newMode == ImportBrowser::AgencyMode)
        fillChoices(m_systemBox, QStringLiteral(">>>  Select  <<<"), choices);
}

void ImportBrowserWindow::onSystemChosen()
{
    // Index 0 is the prompt and -1 an empty box; both tell the browser that nothing is chosen and
    // leave the view button as it is.
    if (m_systemBox->currentIndex() <= 0) {
        m_browser->chooseSystem(mode(), std::nullopt);
        return;
    }
    m_viewSystem->setEnabled(true);
    m_browser->chooseSystem(mode(), m_systemBox->currentData().toInt());
}

void ImportBrowserWindow::onTrunkInfoLoaded(const TrunkSystemInfo &info)
{
    m_infoType->setText(info.type);
    m_infoFlavor->setText(info.flavor);
    m_infoVoice->setText(info.voice);
    m_infoFleet->setText(info.fleetmap);
    m_infoSizes->setText(info.sizeCodes);
    m_infoUpdated->setText(info.lastUpdated);
    m_infoSysid->setText(info.sysid);
    m_infoLatLon->setText(info.latLon);
    m_infoBandplan->setText(info.bandplan);
    m_infoBand->setText(info.band);
}

void ImportBrowserWindow::onTreesLoaded()
{
    m_trees->fill();
    const BrowserSelection &sel = selection();
    // Only a trunk system shows its counts, as sites then talk groups, e.g. "3 / 120".
    if (sel.source() == BrowserSelection::Source::TrunkSystem)
        m_infoCounts->setText(QStringLiteral("%1 / %2").arg(sel.sites.size()).arg(sel.talkgroups.size()));
}

// ---- Import, clipboard, pages

void ImportBrowserWindow::passTicks()
{
    // The second tree holds ticks that count only in trunk mode; in any other mode an empty set is
    // passed.
    m_browser->takeTicks(m_trees->tickedKeys(BrowserTreesWidget::FirstTree),
                         mode() == ImportBrowser::TrunkMode ? m_trees->tickedKeys(BrowserTreesWidget::SecondTree)
                                                            : QSet<QString>());
}

void ImportBrowserWindow::doImport()
{
    const Mode m = mode();
    // Nothing happens without a chosen mode and something shown.
    if (m == ImportBrowser::NoMode || selection().source() == BrowserSelection::Source::None)
        return;
    // A system with a single site imports that site with all its frequencies.
    if (m == ImportBrowser::TrunkMode)
        m_trees->tick(selection().singleSiteKey());
    passTicks();
    // The name of what the trees show: the system, the agency or the county.
    m_text1->setText(selection().sourceName());
    // The ticks must be passed before importing; a bank list with no current row imports into bank
    // index 0.
    m_browser->importInto(m, qMax(m_bankList->currentIndex(), 0), importOptions());
}

QString ImportBrowserWindow::clipboardText()
{
    // The ticks are passed first so the clipboard reflects the trees as they are ticked now.
    passTicks();
    return selection().clipboardText(mode() == ImportBrowser::TrunkMode);
}

void ImportBrowserWindow::copyToClipboard()
{
    QApplication::clipboard()->setText(clipboardText());
}

void ImportBrowserWindow::openPage(const QUrl &url)
{
    // The environment's handler, when set, opens pages instead of the desktop's browser.
    if (m_env.openUrl)
        m_env.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void ImportBrowserWindow::viewCounty()
{
    openPage(m_browser->countyPage());
}

void ImportBrowserWindow::viewSystem()
{
    // The id is the system box's current row; its prompt row yields 0.
    openPage(ImportBrowser::systemPage(mode(), m_systemBox->currentData().toInt()));
}

} // namespace korvel
