#pragma once
// A decoded SOAP response element: its local name, its text (for a scalar), the xsi:nil flag,
// whether it is an encoded array, and its child elements in document order. Asking for a
// child the node lacks yields nothing; the typed readers then give 0 or empty text.

#include <QList>
#include <QString>

class QDomElement;

namespace korvel {

// The XML namespaces of SOAP's encoding and of the schema-instance attributes (xsi:nil,
// xsi:type), which both the envelope reader and the node decoder look for.
inline const QString SoapEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString XsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Nesting beyond any real answer (about six levels): deeper elements are not decoded.
inline constexpr int MaxSoapDepth = 64;

struct SoapNode
{
    QString name;
    QString text;          // the element's text when it has no child elements
    bool isNull = false;   // xsi:nil="true"
    bool isArray = false;  // SOAP-ENC:Array (xsi:type or arrayType attribute)
    QList<SoapNode> children;

    bool hasChildren() const { return !children.isEmpty(); }
    // The first child with that local name, or nullptr.
    const SoapNode *child(const QString &childName) const;
    bool has(const QString &childName) const { return child(childName) != nullptr; }

    // Typed readers of a named child; missing or nil children give 0 / "", and so does a
    // number outside int's range for intOf.
    QString textOf(const QString &childName) const;
    int intOf(const QString &childName) const;
    double realOf(const QString &childName) const;
    bool boolOf(const QString &childName) const;

    // Decodes an element and its subtree, iteratively; elements below MaxSoapDepth levels
    // are left out.
    static SoapNode fromElement(const QDomElement &element);
};

// The leading decimal number of a text ("851.0125", " 12.5abc" -> 12.5); 0 when the text does
// not start with a number. A dot is the only decimal separator.
double leadingNumber(const QString &text);

} // namespace korvel
