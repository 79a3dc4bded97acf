#pragma once
// Settings of the import browser and the FCC lookup.
//
// The browser keeps its values in the per-user store "Software\Vandrel\Netfeld\settings"
// (<userConfig>/Vandrel-Netfeld.ini, section [settings]) with the registry convention: each
// value is its text followed by "x". The password is never stored there (see
// passwordstore.h); a "pass" value left by an older version is removed on save.
// The FCC lookup keeps fccstate and fcchost in the program's own registry store.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace korvel {

struct AppPaths;

QString browserStoreFile(const AppPaths &paths); // <userConfig>/Vandrel-Netfeld.ini

struct BrowserSettings
{
    QString user;
    bool rememberPassword = true;
    int country = 1;               // 1..200; anything else reads as 1
    bool useTagFilters = false;    // useroptc1 Check2
    bool removeSpaces = true;      // useroptc2 Check3
    bool keepShortTags = true;     // useroptc3 Check6
    bool useDisplayTags = true;    // useroptc4 Check5
    bool upperCase = false;        // useroptc5 Check7
    bool edacsToAfs = true;        // useroptc6 Check9
    bool primaryControl = true;    // ccpri
    bool alternateControl = true;  // ccalt
    bool allControl = false;       // ccall
    bool pro96 = false;            // sppro96
    bool renameScanlists = false;  // renslc
    bool debug = false;            // debug
    int windowLeft = 100, windowTop = 100, windowHeight = 8000, windowWidth = 11595; // twips

    // The service: endpoint base (https unless the user sets otherwise), application key
    // and the network time-out.
    QString endpoint = defaultEndpoint();
    QString appKey = defaultAppKey();
    int timeoutSeconds = 30;

    static QString defaultEndpoint() { return QStringLiteral("https://api.radioreference.com/soap2/"); }
    static QString defaultAppKey() { return QStringLiteral("58204769"); }
    // The database web site (login messages, the "View" pages).
    static QString siteDomain() { return QStringLiteral("radioreference.com"); }
    static QString siteBase() { return QStringLiteral("https://www.radioreference.com/"); }

    static BrowserSettings load(const AppPaths &paths);
    void save(const AppPaths &paths) const;
};

// True for a service address that would carry the password unencrypted across a network:
// plain http to any host but this machine's own (loopback).
bool sendsPasswordInTheClear(const QString &endpoint);
// The question asked before such a Connect (Yes/No, title "Warning").
QString plainHttpQuestion(const QString &endpoint);

// FCC lookup.
QString defaultFccHost();                       // "https://gullfoss2.fcc.gov"
QString readFccHost(const AppPaths &paths);
int readFccState(const AppPaths &paths);        // list position, default 1
void writeFccSettings(const AppPaths &paths, int statePosition, const QString &host);
const QStringList &fccStates();
// The licence search address; state and frequency are URL-encoded query values.
QUrl fccLookupUrl(const QString &host, const QString &state, const QString &frequency);

} // namespace korvel
