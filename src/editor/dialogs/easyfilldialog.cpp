/*
 * Collects an Easy Fill request: a channel range seeded from the grid selection of the current
 * bank, plus for each field a check box and a value. request() reads the widget state into an
 * EasyFillRequest, and apply() hands it to EasyFill::apply on the session image, then writes the
 * range and any clamped step back into the boxes. Every user edit calls changed(), which enables
 * Apply; applying disables Apply again and sets the flag that appliedAny() reports. Ok applies and
 * then accepts. Cancel only rejects, so changes already made with Apply stay in the image.
 */
#include "easyfilldialog.h"

#include "core/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Tag box: printable ASCII without " & < > @ [ \ ] ^ ` { | }.
class TagValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Any character outside printable ASCII (32 to 126), or in the excluded set, makes the whole
    // input Invalid, so it is refused whether typed or pasted. There is no Intermediate state, and
    // empty input is Acceptable.
    State validate(QString &input, int &) const override
    {
        for (QChar c : input) {
            const ushort u = c.unicode();
            if (u < 32 || u >= 127)
                return Invalid;
            if (QStringLiteral("\"&<>@[\\]^`{|}").contains(c))
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

EasyFillDialog::EasyFillDialog(Session &session, int topRow, int bottomRow, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    // The scanner model sets the title and the step lists offered below.
    const Model model = session.settings.scannerModel();
    setWindowTitle(QStringLiteral("Easy Fill ") + modelName(model));
    setObjectName(QStringLiteral("easy2"));

    // This validator limits the characters to digits, dot and minus in any order, not the format;
    // "1-.2" passes. The start box and the editable step list share it.
    auto *numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), this);
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);

    // Range
    auto *rangeBox = new QGroupBox(this);
    auto *range = new QGridLayout(rangeBox);
    m_from = new QLineEdit(rangeBox);
    m_from->setObjectName(QStringLiteral("Text1"));
    m_to = new QLineEdit(rangeBox);
    m_to->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit *e : {m_from, m_to}) {
        // Four digits in both boxes so that ranges in bank 10 and the dummy bank can be typed.
        e->setMaxLength(4);
        e->setValidator(digits);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        // textEdited fires only on user edits, so setRange below does not enable Apply by itself;
        // the range buttons call changed() explicitly.
        connect(e, &QLineEdit::textEdited, this, &EasyFillDialog::changed);
    }
    auto *defaultRange = new QPushButton(QStringLiteral("Default"), rangeBox);
    defaultRange->setObjectName(QStringLiteral("defaultRange"));
    auto *allChannels = new QPushButton(QStringLiteral("All Channels"), rangeBox);
    allChannels->setObjectName(QStringLiteral("allChannels"));
    range->addWidget(new QLabel(QStringLiteral("From channel:"), rangeBox), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(defaultRange, 0, 2);
    range->addWidget(new QLabel(QStringLiteral("To channel:"), rangeBox), 1, 0);
    range->addWidget(m_to, 1, 1);
    range->addWidget(allChannels, 1, 2);
    range->setColumnStretch(3, 1);

    // The Default button sets bank*100+1 to bank*100+100, so bank 3 gives 301 to 400. All Channels
    // sets 1 to 1000.
    const int bank = session.currentBank;
    auto setRange = [this](int from, int to) {
        m_from->setText(QString::number(from));
        m_to->setText(QString::number(to));
    };
    int from = 0, to = 0;
    // from and to start at 0 and are filled through the pointers from the current bank and the
    // selected rows.
    EasyFill::rangeFromSelection(bank, topRow, bottomRow, &from, &to);
    setRange(from, to);
    connect(defaultRange, &QPushButton::clicked, this, [this, bank, setRange] {
        setRange(bank * 100 + 1, bank * 100 + 100);
        changed();
    });
    connect(allChannels, &QPushButton::clicked, this, [this, setRange] {
        setRange(1, 1000);
        changed();
    });

    // Fields
    auto *fieldsBox = new QGroupBox(this);
    auto *grid = new QGridLayout(fieldsBox);
    int row = 0;

    m_frequency = new QCheckBox(QStringLiteral("Frequency:"), fieldsBox);
    m_frequency->setObjectName(QStringLiteral("checkFrequency"));
    m_start = new QLineEdit(QStringLiteral("0400.0000"), fieldsBox);
    m_start->setObjectName(QStringLiteral("start"));
    m_start->setValidator(numbers);
    m_start->setMinimumWidth(m_start->fontMetrics().horizontalAdvance(QStringLiteral("00000.00000")));
    m_frequencyStep = new QComboBox(fieldsBox);
    m_frequencyStep->setObjectName(QStringLiteral("frequencyStep"));
    m_frequencyStep->setEditable(true);
    m_frequencyStep->addItems(EasyFill::frequencySteps(model));
    // The list starts at its fourth entry. It is editable so a step that is not listed can be
    // typed; the typed text goes through the numbers validator.
    m_frequencyStep->setCurrentIndex(3);
    m_frequencyStep->lineEdit()->setValidator(numbers);
    auto *freqValues = new QHBoxLayout;
    freqValues->addWidget(new QLabel(QStringLiteral("Start:"), fieldsBox));
    freqValues->addWidget(m_start);
    freqValues->addWidget(new QLabel(QStringLiteral("Step:"), fieldsBox));
    freqValues->addWidget(m_frequencyStep);
    freqValues->addWidget(new QLabel(QStringLiteral("kHz"), fieldsBox));
    freqValues->addStretch();
    grid->addWidget(m_frequency, row, 0);
    grid->addLayout(freqValues, row++, 1);
    connect(m_frequency, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    connect(m_start, &QLineEdit::textEdited, this, &EasyFillDialog::changed);
    // currentTextChanged fires both when a list entry is picked and when step text is typed.
    connect(m_frequencyStep, &QComboBox::currentTextChanged, this, &EasyFillDialog::changed);

    m_tag = new QCheckBox(QStringLiteral("Tag:"), fieldsBox);
    m_tag->setObjectName(QStringLiteral("checkTag"));
    m_tagText = new QLineEdit(fieldsBox);
    m_tagText->setObjectName(QStringLiteral("tagText"));
    m_tagText->setMaxLength(17);
    m_tagText->setValidator(new TagValidator(this));
    m_tagLength = new QLabel(QStringLiteral("0"), fieldsBox);
    m_tagLength->setObjectName(QStringLiteral("tagLength"));
    m_fillSeries = new QCheckBox(QStringLiteral("Fill Series"), fieldsBox);
    m_fillSeries->setObjectName(QStringLiteral("fillSeries"));
    auto *tagValues = new QHBoxLayout;
    m_tagText->setMinimumWidth(m_tagText->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    tagValues->addWidget(m_tagText);
    tagValues->addWidget(m_tagLength);
    tagValues->addWidget(m_fillSeries);
    tagValues->addStretch();
    grid->addWidget(m_tag, row, 0);
    grid->addLayout(tagValues, row++, 1);
    connect(m_tag, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    connect(m_fillSeries, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    // textChanged, unlike textEdited, also fires on programmatic changes, so the length label
    // stays current. Each such change also enables Apply.
    connect(m_tagText, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_tagLength->setText(QString::number(t.size()));
        changed();
    });

    const QStringList onOff = EasyFill::onOffEntries();
    m_trunk = addListRow(grid, row++, QStringLiteral("Trunk:"), QStringLiteral("Trunk"), onOff, 0);
    m_delay = addListRow(grid, row++, QStringLiteral("Delay Time:"), QStringLiteral("Delay"),
                         EasyFill::delayEntries(), 2);
    m_record = addListRow(grid, row++, QStringLiteral("Record:"), QStringLiteral("Record"), onOff, 0);
    // The Record row is built for every family but shown only for family 1. request() likewise
    // reads it only for family 1, so otherwise the record fields keep their EasyFillRequest
    // defaults.
    if (session.settings.family() != 1) {
        m_record.box->hide();
        m_record.list->hide();
    }
    m_beep = addListRow(grid, row++, QStringLiteral("Beep Alert:"), QStringLiteral("Beep"), onOff, 0);
    // row is not advanced here because the tone list is moved off its grid cell and placed in a
    // line with Auto Increase in the same row. removeWidget detaches the list only from the
    // layout, so it stays alive for the new line.
    m_plDpl = addListRow(grid, row, QStringLiteral("PL/DPL:"), QStringLiteral("PlDpl"), EasyFill::toneEntries(), 0);
    m_autoIncrease = new QCheckBox(QStringLiteral("Auto Increase Tone Setting"), fieldsBox);
    m_autoIncrease->setObjectName(QStringLiteral("autoIncrease"));
    {
        // The tone list and its Auto Increase box share a line.
        grid->removeWidget(m_plDpl.list);
        auto *tones = new QHBoxLayout;
        tones->addWidget(m_plDpl.list);
        tones->addWidget(m_autoIncrease);
        tones->addStretch();
        grid->addLayout(tones, row++, 1);
    }
    connect(m_autoIncrease, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    m_lockout = addListRow(grid, row++, QStringLiteral("Lockout:"), QStringLiteral("Lockout"), onOff, 0);
    m_att = addListRow(grid, row++, QStringLiteral("Att:"), QStringLiteral("Att"), onOff, 0);
    m_mode = addListRow(grid, row++, QStringLiteral("Mode:"), QStringLiteral("Mode"), modeTexts(), 0);
    m_step = addListRow(grid, row++, QStringLiteral("Step:"), QStringLiteral("Step"), EasyFill::channelSteps(model), 0);
    grid->setColumnStretch(1, 1);

    // Buttons
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("help"));
    for (QPushButton *b : {m_apply, ok, cancel, help})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rangeBox);
    layout->addWidget(fieldsBox);
    layout->addLayout(buttons);

    connect(m_apply, &QPushButton::clicked, this, &EasyFillDialog::apply);
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Apply starts disabled. The initial values were set before their signals were connected, so
    // building the dialog does not enable it.
    m_apply->setEnabled(false);
}

// The rows are parented to the grid's widget. Names come from name, so "Trunk" gives "checkTrunk"
// and "trunkList". The selection is set before the signals are connected, which keeps the initial
// value from enabling Apply.
EasyFillDialog::Row EasyFillDialog::addListRow(QGridLayout *grid, int row, const QString &caption,
                                               const QString &name, const QStringList &entries, int selected)
{
    Row r;
    QWidget *parent = grid->parentWidget();
    r.box = new QCheckBox(caption, parent);
    r.box->setObjectName(QStringLiteral("check") + name);
    r.list = new QComboBox(parent);
    r.list->setObjectName(name.at(0).toLower() + name.mid(1) + QStringLiteral("List"));
    r.list->addItems(entries);
    r.list->setCurrentIndex(selected);
    r.list->setMaxVisibleItems(16);
    grid->addWidget(r.box, row, 0);
    grid->addWidget(r.list, row, 1, Qt::AlignLeft);
    connect(r.box, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    connect(r.list, &QComboBox::currentIndexChanged, this, &EasyFillDialog::changed);
    return r;
}

void EasyFillDialog::changed()
{
    // The null test covers any change signal that could arrive before the Apply button exists.
    if (m_apply)
        m_apply->setEnabled(true);
}

EasyFillRequest EasyFillDialog::request() const
{
    EasyFillRequest r;
    r.from = m_from->text().toInt();
    r.to = m_to->text().toInt();
    r.frequency = m_frequency->isChecked();
    r.start = m_start->text();
    r.frequencyStep = m_frequencyStep->currentText();
    r.tag = m_tag->isChecked();
    r.tagText = m_tagText->text();
    r.fillSeries = m_fillSeries->isChecked();
    // A field is on only if its box is checked and its list has a selection. The index is copied
    // even when the field is off.
    auto take = [](const Row &row, bool *on, int *index) {
        *on = row.box->isChecked() && row.list->currentIndex() >= 0;
        *index = row.list->currentIndex();
    };
    take(m_trunk, &r.trunk, &r.trunkIndex);
    take(m_delay, &r.delay, &r.delayIndex);
    if (m_session.settings.family() == 1)
        take(m_record, &r.record, &r.recordIndex);
    take(m_beep, &r.beep, &r.beepIndex);
    take(m_plDpl, &r.plDpl, &r.plDplIndex);
    r.autoIncrease = m_autoIncrease->isChecked();
    take(m_lockout, &r.lockout, &r.lockoutIndex);
    take(m_att, &r.attenuator, &r.attenuatorIndex);
    take(m_mode, &r.mode, &r.modeIndex);
    // The step is passed as the list's text rather than its position.
    r.step = m_step.box->isChecked();
    r.stepText = m_step.list->currentText();
    return r;
}

void EasyFillDialog::apply()
{
    const EasyFillRequest r = request();
    int from = r.from, to = r.to;
    // EasyFill::apply may change from and to through the pointers; the range boxes then show the
    // values it returned.
    EasyFill::apply(m_session.image, r, &from, &to);
    // The boxes show the range and step that were used: a reversed range comes back in
    // order, and the limits replace values outside them.
    m_from->setText(QString::number(from));
    m_to->setText(QString::number(to));
    // The step box shows the clamped step: a parsed step above 10000 shows "10000", and one below
    // 5 shows "5", so a typed "2.5" becomes "5".
    const double step = parseNumber(r.frequencyStep);
    if (step > 10000)
        m_frequencyStep->setEditText(QStringLiteral("10000"));
    else if (step < 5)
        m_frequencyStep->setEditText(QStringLiteral("5"));
    // The applied flag stays set once any Apply or Ok has run, and Apply is disabled until the
    // next edit.
    m_applied = true;
    m_apply->setEnabled(false);
}

} // namespace korvel
