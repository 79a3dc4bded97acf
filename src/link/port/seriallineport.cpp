/*
 * Wraps a QSerialPort that exists only between a successful open() and close(); otherwise isOpen()
 * is false and reads and writes do nothing. open() drops any previous port, sets 8 data bits, no
 * parity, one stop bit and no flow control, and on failure keeps the error text and whether the
 * device itself could not be had.
 */
#include "seriallineport.h"

#include <QSerialPort>

namespace korvel {

SerialLinePort::SerialLinePort(const QString &device) : m_device(device) {}

SerialLinePort::~SerialLinePort()
{
    close();
}

bool SerialLinePort::open(int baud)
{
    close();
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_device);
    m_port->setBaudRate(baud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const auto err = m_port->error();
        // Not-found, permission, open and resource errors mark the device unavailable; other
        // failures do not.
        m_unavailable = err == QSerialPort::DeviceNotFoundError || err == QSerialPort::PermissionError ||
                        err == QSerialPort::OpenError || err == QSerialPort::ResourceError;
        m_error = m_port->errorString();
        m_port.reset();
        return false;
    }
    m_unavailable = false;
    m_error.clear();
    return true;
}

void SerialLinePort::close()
{
    if (m_port) {
        if (m_port->isOpen()) {
            m_port->flush();
            m_port->close();
        }
        m_port.reset();
    }
}

bool SerialLinePort::isOpen() const
{
    return m_port && m_port->isOpen();
}

void SerialLinePort::write(const QByteArray &bytes)
{
    if (!isOpen())
        return;
    m_port->write(bytes);
    // No event loop runs on the job's thread: push the bytes out now.
    m_port->waitForBytesWritten(1000);
}

QByteArray SerialLinePort::readAll()
{
    if (!isOpen())
        return QByteArray();
    // Pull in whatever the driver holds, then hand it all out.
    while (m_port->waitForReadyRead(0)) {
    }
    return m_port->readAll();
}

bool SerialLinePort::waitForReadyRead(int timeoutMs)
{
    if (!isOpen())
        return false;
    if (m_port->bytesAvailable() > 0)
        return true;
    // Its result is not used: the answer is whether bytes are buffered after the wait.
    m_port->waitForReadyRead(timeoutMs);
    return m_port->bytesAvailable() > 0;
}

} // namespace korvel
