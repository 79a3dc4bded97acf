/*
 * Builds the printed listings as pages of rows whose cells sit at print columns, then places and
 * paints them. buildListing picks the builders: channelListing with its two channel pages,
 * idListing and searchListing. They read the ListingSource's image and turn its codes into print
 * texts through lookup tables. layoutPage converts rows into device positions from a PageGeometry
 * alone, so building and laying out need no device. renderListing measures the font on the device
 * to fill that geometry and paints each page, and writeListingPdf runs it on a PDF writer backed
 * by a save file.
 */
#include "listings.h"

#include "core/values.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace korvel {

namespace {

// With the device's logical DPI this gives device units per twip in renderListing.
constexpr int TwipsPerInch = 1440;
constexpr int RuleDropTwips = 100;
constexpr int FooterRiseTwips = 3000;
const QString ProgramName = QStringLiteral("Korvel");

// No cells gives an empty line, which layoutPage still advances by one line height.
PrintRow textRow(QList<PrintCell> cells = {})
{
    PrintRow r;
    r.cells = std::move(cells);
    return r;
}

PrintRow ruleRow()
{
    PrintRow r;
    r.kind = PrintRow::Rule;
    return r;
}

QString firstTitle(const QString &date)
{
    return QStringLiteral("Korvel for Uniden  - ") + date;
}

QString secondTitle(const QString &date)
{
    return QStringLiteral("Korvel for Uniden BC250/296/785/796 - ") + date;
}

void addBankHeading(QList<PrintRow> &rows, const ListingSource &s, int bank)
{
    // Banks print 1-based, so bank 0 shows as "Bank: 1". DummyBank has no number, yet its tag and
    // the file name follow as for any bank.
    rows << textRow({{1, bank == DummyBank ? QStringLiteral("Bank: Dummy")
                                           : QStringLiteral("Bank: %1").arg(bank + 1)}})
         << textRow({{1, QStringLiteral("Bankname: ") + s.image.bankTags[bank]}})
         << textRow({{1, QStringLiteral("Filename: ") + s.documentName}}) << textRow();
}

// A 0/1 field as "Off"/"On"; other texts as they are.
QString flagText(const QString &code)
{
    return onOffText(code.trimmed());
}

// Maps a numeric code to texts[n - first]. A non-number or an out-of-range number comes back
// exactly as given, untrimmed. With first 0 and eight texts, "3" gives texts[3] and " 9" gives "
// 9".
QString lookup(const QString &code, const QStringList &texts, int first = 0)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok || n < first || n - first >= texts.size())
        return code;
    return texts[n - first];
}

// One of a bank's two channel pages: half 0 holds channels 1 to 50 under the first title, half 1
// channels 51 to 100 under the second.
PrintPage channelPage(const ListingSource &s, int bank, int half, int pageNumber, int pageCount)
{
    PrintPage page;
    // Names this page in the failure message if starting it on the device fails.
    page.routine = QStringLiteral("Problem in printerroutine bank: %1").arg(bank);
    QList<PrintRow> &rows = page.rows;
    rows << textRow({{1, half == 0 ? firstTitle(s.date) : secondTitle(s.date)}}) << textRow();
    addBankHeading(rows, s, bank);
    rows << textRow({{7, QStringLiteral("Frequency")},
                     {21, QStringLiteral("Tag")},
                     {52, QStringLiteral("Trunk")},
                     {60, QStringLiteral("Delay")},
                     {70, QStringLiteral("Record")},
                     {79, QStringLiteral("Beep")},
                     {88, QStringLiteral("PL/DPL")},
                     {97, QStringLiteral("L.out")},
                     {105, QStringLiteral("ATT")},
                     {111, QStringLiteral("Mode")},
                     {118, QStringLiteral("Step")}})
         << ruleRow();
    // Half 1 gives first 51, so the loop covers channels 51 to 100.
    const int first = half * 50 + 1;
    for (int c = first; c < first + 50; ++c) {
        QList<PrintCell> cells{{1, QString::number(absoluteChannel(bank, c)) + QStringLiteral(": ")}};
        const MemoryImage &im = s.image;
        // A frequency parsing to zero or less marks an empty channel. Only "Empty" is printed, one
        // column right of where a frequency starts.
        if (parseNumber(im.at(bank, c, Frequency)) <= 0) {
            cells << PrintCell{8, QStringLiteral("Empty")};
        } else {
            cells << PrintCell{7, im.at(bank, c, Frequency)} << PrintCell{21, im.at(bank, c, Tag)}
                  << PrintCell{52, flagText(im.at(bank, c, Trunk))}
                  << PrintCell{60, printDelayText(im.at(bank, c, DelayTime))}
                  << PrintCell{70, flagText(im.at(bank, c, Record))}
                  << PrintCell{79, flagText(im.at(bank, c, Beep))}
                  << PrintCell{88, printPlDplText(im.at(bank, c, PlDpl))}
                  << PrintCell{97, flagText(im.at(bank, c, Lockout))}
                  << PrintCell{105, flagText(im.at(bank, c, Attenuator))}
                  << PrintCell{111, lookup(im.at(bank, c, Mode), modeTexts())}
                  << PrintCell{118, printStepText(im.at(bank, c, Step))};
        }
        rows << textRow(cells);
        // A blank line after every tenth channel groups the rows by ten. Channel 100 gets none,
        // because both pages end with the two blank lines below.
        if (c % 10 == 0 && c != 100)
            rows << textRow();
    }
    rows << textRow() << textRow();
    PrintRow footer;
    footer.kind = PrintRow::Footer;
    // Page numbers count within the choice, e.g. "Korvel   ---   Page 3 / 22".
    footer.cells = {{1, ProgramName + QStringLiteral("   ---   Page ") + QString::number(pageNumber) +
                            QStringLiteral(" / ") + QString::number(pageCount)}};
    rows << footer;
    return page;
}

} // namespace

const QStringList &printChoiceTexts()
{
    // The order must match PrintChoice, because the dialog turns the list row straight into the
    // enum.
    static const QStringList texts{QStringLiteral("All trunk ID's / Tag's"),
                                   QStringLiteral("Trunk ID's from active bank"),
                                   QStringLiteral("All Memory Banks"), QStringLiteral("Active Bank"),
                                   QStringLiteral("Search / Edge Data")};
    return texts;
}

QString printDelayText(const QString &code)
{
    static const QStringList texts{QStringLiteral("None"), QStringLiteral("1"),   QStringLiteral("2"),
                                   QStringLiteral("4"),    QStringLiteral("Inf."), QStringLiteral("-2"),
                                   QStringLiteral("-5"),   QStringLiteral("-10")};
    // Codes 0 to 7 index this table, so "4" prints "Inf."; other codes print as given.
    return lookup(code, texts);
}

QString printStepText(const QString &code)
{
    static const QStringList texts{QStringLiteral("5.0"),  QStringLiteral("7.5"),  QStringLiteral("10.0"),
                                   QStringLiteral("12.5"), QStringLiteral("25.0"), QStringLiteral("50.0"),
                                   QStringLiteral("100"),  QStringLiteral("Auto"), QStringLiteral("6.25"),
                                   QStringLiteral("20.0")};
    // Codes 0 to 9 index this table, so "7" prints "Auto"; other codes print as given.
    return lookup(code, texts);
}

QString printPlDplText(const QString &code)
{
    const QString c = normalisePlDplCode(code.trimmed());
    bool ok = false;
    const int n = c.toInt(&ok);
    // The normalised code must be an integer in 0 to 142 or 150 to 291; anything else, including
    // text that is not a number, prints "--".
    if (!ok || n < 0 || (n > 142 && n < 150) || n > 291)
        return QStringLiteral("--");
    return plDplText(c);
}

QString printSearchModeText(const QString &code)
{
    return searchModeText(code.trimmed());
}

QString printSearchStepText(const QString &code)
{
    // The listing shows "--" where the editor shows "-" for no step.
    const QString c = code.trimmed();
    return c.isEmpty() || c == QLatin1String("0") ? QStringLiteral("--") : searchStepText(c);
}

QList<PrintPage> channelListing(const ListingSource &source, int bank, int firstPage, int pageCount)
{
    // Two pages, numbered firstPage and firstPage + 1 out of pageCount.
    return {channelPage(source, bank, 0, firstPage, pageCount),
            channelPage(source, bank, 1, firstPage + 1, pageCount)};
}

PrintPage idListing(const ListingSource &s, int bank)
{
    PrintPage page;
    // The rule stops 1500 twips short of the page width instead of the default 2000, so it runs
    // longer here.
    page.ruleInsetTwips = 1500;
    page.routine = QStringLiteral("Problem in printerroutine trunk: %1").arg(bank);
    QList<PrintRow> &rows = page.rows;
    rows << textRow({{1, secondTitle(s.date)}}) << textRow();
    addBankHeading(rows, s, bank);
    rows << textRow({{8, QStringLiteral("ID")},
                     {22, QStringLiteral("Tag")},
                     {68, QStringLiteral("ID")},
                     {82, QStringLiteral("Tag")}})
         << ruleRow();
    // Entry of list L (1..10) at position p (1..10); position 10 is the entry with digit 0.
    auto entry = [](int list, int position) { return (list - 1) * 10 + (position == 10 ? 0 : position); };
    const auto &ids = s.image.idEntries[bank];
    // Five groups, each with list k on the left and list k + 5 on the right. With k 2 and p 10,
    // entry() gives index 10 on the left and index 60 on the right.
    for (int k = 1; k <= 5; ++k) {
        // Tags are zero-based, so indexes k - 1 and k + 4 are the tags of lists k and k + 5.
        rows << textRow({{1, s.image.idListTags[bank][k - 1]}, {60, s.image.idListTags[bank][k + 4]}});
        for (int p = 1; p <= 10; ++p) {
            const auto &left = ids[entry(k, p)];
            const auto &right = ids[entry(k + 5, p)];
            rows << textRow({{1, QStringLiteral("%1-%2: ").arg(k).arg(p)},
                             {8, left[0]},
                             {22, left[1]},
                             {60, QStringLiteral("%1-%2: ").arg(k + 5).arg(p)},
                             {68, right[0]},
                             {82, right[1]}});
        }
        rows << textRow();
    }
    // The program name is a plain text row, not a footer, so it follows the last list rather than
    // sitting at the page bottom.
    rows << textRow() << textRow() << textRow({{1, ProgramName}});
    return page;
}

PrintPage searchListing(const ListingSource &s)
{
    PrintPage page;
    // Starts 800 twips in, left of the default 1000-twip origin.
    page.originXTwips = 800;
    page.routine = QStringLiteral("Problem in search printerroutine");
    QList<PrintRow> &rows = page.rows;
    rows << textRow({{1, secondTitle(s.date)}}) << textRow()
         << textRow({{1, QStringLiteral("Search / Edge data.")}})
         << textRow({{1, QStringLiteral("Filename: ") + s.documentName}}) << textRow()
         << textRow({{6, QStringLiteral("Start")},
                     {22, QStringLiteral("End")},
                     {38, QStringLiteral("Mode")},
                     {48, QStringLiteral("Step")},
                     {60, QStringLiteral("Comments")}})
         << ruleRow();
    for (int n = 1; n <= 10; ++n) {
        const auto &d = s.image.searchData[n - 1];
        const QString label = QString::number(n) + QStringLiteral(": ");
        // A range whose start parses to zero or less prints as Empty, without its other fields.
        if (parseNumber(d[0]) <= 0)
            rows << textRow({{1, label}, {8, QStringLiteral("Empty")}});
        else
            rows << textRow({{1, label},
                             {6, d[0]},
                             {22, d[1]},
                             {38, printSearchModeText(d[2])},
                             {48, printSearchStepText(d[3])},
                             {60, d[4]}});
    }
    PrintRow footer;
    footer.kind = PrintRow::Footer;
    footer.cells = {{1, ProgramName}};
    rows << footer;
    return page;
}

QList<PrintPage> buildListing(PrintChoice choice, const ListingSource &source)
{
    QList<PrintPage> pages;
    switch (choice) {
    case PrintChoice::AllTrunkIds:
        // One page per bank below ScannerBanks; the dummy bank is left out.
        for (int b = 0; b < ScannerBanks; ++b)
            pages << idListing(source, b);
        break;
    case PrintChoice::TrunkIdsActiveBank:
        // The dummy bank has no ID lists.
        if (source.currentBank >= 0 && source.currentBank < ScannerBanks)
            pages << idListing(source, source.currentBank);
        break;
    case PrintChoice::AllMemoryBanks:
        // Every bank up to and including DummyBank, two pages each, numbered 2b+1 and 2b+2 out of
        // 22.
        for (int b = 0; b <= DummyBank; ++b)
            pages << channelListing(source, b, 2 * b + 1, 22);
        break;
    case PrintChoice::ActiveBank:
        // A bank outside 0 to DummyBank gives no pages.
        if (source.currentBank >= 0 && source.currentBank <= DummyBank)
            pages << channelListing(source, source.currentBank, 1, 2);
        break;
    case PrintChoice::SearchData:
        pages << searchListing(source);
        break;
    }
    return pages;
}

PageLayout layoutPage(const PrintPage &page, const PageGeometry &g)
{
    PageLayout out;
    const double ox = page.originXTwips * g.unitsPerTwip;
    const double oy = page.originYTwips * g.unitsPerTwip;
    out.ruleStartX = ox;
    // The rule runs from the origin's x to the page width minus the inset, all in device units.
    out.ruleEndX = ox + g.pageWidth - page.ruleInsetTwips * g.unitsPerTwip;
    double y = oy;
    auto place = [&](const PrintRow &row, double top) {
        for (const PrintCell &c : row.cells)
            if (!c.text.isEmpty())
                out.texts << PlacedText{ox + (c.column - 1) * g.charWidth, top, c.text};
    };
    for (const PrintRow &row : page.rows) {
        switch (row.kind) {
        case PrintRow::Text:
            place(row, y);
            // Text rows move down one line even when they have no cells.
            y += g.lineHeight;
            break;
        case PrintRow::Rule:
            // y moves down 100 twips and the rule is drawn there. The next text row starts at the
            // rule's own y, not one line below it.
            y += RuleDropTwips * g.unitsPerTwip;
            out.ruleYs << y;
            break;
        case PrintRow::Footer:
            // Measured from the origin's y, and y is not advanced, so rows after a footer continue
            // where they were.
            place(row, oy + g.pageHeight - FooterRiseTwips * g.unitsPerTwip);
            break;
        }
    }
    return out;
}

QString printFailureMessage(const QString &routine, int number, const QString &text)
{
    // For example "R", 482 and "T" give "R", " Err = 482" and " Error: T" on three lines.
    return routine + QStringLiteral("\n Err = ") + QString::number(number) + QStringLiteral("\n Error: ") + text;
}

bool renderListing(QPagedPaintDevice *device, const QList<PrintPage> &pages, const PrintFont &font,
                   QString *error)
{
    // 482 is the classic "printer error" number the messages have always carried.
    constexpr int PrinterError = 482;
    QPainter painter;
    // *error is written without a null check, so every caller must pass a valid pointer.
    if (!painter.begin(device)) {
        *error = printFailureMessage(QStringLiteral("Problem in printerroutine #1"), PrinterError,
                                     QStringLiteral("The printer could not be started."));
        return false;
    }
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    painter.setFont(f);
    // Metrics taken for the device come out in device units, the same units as unitsPerTwip and
    // the viewport.
    const QFontMetricsF metrics(f, device);
    PageGeometry g;
    // The vertical DPI converts twips on both axes.
    g.unitsPerTwip = double(device->logicalDpiY()) / TwipsPerInch;
    // The average character width in the classic sense: the mean advance of the lowercase
    // letters. Fonts whose tables average every glyph (Liberation Sans, DejaVu) would push the
    // last columns of the channel listing off an A4 or Letter page.
    g.charWidth = metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyz")) / 26.0;
    g.lineHeight = metrics.height();
    // The viewport after begin() is the printable area the page sizes come from.
    const QRect area = painter.viewport();
    g.pageWidth = area.width();
    g.pageHeight = area.height();

    for (int i = 0; i < pages.size(); ++i) {
        // newPage() is called before every page but the first.
        if (i > 0 && !device->newPage()) {
            *error = printFailureMessage(pages[i].routine, PrinterError,
                                         QStringLiteral("A new page could not be started."));
            painter.end();
            return false;
        }
        const PageLayout layout = layoutPage(pages[i], g);
        for (const PlacedText &t : layout.texts)
            painter.drawText(QPointF(t.x, t.y + metrics.ascent()), t.text);
        for (double y : layout.ruleYs)
            painter.drawLine(QPointF(layout.ruleStartX, y), QPointF(layout.ruleEndX, y));
    }
    // Ending the painter also ends the job on the device, and that can fail too.
    if (!painter.end()) {
        *error = printFailureMessage(QStringLiteral("Problem in printerroutine #1"), PrinterError,
                                     QStringLiteral("The print job could not be ended."));
        return false;
    }
    return true;
}

} // namespace korvel

namespace korvel {

bool writeListingPdf(const QString &path, const QString &title, const QList<PrintPage> &pages,
                     const PrintFont &font, QString *error)
{
    // QSaveFile writes to a temporary file and replaces path only on commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("The file %1 could not be saved. Reason: %2").arg(path, file.errorString());
        return false;
    }
    {
        // The writer lives only in this block, so it is gone before the file is committed.
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Korvel"));
        // At 1200 dpi unitsPerTwip becomes 1200/1440, about 0.833, so the default 1000-twip origin
        // lies about 833 units in.
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
        if (!renderListing(&pdf, pages, font, error)) {
            // Discards the temporary file, so an existing file at path is left untouched.
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        *error = QStringLiteral("The file %1 could not be saved. Reason: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace korvel
