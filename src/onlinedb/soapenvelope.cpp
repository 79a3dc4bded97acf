#include "soapenvelope.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace korvel {

namespace {
const QString EnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString EncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString XsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString XsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

void writeScalar(QXmlStreamWriter &w, const QString &name, const QVariant &value)
{
    w.writeStartElement(name);
    const bool isInt = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                       || value.typeId() == QMetaType::Short;
    w.writeAttribute(XsiNs, QStringLiteral("type"),
                     isInt ? QStringLiteral("xsd:int") : QStringLiteral("xsd:string"));
    w.writeCharacters(value.toString());
    w.writeEndElement();
}
} // namespace

QByteArray buildRequestEnvelope(const QString &method, const QString &methodNamespace,
                                const QString &typeNamespace, const QList<SoapParam> &params,
                                const AuthInfo &auth)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(EnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(EncNs, QStringLiteral("SOAP-ENC"));
    w.writeNamespace(XsiNs, QStringLiteral("xsi"));
    w.writeNamespace(XsdNs, QStringLiteral("xsd"));
    if (!typeNamespace.isEmpty())
        w.writeNamespace(typeNamespace, QStringLiteral("tns"));
    w.writeStartElement(EnvNs, QStringLiteral("Envelope"));
    w.writeAttribute(EnvNs, QStringLiteral("encodingStyle"), EncNs);
    w.writeStartElement(EnvNs, QStringLiteral("Body"));
    w.writeStartElement(QStringLiteral("ns1:") + method);
    w.writeNamespace(methodNamespace, QStringLiteral("ns1"));
    for (const SoapParam &p : params)
        writeScalar(w, p.name, p.value);
    w.writeStartElement(QStringLiteral("authInfo"));
    w.writeAttribute(XsiNs, QStringLiteral("type"),
                     typeNamespace.isEmpty() ? QStringLiteral("authInfo") : QStringLiteral("tns:authInfo"));
    writeScalar(w, QStringLiteral("username"), auth.username);
    writeScalar(w, QStringLiteral("password"), auth.password);
    writeScalar(w, QStringLiteral("appKey"), auth.appKey);
    writeScalar(w, QStringLiteral("version"), auth.version);
    w.writeEndElement(); // authInfo
    w.writeEndElement(); // method
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QString maskSecret(const QString &text, const QString &password)
{
    if (password.isEmpty())
        return text;
    QString t = text;
    t.replace(password, maskedPassword());
    const QString escaped = password.toHtmlEscaped();
    if (escaped != password)
        t.replace(escaped, maskedPassword());
    return t;
}

QString SoapResponse::faultMessage() const
{
    return QStringLiteral("FaultCode:   ") + body.textOf(QStringLiteral("faultcode")) + QLatin1Char('\n')
           + QStringLiteral("FaultActor:  ") + body.textOf(QStringLiteral("faultactor")) + QLatin1Char('\n')
           + QStringLiteral("FaultString: ") + body.textOf(QStringLiteral("faultstring")) + QLatin1Char('\n')
           + QStringLiteral("FaultDetail: ") + body.textOf(QStringLiteral("detail"));
}

SoapResponse parseResponseEnvelope(const QByteArray &bytes)
{
    SoapResponse r;
    QDomDocument doc;
    if (!doc.setContent(bytes, true))
        return r;
    r.wellFormed = true;
    const QDomElement env = doc.documentElement();
    QDomElement bodyEl;
    for (QDomElement c = env.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == QLatin1String("Body"))
            bodyEl = c;
    const QDomElement first = bodyEl.firstChildElement();
    if (first.isNull())
        return r;
    r.body = SoapNode::fromElement(first);
    r.firstBodyElement = r.body.name;
    return r;
}

} // namespace korvel
