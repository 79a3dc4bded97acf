/*
 * Builds the setup dialog from an OptionsForm loaded out of session.settings: one checkbox per
 * checkTexts entry, plus combos, a scroll bar and two folder labels, spread over six tabs. All
 * checkboxes are made first and kept by number, then placed on pages by index lists, so one index
 * names the same option in checkTexts, the form and the lists. Ok reads every widget back into a
 * form and stores it into settings. The trunk reset button changes the image at once, outside that
 * path.
 */
#include "optionsdialog.h"

#include "core/filechooser.h"
#include "core/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Captions in the order of OptionsForm::checks; the page lists and the upload-mode links below
// refer to options by these indices.
const char *const checkTexts[OptionsForm::CheckCount] = {
    "Advanced Frequency Upload",
    "Smart Info",
    "Hide leading zero's of frequencies",
    "Round Frequencies according to bandplan.",
    "Save memory bank tags in MEM file",
    "Automatically clear bank tags when selecting File _ New",
    "Save Main Window Position and Size",
    "Read memory bank tags from scanner when reading data.",
    "Send memory bank tags to scanner when sending data.",
    "Software remembers last used bank tags",
    "Reverse Channel Shift Option Buttons",
    "Do bandplan check before every upload",
    "Automatic Advanced Frequency Upload",
    "Delete Empty Trunk Id's during upload",
    "Read/Send Record from trunk id's ",
    "Load last used file at startup",
    "Save Width of Tabs",
    "Show Easy Tag Dropdown List",
    "Virtual Control Always On Top",
    "Always start with Virtual Control",
    "Store Virtual Control Window position",
    "Upload Active Bank settings",
    "Show Info Box",
    "Do not close editor when running Virtual Control",
    "in trunk id search mode",
    "in trunk scan mode",
    "in search mode",
    "in scan mode",
    "Special 7.5 kHz support in VHF range",
    "Enable Step Logic",
    "When minimized show STATUS window",
    "Display Tags in Fixed Width Font",
};

} // namespace

OptionsDialog::OptionsDialog(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Software Setup:"));
    setObjectName(QStringLiteral("options"));

    // The checkboxes get their stored states before the exclusion links are connected, so loading
    // a form with both 0 and 12 set unticks neither.
    const OptionsForm f = SoftwareOptions::load(session.settings);
    for (int n = 0; n < OptionsForm::CheckCount; ++n) {
        m_checks[n] = new QCheckBox(QString::fromLatin1(checkTexts[n]), this);
        m_checks[n]->setObjectName(QStringLiteral("check%1").arg(n));
        m_checks[n]->setChecked(f.checks[n]);
    }
    // Automatic and plain advanced upload exclude each other.
    connect(m_checks[0], &QCheckBox::toggled, this, [this](bool on) {
        // Turning one on unticks the other; the resulting toggled(false) does nothing, so the two
        // links cannot loop.
        if (on)
            m_checks[12]->setChecked(false);
    });
    connect(m_checks[12], &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_checks[0]->setChecked(false);
    });

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setUsesScrollButtons(false); // all six page tabs stay in view
    // Makes a tab with one framed box. The frame's layout comes back through inner and the page's
    // outer layout as the return value, so extra boxes can sit beside the frame.
    auto page = [this](const QString &tab, const QString &frame, QVBoxLayout **inner) {
        auto *w = new QWidget;
        auto *v = new QVBoxLayout(w);
        auto *box = new QGroupBox(frame, w);
        *inner = new QVBoxLayout(box);
        v->addWidget(box);
        m_pages->addTab(w, tab);
        return v;
    };
    auto add = [this](QVBoxLayout *l, std::initializer_list<int> checks) {
        // Adding a checkbox to a layout moves it onto that page, so each index belongs in one list
        // only.
        for (int n : checks)
            l->addWidget(m_checks[n]);
    };
    auto hidden = [this](std::initializer_list<int> checks) {
        // Hidden checkboxes keep their loaded state, and form still reads them, so their stored
        // values pass through unchanged.
        for (int n : checks)
            m_checks[n]->hide();
    };
    auto folderRow = [this](QVBoxLayout *l, const QString &caption, QLabel **label, const QString &value,
                            const QString &name) {
        // The label pointer is written to the member before the browse lambda captures it, so each
        // button updates its own label.
        auto *row = new QHBoxLayout;
        *label = new QLabel(value, this);
        (*label)->setObjectName(name);
        (*label)->setFrameShape(QFrame::StyledPanel);
        (*label)->setMinimumWidth(260);
        auto *browse = new QPushButton(QStringLiteral("..."), this);
        browse->setObjectName(name + QStringLiteral("Browse"));
        browse->setAutoDefault(false);
        // The width fits the "...." text plus 16 pixels of margin.
        browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        if (!caption.isEmpty())
            l->addWidget(new QLabel(caption, this));
        row->addWidget(*label, 1);
        row->addWidget(browse);
        l->addLayout(row);
        QLabel *target = *label;
        connect(browse, &QPushButton::clicked, this, [this, target] { chooseFolder(target); });
    };

    // Page 0: general
    QVBoxLayout *g;
    page(QStringLiteral("General"), QStringLiteral("General:"), &g);
    add(g, {10, 15, 2, 6, 16, 21, 1, 22});
    // The reply-paced link is kept apart from the numbered options (it is no setup.ini key).
    m_fastTransfer = new QCheckBox(QStringLiteral("Fast transfer (send the next command as soon as the reply is in)"), this);
    m_fastTransfer->setObjectName(QStringLiteral("fastTransfer"));
    m_fastTransfer->setChecked(f.fastTransfer);
    g->addWidget(m_fastTransfer);
    // Options 1 and 22 get a place on the General page but stay hidden.
    hidden({1, 22});
    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("alignList"));
    m_align->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_align->setCurrentIndex(f.align);
    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("modelList"));
    m_model->addItem(QStringLiteral("Unknown"));
    m_model->setCurrentIndex(f.model);
    auto *lists = new QFormLayout;
    lists->addRow(QStringLiteral("Grid Text Alignment:"), m_align);
    lists->addRow(QStringLiteral("Scanner Model:"), m_model);
    // The model row is hidden, yet form still reads its index back.
    lists->setRowVisible(m_model, false);
    g->addLayout(lists);
    folderRow(g, QStringLiteral("Default Directory:"), &m_openDir, f.openDir, QStringLiteral("openDir"));
    g->addStretch();

    // Page 1: band plan
    QVBoxLayout *b;
    page(QStringLiteral("Bandplan"), QStringLiteral("Bandplan:"), &b);
    add(b, {11, 3});
    m_bandplan = new QComboBox(this);
    m_bandplan->setObjectName(QStringLiteral("bandplanList"));
    m_bandplan->addItems({QStringLiteral("None"), QStringLiteral("BC250/785 Bandplan - US"),
                          QStringLiteral("Custom Bandplan"), QStringLiteral("UBC3300 - plan 1"),
                          QStringLiteral("UBC3300 - plan 2"), QStringLiteral("UBC3300 - plan 3 - Germany")});
    // The stored bandplan index selects from these six items in list order, 0 for None through 5.
    m_bandplan->setCurrentIndex(f.bandplan);
    auto *planRow = new QFormLayout;
    planRow->addRow(QStringLiteral("Bandplan Option:"), m_bandplan);
    b->addLayout(planRow);
    add(b, {28, 29, 0, 12});
    // Options 0 and 12 are hidden here, but their mutual exclusion still runs when a form sets
    // them.
    hidden({0, 12});
    b->addStretch();

    // Page 2: tags
    QVBoxLayout *t;
    page(QStringLiteral("Tags"), QStringLiteral("Tags:"), &t);
    add(t, {4, 5, 9, 7, 8, 17, 31});
    t->addStretch();

    // Page 3: trunk
    QVBoxLayout *tr;
    page(QStringLiteral("Trunk"), QStringLiteral("Trunk:"), &tr);
    add(tr, {13, 14});
    // Option 14 is shown only when the settings family is 1; otherwise it is hidden but still
    // stored.
    if (session.settings.family() != 1)
        hidden({14});
    auto *reset = new QPushButton(QStringLiteral("Reset Trunk systems"), this);
    reset->setObjectName(QStringLiteral("resetTrunk"));
    reset->setAutoDefault(false);
    // Every trunk type in the image is set to "0" at once, before Ok or Cancel.
    connect(reset, &QPushButton::clicked, this, [this] {
        for (QString &type : m_session.image.trunkType)
            type = QStringLiteral("0");
    });
    tr->addWidget(reset, 0, Qt::AlignLeft);
    tr->addStretch();

    // Page 4: virtual control and the APCO 25 frame
    QVBoxLayout *vc;
    // The APCO box goes into the page's outer layout, so it sits below the Virtual Control frame
    // rather than inside it.
    QVBoxLayout *outer = page(QStringLiteral("Virtual Control"), QStringLiteral("Virtual Control:"), &vc);
    add(vc, {19, 18, 20, 23, 30});
    auto *apco = new QGroupBox(QStringLiteral("Apco 25 - Encrypted Communication Auto Resume:"), this);
    auto *apcoLayout = new QVBoxLayout(apco);
    add(apcoLayout, {24, 25, 26, 27});
    outer->addWidget(apco);

    // Page 5: backup
    QVBoxLayout *bk;
    page(QStringLiteral("Backup"), QStringLiteral("Create Backup of MEM files:"), &bk);
    m_backupEnabled = new QCheckBox(QStringLiteral("Enable Automatic Backup every:"), this);
    m_backupEnabled->setObjectName(QStringLiteral("backupEnabled"));
    m_backupEnabled->setChecked(f.backupEnabled);
    m_backupDelay = new QScrollBar(Qt::Horizontal, this);
    m_backupDelay->setObjectName(QStringLiteral("backupDelay"));
    // The delay runs from 1 to 99 minutes; the label beside it shows the number.
    m_backupDelay->setRange(1, 99);
    m_backupDelay->setValue(f.backupDelay);
    m_backupDelay->setMinimumWidth(160);
    auto *minutes = new QLabel(QString::number(f.backupDelay), this);
    minutes->setObjectName(QStringLiteral("backupMinutes"));
    minutes->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
    minutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minutes label is the connection's context, so the update ends when the label is
    // destroyed.
    connect(m_backupDelay, &QScrollBar::valueChanged, minutes,
            [minutes](int v) { minutes->setText(QString::number(v)); });
    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(m_backupDelay, 1);
    delayRow->addWidget(minutes);
    delayRow->addWidget(new QLabel(QStringLiteral("minute."), this));
    bk->addWidget(m_backupEnabled);
    bk->addLayout(delayRow);
    // An empty caption skips the caption label, leaving only the path and browse button.
    folderRow(bk, QString(), &m_backupDir, f.backupDir, QStringLiteral("backupDir"));
    bk->addStretch();

    m_pages->setCurrentIndex(0);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        // Settings change only on Ok, and they are stored before accept closes the dialog.
        store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::chooseFolder(QLabel *label)
{
    // Without a file chooser in the session, browsing does nothing.
    if (!m_session.files)
        return;
    // The current label text is passed as the starting folder.
    const QString folder = m_session.files->chooseFolder(QStringLiteral("Choose a folder:"), label->text());
    // A cancelled choice keeps the folder shown.
    if (!folder.isEmpty())
        label->setText(folder);
}

OptionsForm OptionsDialog::form() const
{
    // Every check is read, hidden ones included, together with the hidden model combo, so options
    // not shown keep their loaded values.
    OptionsForm f;
    for (int n = 0; n < OptionsForm::CheckCount; ++n)
        f.checks[n] = m_checks[n]->isChecked();
    f.bandplan = m_bandplan->currentIndex();
    f.model = m_model->currentIndex();
    f.align = m_align->currentIndex();
    f.backupDelay = m_backupDelay->value();
    f.backupEnabled = m_backupEnabled->isChecked();
    f.fastTransfer = m_fastTransfer->isChecked();
    f.openDir = m_openDir->text();
    f.backupDir = m_backupDir->text();
    return f;
}

void OptionsDialog::store()
{
    // The form is rebuilt from the widgets at the time of the call and written into the in-memory
    // settings.
    SoftwareOptions::store(form(), m_session.settings);
}

} // namespace korvel
