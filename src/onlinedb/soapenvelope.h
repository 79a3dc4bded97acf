#pragma once
// SOAP 1.1 RPC/encoded request envelopes and the decoding of response envelopes.
//
// A request body holds one element named after the method, in the method namespace, whose
// children are the call's parameters in order (integers typed xsd:int, texts xsd:string),
// followed by the authInfo structure: username, password, appKey, version, in that order.

#include "soapnode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace korvel {

struct SoapParam
{
    QString name;
    QVariant value; // int -> xsd:int, anything else -> xsd:string
};

struct AuthInfo
{
    QString username;
    QString password;
    QString appKey;
    QString version;
};

// What every logged copy of a password is replaced by.
inline QString maskedPassword() { return QStringLiteral("********"); }

QByteArray buildRequestEnvelope(const QString &method, const QString &methodNamespace,
                                const QString &typeNamespace, const QList<SoapParam> &params,
                                const AuthInfo &auth);

// Replaces every occurrence of the password (as typed and XML-escaped) by the mask.
QString maskSecret(const QString &text, const QString &password);

struct SoapResponse
{
    bool wellFormed = false;
    QString firstBodyElement; // local name of the body's first element ("Fault" for a fault)
    SoapNode body;            // that element, decoded
    bool isFault() const { return firstBodyElement == QLatin1String("Fault"); }
    // A fault's "FaultCode:   ..." four-line message.
    QString faultMessage() const;
};

SoapResponse parseResponseEnvelope(const QByteArray &bytes);

} // namespace korvel
