#pragma once
// "Rs232 setup:" (form comsetup): port, speed, USB delay option and scanner model, and
// AutoDetect, which runs on the job thread with its progress in the dialog; Cancel stops it.

#include "link/setup/comsetup.h"
#include "link/port/jobrunner.h"
#include "link/port/linetransport.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace korvel {

class Session;

class ComSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ComSetupDialog(Session &session, QWidget *parent = nullptr);
    ~ComSetupDialog() override;

    // What AutoDetect asks (tests; by default COM1..COM19 and the system's ports).
    void setDetectSources(const QStringList &devices, comsetup::AutoDetect::PortMaker makePort = {});

    // A line above everything else that says what to choose (the first start).
    void setIntro(const QString &text);

    comsetup::Choice choice() const;
    void setChoice(const comsetup::Choice &choice);
    bool detecting() const { return m_runner.busy(); }
    const comsetup::Report &lastReport() const { return m_report; }

    QRadioButton *portOption(int i) const { return m_ports[i]; }
    QLineEdit *otherBox() const { return m_other; }
    QComboBox *systemPortList() const { return m_systemPorts; }
    QComboBox *speedList() const { return m_speed; }
    QCheckBox *usbBox() const { return m_usb; }
    QRadioButton *modelOption(int i) const { return m_models[i]; }
    QPushButton *autoDetectButton() const { return m_autoDetect; }
    QPushButton *diagnoseButton() const { return m_diagnose; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void autoDetect();
    void ok();
    // "Diagnose...": the connection doctor's checks for the chosen port, in their own dialog.
    void diagnose();

Q_SIGNALS:
    void detectFinished();

public:
    void reject() override;


private:
    void detectDone();
    void selectDevice(const QString &device);
    void followDemoModel(const QString &device);
    void setBusy(bool on);

    Session &m_session;
    std::array<QRadioButton *, 9> m_ports{};
    std::array<QRadioButton *, 5> m_models{};
    QButtonGroup *m_portGroup = nullptr;
    QButtonGroup *m_modelGroup = nullptr;
    QLineEdit *m_other = nullptr;
    QComboBox *m_systemPorts = nullptr;
    QComboBox *m_speed = nullptr;
    QCheckBox *m_usb = nullptr;
    QPushButton *m_autoDetect = nullptr;
    QPushButton *m_diagnose = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_progressText = nullptr;
    QLabel *m_intro = nullptr;
    QProgressBar *m_progress = nullptr;

    QStringList m_devices;
    bool m_customSources = false;
    comsetup::AutoDetect::PortMaker m_makePort;
    JobRunner m_runner;
    StopFlag m_stop;
    comsetup::Report m_report;
};

} // namespace korvel
