#pragma once
// A scanner on a serial device: QSerialPort at "<baud>,n,8,1" without handshake.
// The QSerialPort is created by open() on the calling thread (the job's worker thread) and
// destroyed by close(), so it never crosses threads.

#include "core/lineport.h"

#include <memory>

class QSerialPort;

namespace korvel {

class SerialLinePort : public LinePort
{
public:
    explicit SerialLinePort(const QString &device);
    ~SerialLinePort() override;

    bool open(int baud) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override { return m_device; }
    QString errorString() const override { return m_error; }
    bool deviceUnavailable() const override { return m_unavailable; }

    void write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    bool waitForReadyRead(int timeoutMs) override;

private:
    QString m_device;
    QString m_error;
    bool m_unavailable = false;
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace korvel
