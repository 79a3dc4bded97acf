/*
 * Builds SoapNode trees from DOM elements and reads typed values out of a node's named children.
 * fromElement walks a subtree with an explicit frame stack instead of recursion, and headOf
 * supplies each element's name and its nil and array flags. The walk is cut off at MaxSoapDepth
 * levels. The typed readers all go through child and textOf, and the numeric ones through
 * leadingNumber.
 */
#include "soapnode.h"

#include <QDomElement>

#include <limits>
#include <vector>

namespace korvel {

namespace {

QString localNameOf(const QDomElement &e)
{
    const QString ln = e.localName();
    if (!ln.isEmpty())
        return ln;
    const QString tag = e.tagName();
    // For elements built without namespace processing, localName() is empty, so the text after the
    // first colon of the tag name is used instead.
    const int colon = tag.indexOf(QLatin1Char(':'));
    return colon >= 0 ? tag.mid(colon + 1) : tag;
}

QString attributeByLocalName(const QDomElement &e, const QString &ns, const QString &local)
{
    if (e.hasAttributeNS(ns, local))
        return e.attributeNS(ns, local);
    // Documents parsed without namespace processing: match "prefix:local".
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QString n = attrs.item(i).nodeName();
        // Requiring ':' before the local name lets 'xsi:nil' match 'nil' while 'xnil' does not.
        if (n == local || n.endsWith(QLatin1Char(':') + local))
            return attrs.item(i).nodeValue();
    }
    return QString();
}
} // namespace

const SoapNode *SoapNode::child(const QString &childName) const
{
    for (const SoapNode &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

QString SoapNode::textOf(const QString &childName) const
{
    const SoapNode *c = child(childName);
    // A nil child reads as empty text even if it holds text.
    return c && !c->isNull ? c->text : QString();
}

int SoapNode::intOf(const QString &childName) const
{
    // A number past int's range is no usable ID or count: read it as 0, as a text that is not
    // a number.
    const double v = leadingNumber(textOf(childName));
    // For example, '3000000000' is above int's maximum and reads as 0, while '-12.9' truncates
    // toward zero to -12.
    if (!(v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max())))
        return 0;
    return int(v);
}

double SoapNode::realOf(const QString &childName) const
{
    return leadingNumber(textOf(childName));
}

bool SoapNode::boolOf(const QString &childName) const
{
    const QString t = textOf(childName).trimmed().toLower();
    // Only 'true' or '1' (any case, trimmed) give true. 'yes' or a missing child give false.
    return t == QLatin1String("true") || t == QLatin1String("1");
}

namespace {
SoapNode headOf(const QDomElement &element)
{
    SoapNode node;
    node.name = localNameOf(element);
    const QString nil = attributeByLocalName(element, XsiNs, QStringLiteral("nil")).trimmed();
    node.isNull = nil == QLatin1String("true") || nil == QLatin1String("1");
    const QString type = attributeByLocalName(element, XsiNs, QStringLiteral("type"));
    node.isArray = type.endsWith(QLatin1String(":Array")) || type == QLatin1String("Array")
                   || !attributeByLocalName(element, SoapEncodingNs, QStringLiteral("arrayType")).isEmpty();
    return node;
}
} // namespace

SoapNode SoapNode::fromElement(const QDomElement &element)
{
    struct Frame
    {
        QDomElement element;
        SoapNode node;
        QDomElement next; // the next child element still to decode
        bool truncated = false;
    };
    std::vector<Frame> stack;
    stack.push_back({element, headOf(element), element.firstChildElement()});
    for (;;) {
        Frame &top = stack.back();
        if (!top.next.isNull()) {
            // When the stack already holds MaxSoapDepth frames, the top frame's remaining children
            // are dropped. It is marked truncated, so it also keeps no text from the skipped
            // subtree.
            if (int(stack.size()) >= MaxSoapDepth) {
                top.next = QDomElement();
                top.truncated = true;
                continue;
            }
            const QDomElement c = top.next;
            top.next = c.nextSiblingElement();
            stack.push_back({c, headOf(c), c.firstChildElement()});
            continue;
        }
        Frame done = std::move(stack.back());
        stack.pop_back();
        // element.text() joins the text of every descendant, so it is taken only for leaves.
        if (done.node.children.isEmpty() && !done.truncated)
            done.node.text = done.element.text();
        if (stack.empty())
            return done.node;
        stack.back().node.children.append(std::move(done.node));
    }
}

double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    // An optional sign, digits, and an optional dot with digits are scanned. For example, '
    // -12.5abc' stops at 'a' and gives -12.5, and '.5' gives 0.5. A lone '-' or 'abc' gives 0, and
    // an exponent is not read, so '1e5' gives 1.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < t.size() && t[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    QString number = t.left(i);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return number.toDouble();
}

} // namespace korvel
