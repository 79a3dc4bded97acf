/*
 * Reads a WSDL text into the catalogue in two passes: a stream reader first walks every token and
 * refuses text nested deeper than MaxDescriptionDepth, then a namespace-aware DOM is built and the
 * portType and binding sections under the root are scanned for operations. Port-type operations
 * give their input and output message attributes. Binding operations give the soapAction of their
 * SOAP-namespace operation child. lookupOperation joins the two lists by name, and provides() asks
 * that join for each required operation.
 */
#include "servicecatalogue.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>

namespace korvel {

namespace {

// Counts start elements open at once, so the 65th nested level makes parseWsdl return false.
constexpr int MaxDescriptionDepth = 64;

// Uses the namespace-aware local name when there is one, else the tag after its first colon, e.g.
// "wsdl:binding" gives "binding".
QString localName(const QDomElement &e)
{
    const QString ln = e.localName();
    if (!ln.isEmpty())
        return ln;
    const QString tag = e.tagName();
    const int colon = tag.indexOf(QLatin1Char(':'));
    return colon >= 0 ? tag.mid(colon + 1) : tag;
}

const QString SoapBindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString Soap12BindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap12/");

bool isSoapBindingElement(const QDomElement &e)
{
    return e.namespaceURI() == SoapBindingNs || e.namespaceURI() == Soap12BindingNs;
}

// The first child element of parent with that local name, outside the SOAP binding namespace
// when wsdlOnly is set (a binding operation holds both <input> and <soap:operation>).
QDomElement childNamed(const QDomElement &parent, const QString &name, bool soapBinding)
{
    // The child must match both the name and the soapBinding flag: with false a soap:operation
    // child is passed over, with true only that one is found.
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (localName(c) == name && isSoapBindingElement(c) == soapBinding)
            return c;
    return QDomElement();
}

} // namespace

QString OperationInfo::unqualified(const QString &qualified)
{
    const int colon = qualified.indexOf(QLatin1Char(':'));
    return colon >= 0 ? qualified.mid(colon + 1) : qualified;
}

bool ServiceCatalogue::parseWsdl(const QString &text, QStringList *errors)
{
    // Cleared first, so every early return leaves an empty catalogue rather than parts of an
    // earlier description.
    clear();
    // A description is a handful of levels deep; a text nested beyond that is refused before
    // a document is built from it.
    {
        QXmlStreamReader reader(text);
        int depth = 0;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType t = reader.readNext();
            // Depth rises on each start tag and falls on each end tag, so deep nesting is refused
            // before any tree is built.
            if (t == QXmlStreamReader::StartElement && ++depth > MaxDescriptionDepth)
                return false;
            if (t == QXmlStreamReader::EndElement)
                --depth;
        }
        if (reader.hasError())
            return false;
    }
    QDomDocument doc;
    // The true argument turns on namespace processing, which namespaceURI() in
    // isSoapBindingElement depends on.
    if (!doc.setContent(text, true))
        return false;
    const QDomElement root = doc.documentElement();
    // A well-formed document without a definitions root, or with no children, returns true with
    // nothing filled in, and provides() then answers false.
    if (localName(root) != QLatin1String("definitions") || !root.hasChildNodes())
        return true;
    auto report = [errors](int number, const QString &what) {
        if (errors)
            errors->append(QString::number(number) + QStringLiteral(" - ") + what);
    };
    targetNamespace = root.attribute(QStringLiteral("targetNamespace"));
    if (targetNamespace.isEmpty())
        report(1, QStringLiteral("definitions has no targetNamespace"));

    for (QDomElement section = root.firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        const QString kind = localName(section);
        if (kind != QLatin1String("portType") && kind != QLatin1String("binding"))
            continue;
        for (QDomElement op = section.firstChildElement(); !op.isNull(); op = op.nextSiblingElement()) {
            if (localName(op) != QLatin1String("operation") || isSoapBindingElement(op))
                continue;
            const QString name = op.attribute(QStringLiteral("name"));
            if (name.isEmpty())
                report(2, QStringLiteral("operation without a name"));
            if (kind == QLatin1String("portType")) {
                PortOperation p;
                p.name = name;
                const QDomElement in = childNamed(op, QStringLiteral("input"), false);
                const QDomElement out = childNamed(op, QStringLiteral("output"), false);
                // A missing input or output is reported, and attribute() on the null element gives
                // an empty message name; soapAction below behaves the same way.
                if (in.isNull() || out.isNull())
                    report(3, QStringLiteral("operation %1 lacks its input or output").arg(name));
                p.input = in.attribute(QStringLiteral("message"));
                p.output = out.attribute(QStringLiteral("message"));
                portOperations.append(p);
            } else {
                BindingOperation b;
                b.name = name;
                const QDomElement soapOp = childNamed(op, QStringLiteral("operation"), true);
                if (soapOp.isNull())
                    report(4, QStringLiteral("binding operation %1 lacks soap:operation").arg(name));
                b.soapAction = soapOp.attribute(QStringLiteral("soapAction"));
                bindingOperations.append(b);
            }
        }
    }
    return true;
}

// With an empty list the loop does nothing, so the answer is only whether a namespace and some
// port operation were read.
bool ServiceCatalogue::provides(const QStringList &operations) const
{
    if (targetNamespace.isEmpty() || portOperations.isEmpty())
        return false;
    for (const QString &name : operations) {
        const OperationInfo info = lookupOperation(name);
        if (info.inputMessage.isEmpty() || info.outputMessage.isEmpty() || info.soapAction.isEmpty())
            return false;
    }
    return true;
}

// Each list is searched on its own, so an operation found in only one section comes back with just
// that half filled.
OperationInfo ServiceCatalogue::lookupOperation(const QString &operation) const
{
    OperationInfo info;
    info.name = operation;
    for (const PortOperation &p : portOperations)
        if (p.name == operation) {
            info.inputMessage = p.input;
            info.outputMessage = p.output;
            break;
        }
    for (const BindingOperation &b : bindingOperations)
        if (b.name == operation) {
            info.soapAction = b.soapAction;
            break;
        }
    return info;
}

} // namespace korvel
