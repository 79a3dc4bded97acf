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

// What a response may be: real answers are a few elements deep and at most a few MB, so
// anything far beyond is refused before (size) or while (depth, element count) it is read.
inline constexpr qint64 MaxResponseBytes = 16 * 1024 * 1024;
inline constexpr int MaxResponseDepth = MaxSoapDepth;
inline constexpr int MaxResponseElements = 1000000;

struct SoapResponse
{
    bool wellFormed = false;
    QString error;            // why the answer was not taken (empty when wellFormed)
    QString firstBodyElement; // local name of the body's first element ("Fault" for a fault)
    SoapNode body;            // that element, decoded
    bool isFault() const { return firstBodyElement == QLatin1String("Fault"); }
    // A fault's "FaultCode:   ..." four-line message.
    QString faultMessage() const;
};

// Decodes a whole response envelope without recursion: elements nested deeper than
// MaxResponseDepth, more than MaxResponseElements elements, texts above MaxResponseBytes, and everything the XML reader refuses
// (malformed text, runaway entity expansion) give wellFormed == false and an error text.
// External entities are never resolved. Safe to call from any thread.
SoapResponse parseResponseEnvelope(const QByteArray &bytes);

} // namespace korvel
