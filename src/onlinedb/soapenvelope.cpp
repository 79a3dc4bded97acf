/*
 * Serializes SOAP 1.1 RPC/encoded calls into request bytes and decodes a response envelope into a
 * SoapNode tree in one streaming pass. buildRequestEnvelope declares every prefix on the envelope,
 * then writes the method element with its parameters in order and the authInfo structure after
 * them. maskSecret hides a password inside any text. parseResponseEnvelope walks the reader's
 * tokens with an explicit stack, enforces the size, depth and element-count limits, and keeps only
 * the first element under Body. faultMessage then formats a fault from that decoded element.
 */
#include "soapenvelope.h"

#include <QHash>
#include <QXmlStreamReader>

#include <vector>
#include <QXmlStreamWriter>

namespace korvel {

namespace {
const QString EnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString XsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Int, LongLong and Short become xsd:int. Every other QVariant type, bool and double included, is
// written as xsd:string with its toString() text. The xsi prefix comes from the declaration made
// on the envelope.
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
    // Declarations written before the Envelope start tag are placed on it, so every later element
    // and attribute in these namespaces reuses these prefixes instead of getting generated ones.
    w.writeNamespace(EnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(SoapEncodingNs, QStringLiteral("SOAP-ENC"));
    w.writeNamespace(XsiNs, QStringLiteral("xsi"));
    w.writeNamespace(XsdNs, QStringLiteral("xsd"));
    // The tns prefix is declared only when a type namespace is given, and the authInfo xsi:type
    // below is chosen to match.
    if (!typeNamespace.isEmpty())
        w.writeNamespace(typeNamespace, QStringLiteral("tns"));
    w.writeStartElement(EnvNs, QStringLiteral("Envelope"));
    w.writeAttribute(EnvNs, QStringLiteral("encodingStyle"), SoapEncodingNs);
    w.writeStartElement(EnvNs, QStringLiteral("Body"));
    // The method element gets the literal ns1 prefix, and the namespace is declared right after
    // its start tag, so the prefix is bound on that element itself. The parameters inside it carry
    // no namespace.
    w.writeStartElement(QStringLiteral("ns1:") + method);
    w.writeNamespace(methodNamespace, QStringLiteral("ns1"));
    for (const SoapParam &p : params)
        writeScalar(w, p.name, p.value);
    // authInfo always follows the parameters, with its four fields in a fixed order. All four are
    // QStrings, so each goes out as xsd:string.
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
    // Only a single trailing newline is removed, so the bytes end at the closing Envelope tag.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QString maskSecret(const QString &text, const QString &password)
{
    // With an empty password there is nothing to mask, and the text is returned as it came.
    if (password.isEmpty())
        return text;
    QString t = text;
    t.replace(password, maskedPassword());
    // The password is also masked in its escaped form, as it appears inside XML text: for example,
    // a&b appears as a&amp;b. The second replacement runs only when escaping changed something.
    const QString escaped = password.toHtmlEscaped();
    if (escaped != password)
        t.replace(escaped, maskedPassword());
    return t;
}

QString SoapResponse::faultMessage() const
{
    // Missing or nil fault children give empty texts, so all four labelled lines are always
    // present. The last line has no trailing newline.
    return QStringLiteral("FaultCode:   ") + body.textOf(QStringLiteral("faultcode")) + QLatin1Char('\n')
           + QStringLiteral("FaultActor:  ") + body.textOf(QStringLiteral("faultactor")) + QLatin1Char('\n')
           + QStringLiteral("FaultString: ") + body.textOf(QStringLiteral("faultstring")) + QLatin1Char('\n')
           + QStringLiteral("FaultDetail: ") + body.textOf(QStringLiteral("detail"));
}

namespace {

// The attribute's value by namespace and local name; for documents whose prefixes were not
// declared, by "prefix:local" or the bare local name.
QString attributeOf(const QXmlStreamAttributes &attrs, const QString &ns, QLatin1String local)
{
    // The namespace-aware match comes first. The fallback accepts the bare local name or a
    // qualified name ending in ':' plus that name, so 'xsi:nil' or 'p:nil' match nil but 'xnil'
    // does not.
    for (const QXmlStreamAttribute &a : attrs)
        if (a.namespaceUri() == ns && a.name() == local)
            return a.value().toString();
    for (const QXmlStreamAttribute &a : attrs) {
        const QStringView q = a.qualifiedName();
        if (q == local || (q.endsWith(local) && q.size() > local.size() && q[q.size() - local.size() - 1] == u':'))
            return a.value().toString();
    }
    return QString();
}

} // namespace

SoapResponse parseResponseEnvelope(const QByteArray &bytes)
{
    SoapResponse r;
    // The size check runs before any parsing. The message states the limit in whole megabytes, so
    // 16 * 1024 * 1024 bytes reads as 16.
    if (bytes.size() > MaxResponseBytes) {
        r.error = QStringLiteral("The answer is larger than %1 MB.").arg(MaxResponseBytes / (1024 * 1024));
        return r;
    }
    QXmlStreamReader reader(bytes);
    // With namespace processing on, reader.name() is the local name and attributes carry their
    // namespace URI, which is what attributeOf matches first.
    reader.setNamespaceProcessing(true);

    // Elements open above the one being read: depth 1 is the envelope, 2 its Body, 3 the
    // body's first element, whose subtree alone is decoded onto the stack below.
    struct Open
    {
        SoapNode node;
        QString text;
    };
    std::vector<Open> stack;
    QHash<QString, QString> names; // one shared copy of each element name
    int depth = 0;
    int elements = 0;
    int bodyDepth = 0;     // depth of the Body element being read, 0 outside it
    bool bodyDone = false; // the first body element has been decoded
    bool decoding = false;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Depth counts every open element, the envelope included. A refusal returns a fresh
            // SoapResponse, so no partly decoded body travels with the error.
            if (depth > MaxResponseDepth) {
                SoapResponse refused;
                refused.error = QStringLiteral("The answer is nested more than %1 levels deep.").arg(MaxResponseDepth);
                return refused;
            }
            if (++elements > MaxResponseElements) {
                SoapResponse refused;
                refused.error = QStringLiteral("The answer holds more than %1 elements.").arg(MaxResponseElements);
                return refused;
            }
            // Body is recognised only at depth 2, by local name in any namespace, and only until
            // the first body element has been decoded.
            if (depth == 2 && bodyDepth == 0 && !bodyDone && reader.name() == QLatin1String("Body")) {
                bodyDepth = depth;
                continue;
            }
            // The first child of Body switches decoding on. Its siblings stay skipped because
            // bodyDone is set when that child closes.
            if (bodyDepth != 0 && depth == bodyDepth + 1 && !bodyDone)
                decoding = true;
            if (!decoding)
                continue;
            Open open;
            // Names are interned through the hash, so repeated element names, such as array items,
            // share one QString's data.
            const QString name = reader.name().toString();
            auto it = names.constFind(name);
            open.node.name = it != names.constEnd() ? it.value() : *names.insert(name, name);
            const QXmlStreamAttributes attrs = reader.attributes();
            const QString nil = attributeOf(attrs, XsiNs, QLatin1String("nil")).trimmed();
            // Only 'true' or '1' after trimming mark nil. Any other value, or no attribute, leaves
            // isNull false.
            open.node.isNull = nil == QLatin1String("true") || nil == QLatin1String("1");
            const QString type = attributeOf(attrs, XsiNs, QLatin1String("type"));
            open.node.isArray = type.endsWith(QLatin1String(":Array")) || type == QLatin1String("Array")
                                || !attributeOf(attrs, SoapEncodingNs, QLatin1String("arrayType")).isEmpty();
            stack.push_back(std::move(open));
        } else if (token == QXmlStreamReader::EndElement) {
            if (decoding) {
                Open done = std::move(stack.back());
                stack.pop_back();
                // Text is kept only for a leaf with non-blank content, and then with its
                // surrounding whitespace. A leaf holding only whitespace keeps an empty text.
                if (done.node.children.isEmpty() && !done.text.trimmed().isEmpty())
                    done.node.text = std::move(done.text);
                // An empty stack means the body's first element has just closed. It becomes the
                // response body, and decoding stays off for the rest of the document.
                if (stack.empty()) {
                    r.body = std::move(done.node);
                    r.firstBodyElement = r.body.name;
                    decoding = false;
                    bodyDone = true;
                } else {
                    stack.back().node.children.append(std::move(done.node));
                }
            }
            // Leaving Body resets bodyDepth, while bodyDone keeps any later Body from being
            // decoded.
            if (depth == bodyDepth)
                bodyDepth = 0;
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            // Text of a leaf; text between child elements is layout only. Entity references
            // the reader could not resolve (external ones) carry no text at all.
            if (decoding && stack.back().node.children.isEmpty())
                stack.back().text += reader.text();
        }
    }
    // Any reader error, a truncated document included, discards what was decoded. A document
    // without a Body, or with an empty one, still counts as well formed, with an empty body and
    // firstBodyElement.
    if (reader.hasError()) {
        r = SoapResponse{};
        r.error = QStringLiteral("The answer is not a SOAP envelope.");
        return r;
    }
    r.wellFormed = true;
    return r;
}

} // namespace korvel
