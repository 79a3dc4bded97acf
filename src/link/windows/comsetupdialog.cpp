/*
 * Builds the serial setup dialog: eight numbered port buttons, an "other" button with free text, a
 * list of system and demo ports, a speed list, a USB delay box and five model buttons, all filled
 * from comsetup::opening of the session settings. The widgets are read back through choice(),
 * which ok() resolves, checks for permission and hands to comsetup::applyOk before accepting.
 * AutoDetect runs comsetup::AutoDetect as a job on m_runner, queues its progress back onto the
 * dialog, and detectDone puts a found scanner into the widgets. m_stop is shared with that job:
 * Cancel, reject and the destructor request it, and the destructor waits for the runner so no
 * closure holding this outlives the dialog.
 */
#include "comsetupdialog.h"

#include "core/prompter.h"
#include "core/session.h"
#include "doctordialog.h"
#include "ignoreenterwidget.h"

#include "sim/simulatorlineport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

ComSetupDialog::ComSetupDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Rs232 setup:"));
    setObjectName(QStringLiteral("comsetup"));

    // Ports
    auto *portBox = new QGroupBox(QStringLiteral("Comport:"), this);
    auto *portGrid = new QGridLayout(portBox);
    m_portGroup = new QButtonGroup(this);
    // Button id i is port number i + 1, laid out four to a row, so com1 to com4 fill row 0 and
    // com5 to com8 row 1.
    for (int i = 0; i < 8; ++i) {
        m_ports[i] = new QRadioButton(QStringLiteral("com%1").arg(i + 1), portBox);
        m_ports[i]->setObjectName(QStringLiteral("option3d1_%1").arg(i));
        m_ports[i]->setToolTip(comsetup::comDevice(i + 1));
        m_portGroup->addButton(m_ports[i], i);
        portGrid->addWidget(m_ports[i], i / 4, i % 4);
    }
    m_ports[8] = new QRadioButton(QStringLiteral("other:"), portBox);
    m_ports[8]->setObjectName(QStringLiteral("option3d1_8"));
    // setChoice and selectDevice index m_ports by this id, so it must stay equal to the array slot
    // 8 used here.
    m_portGroup->addButton(m_ports[8], comsetup::OtherOption);
    m_other = new QLineEdit(portBox);
    m_other->setObjectName(QStringLiteral("Text1"));
    m_other->setToolTip(QStringLiteral("enter comport number 9 - 19, or a device such as /dev/ttyUSB0"));
    ignoreEnterKey(m_other); // Enter neither closes the dialog nor presses a button
    portGrid->addWidget(m_ports[8], 2, 0);
    portGrid->addWidget(m_other, 2, 1, 1, 3);
    m_systemPorts = new QComboBox(portBox);
    m_systemPorts->setObjectName(QStringLiteral("systemPorts"));
    // The first entry carries an empty device; the activated handler ignores it and jumps back to
    // it after every pick, so the list acts as a one-shot picker and never holds a selection.
    m_systemPorts->addItem(QStringLiteral("Ports of this computer and demo scanners..."), QString());
    for (const comsetup::SystemPort &p : comsetup::systemPorts())
        m_systemPorts->addItem(p.label(), p.device);
    for (const QString &demo : comsetup::demoPorts())
        m_systemPorts->addItem(demo + QStringLiteral(" (built-in demo scanner)"), demo);
    portGrid->addWidget(m_systemPorts, 3, 0, 1, 4);

    // Speed and USB
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("Combo1"));
    // The list order follows comsetup::speeds(), so a combo index and a speedIndex mean the same
    // speed, and detectDone maps a baud rate back with indexOf.
    for (int s : comsetup::speeds())
        m_speed->addItem(QString::number(s));
    m_usb = new QCheckBox(QStringLiteral("Enable extra delay (option for USB)"), this);
    m_usb->setObjectName(QStringLiteral("Check1"));

    // Models
    auto *modelBox = new QGroupBox(QStringLiteral("Scanner:"), this);
    auto *modelLayout = new QVBoxLayout(modelBox);
    m_modelGroup = new QButtonGroup(this);
    // Button ids are indices into comsetup::modelOptions(); choice() reads them back that way.
    for (int i = 0; i < 5; ++i) {
        m_models[i] = new QRadioButton(modelName(comsetup::modelOptions()[i]), modelBox);
        m_models[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        m_modelGroup->addButton(m_models[i], i);
        modelLayout->addWidget(m_models[i]);
    }

    // Hints
    auto *hints = new QLabel(QStringLiteral(" Make sure your scanner is in remote mode:\n"
                                            " Press MENU - Press 3\n"
                                            " Press 5 \n"
                                            " Select either 4800 - 9600 - 19200\n"
                                            "- 38400 - 57600\n"
                                            " Confirm and store your selection by pressing 'E'\n"
                                            " 38400/57600 baudrate for x96 models only!\n"
                                            " Use USB converters at your own risk!"),
                             this);
    hints->setObjectName(QStringLiteral("hints"));

    m_autoDetect = new QPushButton(QStringLiteral("AutoDetect"), this);
    m_autoDetect->setObjectName(QStringLiteral("Command3"));
    m_diagnose = new QPushButton(QStringLiteral("Diagnose..."), this);
    m_diagnose->setObjectName(QStringLiteral("diagnose"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    // Ok only becomes usable after a user pick (port click, edit of the other box, system port) or
    // a successful detection, so opening and cancelling never stores anything.
    m_ok->setEnabled(false);
    // No button is auto-default, so Enter presses none of them.
    for (QPushButton *b : {m_autoDetect, m_diagnose, m_cancel, m_ok})
        b->setAutoDefault(false);

    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("detectProgressText"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("detectProgress"));
    // The bar is in percent; onProgress converts done/total into it.
    m_progress->setRange(0, 100);
    m_progressText->hide();
    m_progress->hide();

    auto *speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QStringLiteral("Baudrate:"), this));
    speedRow->addWidget(m_speed);
    speedRow->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(portBox);
    left->addLayout(speedRow);
    left->addWidget(m_usb);
    left->addWidget(hints);
    auto *right = new QVBoxLayout;
    right->addWidget(modelBox);
    right->addStretch();
    right->addWidget(m_autoDetect);
    right->addWidget(m_diagnose);
    right->addWidget(m_cancel);
    right->addWidget(m_ok);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("intro"));
    m_intro->setWordWrap(true);
    m_intro->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addLayout(top);
    layout->addWidget(m_progressText);
    layout->addWidget(m_progress);

    // setChecked and setText do not emit idClicked or textEdited, so restoring the stored choice
    // leaves Ok disabled.
    setChoice(comsetup::opening(session.settings));

    connect(m_portGroup, &QButtonGroup::idClicked, this, [this] { m_ok->setEnabled(true); });
    // Typing in the other box selects the other option and, for a demo port name, its model.
    connect(m_other, &QLineEdit::textEdited, this, [this](const QString &text) {
        followDemoModel(text);
        m_ports[8]->setChecked(true);
        m_ok->setEnabled(true);
    });
    // activated fires only for user picks, not for the reset to index 0 below, so the handler does
    // not run twice.
    connect(m_systemPorts, &QComboBox::activated, this, [this](int index) {
        const QString device = m_systemPorts->itemData(index).toString();
        if (device.isEmpty())
            return;
        selectDevice(device);
        m_ok->setEnabled(true);
        m_systemPorts->setCurrentIndex(0);
    });
    connect(m_autoDetect, &QPushButton::clicked, this, &ComSetupDialog::autoDetect);
    connect(m_diagnose, &QPushButton::clicked, this, &ComSetupDialog::diagnose);
    connect(m_ok, &QPushButton::clicked, this, &ComSetupDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &ComSetupDialog::reject);
}

ComSetupDialog::~ComSetupDialog()
{
    // The stop comes first so a running detection ends, then the wait keeps the job's closures,
    // which capture this, from running after destruction.
    m_stop.request();
    m_runner.waitIdle();
}

// Once called, autoDetect uses these devices instead of comsetup::probeDevices(), even when the
// list is empty; the port maker is also handed to the connection doctor in diagnose().
void ComSetupDialog::setDetectSources(const QStringList &devices, comsetup::AutoDetect::PortMaker makePort)
{
    m_devices = devices;
    m_makePort = std::move(makePort);
    m_customSources = true;
}

comsetup::Choice ComSetupDialog::choice() const
{
    comsetup::Choice c;
    // checkedId() is -1 when no port button is checked; diagnose() treats that as "use the stored
    // port".
    c.portOption = m_portGroup->checkedId();
    c.otherText = m_other->text();
    c.speedIndex = m_speed->currentIndex();
    c.usb = m_usb->isChecked();
    const int m = m_modelGroup->checkedId();
    // With no model checked the fifth option (index 4) is used; value() returns a default model
    // for an index outside the list.
    c.model = comsetup::modelOptions().value(m < 0 ? 4 : m);
    return c;
}

void ComSetupDialog::setChoice(const comsetup::Choice &c)
{
    // An out-of-range option leaves whatever port button was checked before.
    if (c.portOption >= 0 && c.portOption <= comsetup::OtherOption)
        m_ports[c.portOption]->setChecked(true);
    m_other->setText(c.otherText);
    m_speed->setCurrentIndex(c.speedIndex);
    m_usb->setChecked(c.usb);
    m_models[comsetup::modelOptions().indexOf(c.model)]->setChecked(true);
}

void ComSetupDialog::setIntro(const QString &text)
{
    m_intro->setText(text);
    m_intro->setVisible(!text.isEmpty());
}

// A demo scanner is one model: choosing it chooses that model too.
void ComSetupDialog::followDemoModel(const QString &device)
{
    Model demoModel;
    // Names that are not demo ports leave the model choice untouched.
    if (!demoModelFromPortName(device.trimmed(), &demoModel))
        return;
    const int m = int(comsetup::modelOptions().indexOf(demoModel));
    if (m >= 0)
        m_models[m]->setChecked(true);
}

void ComSetupDialog::selectDevice(const QString &device)
{
    followDemoModel(device);
    // A number from 1 to 8 checks that com button; any other nonzero number, such as 12, goes into
    // the other box as "12", and zero keeps the device text itself, such as /dev/ttyUSB0.
    const int n = comsetup::comNumber(device);
    if (n >= 1 && n <= 8) {
        m_ports[n - 1]->setChecked(true);
        return;
    }
    m_ports[comsetup::OtherOption]->setChecked(true);
    m_other->setText(n ? QString::number(n) : device);
}

void ComSetupDialog::ok()
{
    // A port the user may not open is kept (the group may be joined later), but said so now
    // rather than at the first read.
    const comsetup::PortSetting port = comsetup::resolve(choice(), m_session.settings).port;
    // A resolved setting with an empty device names a numbered port, so its device is built from
    // the number.
    const QString problem =
        comsetup::permissionProblem(port.device.isEmpty() ? comsetup::comDevice(port.port) : port.device);
    // A permission problem is only a warning: the setting is still stored below.
    if (!problem.isEmpty())
        m_session.prompter->message(problem, QString(), Prompter::Icon::Warning);
    comsetup::applyOk(choice(), m_session.settings, m_session.paths, *m_session.prompter);
    accept();
}

void ComSetupDialog::reject()
{
    if (detecting()) {
        // Cancel while detecting stops the detection; the dialog stays.
        m_stop.request();
        return;
    }
    QDialog::reject();
}

void ComSetupDialog::setBusy(bool on)
{
    // Only direct children are disabled; their contents follow, since a disabled parent disables
    // its children. Cancel and the progress widgets stay live so detection can be stopped and
    // followed.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == m_cancel || w == m_progress || w == m_progressText || w->parentWidget() != this)
            continue;
        w->setEnabled(!on);
    }
    m_progressText->setVisible(on);
    m_progress->setVisible(on);
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void ComSetupDialog::autoDetect()
{
    // A second click while a detection runs does nothing.
    if (detecting())
        return;
    m_session.prompter->message(comsetup::autoDetectIntro());
    const QStringList devices = m_customSources ? m_devices : comsetup::probeDevices();
    // setBusy disables Ok, so its state is saved first in a dynamic property and restored by
    // detectDone.
    const bool okWasEnabled = m_ok->isEnabled();
    setBusy(true);
    m_ok->setProperty("wasEnabled", okWasEnabled);
    m_progress->setValue(0);
    m_progressText->setText(QStringLiteral("Looking for ports..."));
    // Clears a stop left from an earlier cancel, which would otherwise end this run at once.
    m_stop.clear();

    // The report and detector live in shared pointers held by both closures, so the job writes
    // only its own report and m_report is set only in the finishing closure.
    auto report = std::make_shared<comsetup::Report>();
    auto detector = std::make_shared<comsetup::AutoDetect>(m_makePort);
    // Called from the job: the update is queued onto the dialog. For example, done 3 of total 12
    // shows 25 percent; a total of 0 shows 0.
    detector->onProgress = [this](const QString &device, int baud, int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [this, device, baud, done, total] {
                m_progressText->setText(QStringLiteral("Asking %1 at %2 baud...").arg(device).arg(baud));
                m_progress->setValue(total > 0 ? done * 100 / total : 0);
            },
            Qt::QueuedConnection);
    };
    m_runner.run([=, this] { *report = detector->run(devices, m_stop); },
                 [this, report] {
                     m_report = *report;
                     detectDone();
                 });
}

void ComSetupDialog::detectDone()
{
    setBusy(false);
    // Restores Ok to what it was before detection; a hit enables it again further down.
    m_ok->setEnabled(m_ok->property("wasEnabled").toBool());
    Prompter &p = *m_session.prompter;
    // Ports that could not be opened are reported whether the run was cancelled, found nothing or
    // found a scanner.
    if (!m_report.denied.isEmpty())
        p.message(m_report.denied.join(QStringLiteral("\r\n\r\n")), QString(), Prompter::Icon::Warning);
    // A cancelled run shows nothing more and changes no selection.
    if (m_report.cancelled) {
        Q_EMIT detectFinished();
        return;
    }
    if (!m_report.found) {
        // The previous port, speed and model stay selected.
        p.message(comsetup::notDetectedMessage() + QStringLiteral("\r\n") + comsetup::demoHintLine());
        Q_EMIT detectFinished();
        return;
    }
    const comsetup::Hit &hit = *m_report.found;
    p.message(comsetup::detectedMessage() + QStringLiteral("\r\n") +
              QStringLiteral("%1 on %2 at %3 baud").arg(modelName(hit.model), hit.device).arg(hit.baud));
    // The current choice keeps the port option, other text and USB box; only model and speed come
    // from the hit, and selectDevice then sets the port. That order keeps setChoice from checking
    // the old port again after the new one.
    comsetup::Choice c = choice();
    c.model = hit.model;
    c.speedIndex = comsetup::speeds().indexOf(hit.baud);
    setChoice(c);
    selectDevice(hit.device);
    m_ok->setEnabled(true);
    // The models that stop at 19200 work best at that speed.
    if (hit.baud != 19200 && comsetup::maxSpeed(hit.model) == 19200)
        p.message(comsetup::bestPerformanceMessage());
    // detectFinished is emitted on each of the three endings: cancelled, not found and found.
    Q_EMIT detectFinished();
}

void ComSetupDialog::diagnose()
{
    // The port the dialog shows now (chosen but not yet stored), else the stored one.
    const comsetup::Choice c = choice();
    // With no port button checked, the stored port name is diagnosed.
    QString device = m_session.settings.portName();
    if (c.portOption >= 0) {
        const comsetup::Resolved r = comsetup::resolve(c, m_session.settings);
        device = r.port.device.isEmpty() ? comsetup::comDevice(r.port.port) : r.port.device;
    }
    DoctorDialog dialog(m_session, device, this);
    // The custom port maker from setDetectSources reaches the doctor before its checks run, so
    // diagnosis opens ports the same way detection does.
    if (m_makePort)
        dialog.setPrepare([make = m_makePort](doctor::ConnectionDoctor &d) { d.makePort = make; });
    dialog.exec();
}

} // namespace korvel
