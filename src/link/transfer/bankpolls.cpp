/*
 * Polls the scanner for the ten banks' names or trunk types. run sends the opening requests and
 * waits for a first byte. It then reads and re-requests once per communication delay into one
 * buffer, until both the bank-A and bank-J markers are in it. readBankNames and readTrunkTypes
 * parse that buffer into data.scanner.
 */
#include "bankpolls.h"

namespace korvel {

BankPolls::BankPolls(TransferLink &link) : m_link(link)
{
}

BankPolls::Result BankPolls::run(const Poll &poll, QByteArray &buffer)
{
    LineTransport &t = m_link.transport();
    JobUi &ui = m_link.ui();
    t.open();
    t.flushInput();
    // Names send two opening requests (banks A and B) and trunk types send one. Each is followed
    // by the whole-second pause.
    for (int b = 0; b < poll.firstRequests; ++b) {
        t.send(poll.query(b));
        if (!t.waitSeconds(t.wholeSecondPause()))
            return Result::Abandoned;
    }
    if (t.awaitFirstByte(3000) != LineTransport::Reply::Ok) {
        ui.status(QString());
        return Result::Abandoned;
    }
    ui.diagnostic(poll.replyState);
    // Round n sends query(n-1), so rounds 1..11 ask again from A through K. The buffer is read
    // twelve times; at counter 12 the result is Exhausted before the markers are looked at.
    for (int counter = 1;; ++counter) {
        if (!t.waitDelay())
            return Result::Abandoned;
        buffer += t.readInput();
        ui.status(poll.progress.arg(counter));
        if (counter > 11)
            return Result::Exhausted;
        if (buffer.contains(poll.firstMarker) && buffer.contains(poll.lastMarker))
            return Result::Complete;
        t.send(poll.query(counter - 1));
    }
}

bool BankPolls::readBankNames()
{
    const Poll poll{cmd::bankNameQuery, 2, QStringLiteral("33"), "TA B A ", "TA B J ",
                    QStringLiteral("Read Bank Names/ %1")};
    JobUi &ui = m_link.ui();
    ScannerInfo &scanner = m_link.data().scanner;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ui.status(QStringLiteral("Reading bank names"));
        QByteArray buffer;
        const Result result = run(poll, buffer);
        // Abandoned returns at once, with no retry and no failure status. Only Exhausted gets the
        // second attempt, with a fresh buffer.
        if (result == Result::Abandoned)
            return false;
        if (result == Result::Complete) {
            ui.status(QStringLiteral("Names Read Ok"));
            scanner.namesReadOk = true;
            for (int b = 0; b < 10; ++b)
                if (auto name = cmd::parseBankName(buffer, b))
                    scanner.names[b] = *name;
            return true;
        }
    }
    scanner.namesReadOk = false;
    m_link.transport().flushInput();
    ui.status(QStringLiteral("Reading banknames failed."));
    return false;
}

bool BankPolls::readTrunkTypes(bool intoImage)
{
    const Poll poll{cmd::trunkTypeQuery, 1, QStringLiteral("34"), "TB A ", "TB J ",
                    QStringLiteral("Read trunktype/%1")};
    JobUi &ui = m_link.ui();
    TransferData &data = m_link.data();
    ui.status(QStringLiteral("Reading trunk type"));
    QByteArray buffer;
    const Result result = run(poll, buffer);
    if (result == Result::Abandoned)
        return false;
    if (result == Result::Exhausted) {
        m_link.transport().flushInput();
        ui.status(QStringLiteral("Reading trunktype failed."));
        return false;
    }
    ui.status(QStringLiteral("Trunk type read Ok"));
    for (int b = 0; b < 10; ++b) {
        if (auto type = cmd::parseTrunkType(buffer, b))
            data.scanner.trunkType[b] = *type;
        // The copy takes data.scanner's value, so a bank that was not parsed this time copies the
        // value it already held.
        if (intoImage)
            data.image.trunkType[b] = data.scanner.trunkType[b];
    }
    return true;
}

} // namespace korvel
