/*
 * Runs a ConnectionDoctor's checks on one device and shows each reported line in a read-only
 * fixed-width text box. The checks start at the first show as a job on m_runner; the doctor's
 * onLine callback formats every line and queues it onto the dialog, and the finishing closure
 * stores the result in m_answered and disables Stop. m_stop is shared with the job: Stop, Close
 * and the destructor request it, and reject and the destructor also wait until the job is idle.
 */
#include "doctordialog.h"

#include "core/session.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

DoctorDialog::DoctorDialog(Session &session, const QString &device, QWidget *parent)
    : QDialog(parent), m_session(session), m_device(device)
{
    setObjectName(QStringLiteral("doctorDialog"));
    setWindowTitle(QStringLiteral("Diagnose %1").arg(device));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("doctorLines"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_stopButton = new QPushButton(QStringLiteral("Stop"), this);
    m_stopButton->setObjectName(QStringLiteral("doctorStop"));
    m_copy = new QPushButton(QStringLiteral("Copy"), this);
    m_copy->setObjectName(QStringLiteral("doctorCopy"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("doctorClose"));
    for (QPushButton *b : {m_stopButton, m_copy, m_close})
        b->setAutoDefault(false);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop.request(); });
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_text->toPlainText() + QLatin1Char('\n')); });
    connect(m_close, &QPushButton::clicked, this, &DoctorDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stopButton);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(820, 380);
}

DoctorDialog::~DoctorDialog()
{
    m_stop.request();
    m_runner.waitIdle();
}

void DoctorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_started limits the automatic start to the first show; showing the dialog again does not
    // rerun the checks.
    if (!m_started)
        start();
}

void DoctorDialog::start()
{
    // A second start while checks are running does nothing.
    if (m_runner.busy())
        return;
    m_started = true;
    m_answered = false;
    m_stop.clear();
    m_text->clear();
    m_stopButton->setEnabled(true);
    auto doc = std::make_shared<doctor::ConnectionDoctor>(m_session.settings);
    // The prepare hook runs before onLine is set and before the run, so it can change the doctor,
    // but any onLine it sets is replaced below.
    if (m_prepare)
        m_prepare(*doc);
    doc->onLine = [this](const doctor::Line &line) {
        const QString text = doctor::formatLine(line);
        QMetaObject::invokeMethod(this, [this, text] { m_text->appendPlainText(text); }, Qt::QueuedConnection);
    };
    // The result goes through a shared flag and the device is copied, so the job touches no dialog
    // member but m_stop.
    auto answered = std::make_shared<bool>(false);
    const QString device = m_device;
    m_runner.run([doc, answered, device, this] { *answered = doc->run(device, m_stop); },
                 [this, answered] {
                     m_answered = *answered;
                     m_stopButton->setEnabled(false);
                 });
}

QStringList DoctorDialog::shownLines() const
{
    // Blank lines are dropped from the returned list.
    return m_text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void DoctorDialog::reject()
{
    // Closing stops the checks first; the port is closed before the dialog goes.
    m_stop.request();
    m_runner.waitIdle();
    QDialog::reject();
}

} // namespace korvel
