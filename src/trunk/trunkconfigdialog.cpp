/*
 * Edits the trunk settings of ten banks directly in the session's memory image. buildUi creates
 * one set of controls that all banks share. load fills them from loadTrunkForm for m_bank, and
 * showFrame shows only the rows the bank's trunk type uses; store writes the controls back through
 * storeTrunkForm. m_loading is raised while the controls are filled, so their change handlers
 * neither store nor reload halfway through. The trunk type is the only setting written at once;
 * every other setting reaches the image only when store runs.
 */
#include "trunkconfigdialog.h"

#include "core/session.h"
#include "core/values.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The row order is the form's top-to-bottom order; the label table and m_rows are indexed by it,
// and RowCount sizes both.
enum Row { PlanRow, ControlOnlyRow, StatusRow, EndCodeRow, ICallRow, DelayRow, RecordRow, ActivityRow,
           IdFormatRow, EmergencyRow, FleetMapRow, BlocksRow, BasesRow, RowCount };

QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

TrunkConfigDialog::TrunkConfigDialog(Session &session, std::function<void(QWidget *)> copyBanks, QWidget *parent)
    : QDialog(parent), m_session(session), m_copyBanks(std::move(copyBanks))
{
    setWindowTitle(QStringLiteral("Trunk Configuration"));
    setObjectName(QStringLiteral("trunkconfig"));
    // An editor holds the image: the automatic backup waits until the dialog is gone.
    m_session.editorHoldsImage = true;
    buildUi();
    // m_bank is -1 so that showBank does not store the still-empty controls over bank 0 before
    // anything has been loaded.
    m_bank = -1;
    showBank(0);
}

TrunkConfigDialog::~TrunkConfigDialog()
{
    // Cleared when the dialog is destroyed, so the automatic backup may run again.
    m_session.editorHoldsImage = false;
}

// Builds a non-default "All" button; the caller connects it to the matching all-banks setter.
QPushButton *TrunkConfigDialog::allButton(const QString &name)
{
    auto *b = new QPushButton(QStringLiteral("All"), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("Use this value for all banks"));
    return b;
}

void TrunkConfigDialog::buildUi()
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("banks"));
    m_tabs->setUsesScrollButtons(false);
    for (int b = 0; b < 10; ++b)
        m_tabs->addTab(QStringLiteral("Bank %1").arg(b + 1));
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int b) {
        // m_loading is true when showBank moves the tab itself, and showBank has already stored
        // the bank by then; only a click by the user stores the bank being left and loads the new
        // one.
        if (!m_loading && b != m_bank) {
            store();
            m_bank = b;
            load();
        }
    });

    m_type = combo(this, QStringLiteral("trunkType"), trunkTypeCaptions());
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int type) {
        // The index is -1 when the list has no selection; that case and changes made by load are
        // ignored.
        if (m_loading || type < 0)
            return;
        // The type goes into the image at once; the settings shown so far stay with the bank.
        store();
        // Storing first saves the shown settings under the old type; the new type is then written
        // as its index number, for example index 6 as "6", and load rebuilds the controls and the
        // visible rows for it.
        m_session.image.trunkType[m_bank] = QString::number(type);
        load();
    });

    // The family selects the delay captions, and load passes the same value to loadTrunkForm.
    const int family = m_session.settings.family();
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_form = new QFormLayout(m_frame);

    // Wraps a control and its optional All button into one row widget, with the control taking the
    // spare width.
    auto withAll = [this](QWidget *control, QPushButton *all) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(control, 1);
        if (all)
            h->addWidget(all);
        return w;
    };

    m_plan = combo(this, QStringLiteral("plan"),
                   {QStringLiteral("Off"), QStringLiteral("Plan 1"), QStringLiteral("Plan 2"), QStringLiteral("Plan 3"),
                    QStringLiteral("Plan 4")});
    m_controlOnly = check(this, QStringLiteral("controlOnly"), QStringLiteral("Control Channel Only"));
    m_statusBit = check(this, QStringLiteral("statusBit"), QStringLiteral("Status Bit ON"));
    m_endCode = combo(this, QStringLiteral("endCode"), {QStringLiteral("Ignore"), QStringLiteral("Detect")});
    m_iCall = combo(this, QStringLiteral("iCall"), {QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Only")});
    m_delay = combo(this, QStringLiteral("delay"), trunkDelayCaptions(family));
    m_record = check(this, QStringLiteral("record"), QStringLiteral("Record"));
    m_activityId = check(this, QStringLiteral("activityId"), QStringLiteral("Activity ID"));
    m_idFormat = combo(this, QStringLiteral("idFormat"), {QStringLiteral("AFS"), QStringLiteral("Decimal")});
    m_emergency = check(this, QStringLiteral("emergency"), QStringLiteral("Emergency ALT"));
    QStringList fleetItems{QStringLiteral("Custom")};
    // Index 0 is Custom, 1 to 16 are the presets and 17 is None, so the fleet map handler below
    // treats only index 0 (or -1) as custom.
    for (int p = 1; p <= 16; ++p)
        fleetItems << QStringLiteral("Preset %1").arg(p);
    fleetItems << QStringLiteral("None");
    m_fleetMap = combo(this, QStringLiteral("fleetMap"), fleetItems);

    QPushButton *endAll = allButton(QStringLiteral("endCodeAll"));
    QPushButton *iCallAll = allButton(QStringLiteral("iCallAll"));
    QPushButton *delayAll = allButton(QStringLiteral("delayAll"));
    QPushButton *formatAll = allButton(QStringLiteral("idFormatAll"));
    // Each All button writes the current choice of this control into every bank of the image at
    // once, without storing the bank's other controls first.
    connect(endAll, &QPushButton::clicked, this, [this] { setEndCodeForAllBanks(m_session.image, m_endCode->currentIndex()); });
    connect(iCallAll, &QPushButton::clicked, this, [this] { setICallForAllBanks(m_session.image, m_iCall->currentIndex()); });
    connect(delayAll, &QPushButton::clicked, this, [this] { setDelayForAllBanks(m_session.image, m_delay->currentIndex()); });
    connect(formatAll, &QPushButton::clicked, this,
            [this] { setEdacsFormatForAllBanks(m_session.image, m_idFormat->currentIndex()); });

    // Fleet map blocks: captions 0..7, "clr" empties them, a double-click empties one.
    m_blocksRow = new QWidget(this);
    auto *blocks = new QGridLayout(m_blocksRow);
    blocks->setContentsMargins(0, 0, 0, 0);
    // Block fields accept only digits and "/", with at most two characters each.
    const auto blockFilter = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), this);
    for (int k = 0; k < 8; ++k) {
        blocks->addWidget(new QLabel(QString::number(k), this), 0, k, Qt::AlignHCenter);
        m_blocks[k] = new QLineEdit(this);
        m_blocks[k]->setObjectName(QStringLiteral("block%1").arg(k));
        m_blocks[k]->setValidator(blockFilter);
        m_blocks[k]->setMaxLength(2);
        // The width fits three digits plus 12 pixels, so two characters always show.
        m_blocks[k]->setFixedWidth(m_blocks[k]->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        // The dialog watches each field's events, and eventFilter clears a field on a
        // double-click.
        m_blocks[k]->installEventFilter(this);
        blocks->addWidget(m_blocks[k], 1, k);
    }
    auto *clr = new QPushButton(QStringLiteral("clr"), this);
    clr->setObjectName(QStringLiteral("clearBlocks"));
    clr->setAutoDefault(false);
    blocks->addWidget(clr, 1, 8);
    connect(clr, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : m_blocks)
            e->clear();
    });
    connect(m_fleetMap, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 is Custom and -1 means no selection; both show the editable block row.
        const bool custom = index <= 0;
        m_blocksRow->setVisible(custom);
        // Picking a preset copies its eight codes from fleetMapBlocks into the fields. During load
        // this is skipped, because load sets the fields itself right afterwards.
        if (!custom && !m_loading) {
            const auto codes = fleetMapBlocks(m_session.image, m_bank, index);
            for (int k = 0; k < 8; ++k)
                m_blocks[k]->setText(codes[k]);
        }
    });

    // Base configurations: frequency, step and offset of each of the three.
    m_basesRow = new QWidget(this);
    auto *bases = new QGridLayout(m_basesRow);
    bases->setContentsMargins(0, 0, 0, 0);
    const QString heads[3] = {QStringLiteral("Base (MHz)"), QStringLiteral("Step (kHz)"), QStringLiteral("Offset")};
    const char *names[3] = {"base", "step", "offset"};
    // Base and step fields accept digits, "." and "-"; the offset field takes only digits and "/".
    const auto numberFilter = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), this);
    const auto offsetFilter = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), this);
    for (int c = 0; c < 3; ++c)
        bases->addWidget(new QLabel(heads[c], this), 0, c + 1);
    for (int j = 0; j < 3; ++j) {
        bases->addWidget(new QLabel(QStringLiteral("%1:").arg(j + 1), this), j + 1, 0);
        for (int c = 0; c < 3; ++c) {
            auto *e = new QLineEdit(this);
            // The names run base1, step1, offset1 through to offset3.
            e->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names[c])).arg(j + 1));
            e->setValidator(c == 2 ? offsetFilter : numberFilter);
            m_bases[j][c] = e;
            bases->addWidget(e, j + 1, c + 1);
        }
    }

    // Only the first RowCount slots are filled; the rest stay null.
    m_rows = {};
    m_rows[PlanRow] = m_plan;
    m_rows[ControlOnlyRow] = m_controlOnly;
    m_rows[StatusRow] = m_statusBit;
    m_rows[EndCodeRow] = withAll(m_endCode, endAll);
    m_rows[ICallRow] = withAll(m_iCall, iCallAll);
    m_rows[DelayRow] = withAll(m_delay, delayAll);
    m_rows[RecordRow] = m_record;
    m_rows[ActivityRow] = m_activityId;
    m_rows[IdFormatRow] = withAll(m_idFormat, formatAll);
    m_rows[EmergencyRow] = m_emergency;
    m_rows[FleetMapRow] = m_fleetMap;
    m_rows[BlocksRow] = m_blocksRow;
    m_rows[BasesRow] = m_basesRow;
    const QString labels[RowCount] = {QStringLiteral("Control Channel:"), QString(), QString(),
                                      QStringLiteral("End Code:"), QStringLiteral("I-Call:"),
                                      QStringLiteral("Delay:"), QString(), QString(), QStringLiteral("ID Format:"),
                                      QString(), QStringLiteral("Fleet Map:"), QStringLiteral("Blocks:"),
                                      QStringLiteral("Base/Offset:")};
    // Rows with an empty label show just their checkbox or control.
    for (int r = 0; r < RowCount; ++r)
        m_form->addRow(labels[r], m_rows[r]);

    auto makeButton = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *clearBank = makeButton(QStringLiteral("Clear This Bank"), QStringLiteral("clearBank"));
    QPushButton *copy = makeButton(QStringLiteral("Copy/Move/Swap Banks"), QStringLiteral("copyBanks"));
    QPushButton *close = makeButton(QStringLiteral("Close"), QStringLiteral("close"));
    // Clearing works on the image directly and then reloads, so edits still in the controls are
    // dropped rather than stored.
    connect(clearBank, &QPushButton::clicked, this, [this] {
        clearTrunkBank(m_session.image, m_bank);
        load();
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        // The bank is stored first so the copy dialog sees its current controls, and reloaded
        // afterwards because the copy may have changed it.
        store();
        if (m_copyBanks)
            m_copyBanks(this);
        load();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Trunk Type:"), this));
    typeRow->addWidget(m_type, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clearBank);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(typeRow);
    layout->addWidget(m_frame);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TrunkConfigDialog::showBank(int bank)
{
    // A bank outside 0 to 9 is ignored, which leaves m_bank and the controls as they were.
    if (bank < 0 || bank > 9)
        return;
    // The bank being left is stored, unless none was loaded yet (m_bank is -1) or the same bank is
    // shown again.
    if (m_bank >= 0 && bank != m_bank)
        store();
    m_bank = bank;
    // Raised around setCurrentIndex so the tab handler does not store or load a second time.
    m_loading = true;
    m_tabs->setCurrentIndex(bank);
    m_loading = false;
    load();
}

void TrunkConfigDialog::showFrame(int type)
{
    // trunkFrameOf picks the group of rows for the type; inside the Motorola group, the type
    // number decides further rows.
    const TrunkFrame frame = trunkFrameOf(type);
    std::array<bool, RowCount> on{};
    switch (frame) {
    case TrunkFrame::Motorola:
        m_frame->setTitle(QStringLiteral("Settings (T1 T2-800 T2-900):"));
        // Type 3 shows Control Channel Only instead of Plan. Only type 2 shows the fleet map, and
        // it shows the blocks only while the map is Custom.
        on[PlanRow] = type != 3;
        on[ControlOnlyRow] = type == 3;
        on[StatusRow] = on[EndCodeRow] = on[ICallRow] = on[DelayRow] = on[RecordRow] = on[ActivityRow] = true;
        on[FleetMapRow] = type == 2;
        on[BlocksRow] = type == 2 && m_fleetMap->currentIndex() <= 0;
        break;
    case TrunkFrame::BandPlan:
        m_frame->setTitle(QStringLiteral("Settings (T2 VHF T2-UHF)::"));
        on[StatusRow] = on[EndCodeRow] = on[ICallRow] = on[DelayRow] = on[RecordRow] = on[ActivityRow] = true;
        on[BasesRow] = true;
        break;
    case TrunkFrame::Edacs:
        m_frame->setTitle(QStringLiteral("EDACS:"));
        on[IdFormatRow] = on[ICallRow] = on[DelayRow] = on[RecordRow] = on[ActivityRow] = on[EmergencyRow] = true;
        break;
    case TrunkFrame::Ltr:
        m_frame->setTitle(QStringLiteral("LT:"));
        on[DelayRow] = on[RecordRow] = on[ActivityRow] = true;
        break;
    case TrunkFrame::None:
        break;
    }
    // Every row is set on each call, so the rows of the previous type are hidden when the frame
    // changes.
    for (int r = 0; r < RowCount; ++r)
        m_form->setRowVisible(m_rows[r], on[r]);
    // When there is no frame, the whole group box is hidden.
    m_frame->setVisible(frame != TrunkFrame::None);
}

void TrunkConfigDialog::load()
{
    // m_loading stays raised to the end, so setCurrentIndex on the type and fleet map lists does
    // not store, write the type or fetch preset blocks.
    m_loading = true;
    const TrunkForm f = loadTrunkForm(m_session.image, m_bank, m_session.settings.family());
    m_type->setCurrentIndex(f.type);
    m_plan->setCurrentIndex(f.plan);
    m_controlOnly->setChecked(f.controlOnly);
    m_statusBit->setChecked(f.statusBit);
    m_endCode->setCurrentIndex(f.endCode);
    m_iCall->setCurrentIndex(f.iCall);
    m_delay->setCurrentIndex(f.delay);
    m_record->setChecked(f.record);
    m_activityId->setChecked(f.activityId);
    m_idFormat->setCurrentIndex(f.idFormat);
    m_emergency->setChecked(f.emergency);
    // The fleet map is set before the blocks, so the handler's visibility change runs first and
    // the stored block texts then fill the fields.
    m_fleetMap->setCurrentIndex(f.fleetMap);
    for (int k = 0; k < 8; ++k)
        m_blocks[k]->setText(f.blocks[k]);
    for (int j = 0; j < 3; ++j) {
        m_bases[j][0]->setText(f.bases[j].frequency);
        m_bases[j][1]->setText(f.bases[j].step);
        m_bases[j][2]->setText(f.bases[j].offset);
    }
    // showFrame runs after the fleet map index is set, because the blocks row depends on that
    // index.
    showFrame(f.type);
    m_loading = false;
}

TrunkForm TrunkConfigDialog::formFromControls() const
{
    TrunkForm f;
    // The type list writes the image at once, so the image holds the type the controls show.
    f.type = std::clamp(parseInt(m_session.image.trunkType[m_bank]), 0, 9);
    f.plan = m_plan->currentIndex();
    f.controlOnly = m_controlOnly->isChecked();
    f.statusBit = m_statusBit->isChecked();
    f.endCode = m_endCode->currentIndex();
    f.iCall = m_iCall->currentIndex();
    f.delay = m_delay->currentIndex();
    f.record = m_record->isChecked();
    f.activityId = m_activityId->isChecked();
    f.idFormat = m_idFormat->currentIndex();
    f.emergency = m_emergency->isChecked();
    f.fleetMap = m_fleetMap->currentIndex();
    for (int k = 0; k < 8; ++k)
        f.blocks[k] = m_blocks[k]->text();
    for (int j = 0; j < 3; ++j)
        f.bases[j] = BaseConfig{m_bases[j][0]->text(), m_bases[j][1]->text(), m_bases[j][2]->text()};
    return f;
}

// The main window marks the document when the dialog leaves the image changed.
void TrunkConfigDialog::store()
{
    // Every control is stored, including rows hidden for the current type, so their values are
    // kept as they were shown.
    storeTrunkForm(m_session.image, m_bank, formFromControls());
}

void TrunkConfigDialog::done(int result)
{
    // "Close" and the window's close box both keep what the bank shows.
    store();
    // reject also ends here, so closing with Escape keeps the shown values too.
    QDialog::done(result);
}

bool TrunkConfigDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on a block field clears it and is consumed, so the field does not act on it
    // as well; all other events go on to QDialog.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (QLineEdit *e : m_blocks)
            if (watched == e) {
                e->clear();
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvel
