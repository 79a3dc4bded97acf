#pragma once
// What a call needs from the service description (WSDL): the target namespace, the port-type
// operations with their input and output messages, and the binding operations with their
// soapAction. Each operation's messages and soapAction are read from that operation's own
// children, never from elsewhere in the document.

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

struct OperationInfo
{
    QString name;
    QString inputMessage;   // qualified, e.g. "tns:getUserDataRequest"
    QString outputMessage;  // qualified, e.g. "tns:getUserDataResponse"
    QString soapAction;

    // The message name without its namespace prefix ("tns:getUserDataResponse" ->
    // "getUserDataResponse").
    static QString unqualified(const QString &qualified);
};

struct ServiceCatalogue
{
    struct PortOperation
    {
        QString name, input, output;
    };
    struct BindingOperation
    {
        QString name, soapAction;
    };

    QString targetNamespace;
    QList<PortOperation> portOperations;       // document order
    QList<BindingOperation> bindingOperations; // document order

    void clear() { *this = ServiceCatalogue(); }
    bool isEmpty() const { return portOperations.isEmpty() && bindingOperations.isEmpty(); }

    // Fills the catalogue from the description text. Returns false when the text is not
    // well-formed XML or nests far deeper than any description (the catalogue stays empty). Single missing elements or attributes are
    // reported in errors ("<number> - <text>") and parsing goes on.
    bool parseWsdl(const QString &text, QStringList *errors = nullptr);

    // True when the catalogue has a target namespace and, for each named operation, both
    // messages and a soapAction; with no names, when it lists any operation at all.
    bool provides(const QStringList &operations) const;

    // The first port-type and the first binding operation of that name (exact case). Entries
    // that are not found stay empty.
    OperationInfo lookupOperation(const QString &operation) const;
};

} // namespace korvel
