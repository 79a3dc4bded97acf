#pragma once
// The printed listings of the memory image: the channels of a bank (two pages), the talk-group
// ID lists of a bank (one page) and the ten search ranges (one page). A listing is built first
// as pages of rows whose cells stand at print columns (in average character widths of the
// print font, column 1 at the origin, like tab stops); renderListing() then lays the pages out
// on any paged device (a printer, a PDF writer) with QPainter. Building changes nothing in the
// image.

#include "core/memoryimage.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace korvel {

// The choices of the print dialog's list, in its order.
enum class PrintChoice { AllTrunkIds, TrunkIdsActiveBank, AllMemoryBanks, ActiveBank, SearchData };
const QStringList &printChoiceTexts();

struct PrintCell
{
    int column = 1; // 1 = at the origin
    QString text;
    bool operator==(const PrintCell &) const = default;
};

struct PrintRow
{
    enum Kind {
        Text,    // one line of cells (an empty line when it has none)
        Rule,    // 100 twips down, then a horizontal rule; the rows go on below it
        Footer,  // one line of cells placed 3000 twips above the page height
    };
    Kind kind = Text;
    QList<PrintCell> cells;
};

struct PrintPage
{
    int originXTwips = 1000; // from the printable area's top-left corner
    int originYTwips = 500;
    int ruleInsetTwips = 2000; // the rule ends this far short of the page width
    QList<PrintRow> rows;
    QString routine; // names the listing in a failure message
};

struct ListingSource
{
    const MemoryImage &image;
    QString documentName;
    QString date;        // the current date in the system's short format
    int currentBank = 0; // the main window's bank, 0..10
};

// The pages of a choice; "Trunk ID's from active bank" on the dummy bank has none.
QList<PrintPage> buildListing(PrintChoice choice, const ListingSource &source);
// The single listings (page numbers count within the choice).
QList<PrintPage> channelListing(const ListingSource &source, int bank, int firstPage, int pageCount);
PrintPage idListing(const ListingSource &source, int bank);
PrintPage searchListing(const ListingSource &source);

// The texts the listings print for the codes of the image.
QString printDelayText(const QString &code);
QString printStepText(const QString &code);
QString printPlDplText(const QString &code);
QString printSearchModeText(const QString &code);
QString printSearchStepText(const QString &code);

struct PrintFont
{
    QString family = QStringLiteral("Arial");
    double pointSize = 8.25;
};

// Where a cell's text lands on the device, for the renderer and its tests.
struct PlacedText
{
    double x = 0; // device units, left edge of the text
    double y = 0; // device units, top of the line
    QString text;
};
struct PageGeometry
{
    double unitsPerTwip = 1;  // device units per twip
    double charWidth = 1;     // average character width of the font, device units
    double lineHeight = 1;    // device units
    double pageWidth = 0;     // printable area, device units
    double pageHeight = 0;
};
struct PageLayout
{
    QList<PlacedText> texts;
    QList<double> ruleYs; // device units; every rule runs from the origin's x to ruleEndX
    double ruleStartX = 0;
    double ruleEndX = 0;
};
PageLayout layoutPage(const PrintPage &page, const PageGeometry &g);

// Paints the pages on the device, a new page between them. On a failure returns false and sets
// *error to the message the program shows; the pages before it are printed.
bool renderListing(QPagedPaintDevice *device, const QList<PrintPage> &pages, const PrintFont &font,
                   QString *error);
// Writes the pages to a PDF file (A4, the margins of a usual printer's printable area). The file
// only replaces an existing one when it is complete. On a failure returns false and sets *error.
bool writeListingPdf(const QString &path, const QString &title, const QList<PrintPage> &pages,
                     const PrintFont &font, QString *error);
// The failure message: routine, " Err = " number, " Error: " text on three lines.
QString printFailureMessage(const QString &routine, int number, const QString &text);

} // namespace korvel
