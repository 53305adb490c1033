/*
 * Records a laid-out document as lines of text and later replays them onto the printer or into a
 * PDF file. Each item becomes a record of twelve fields, each ended by character 127. An item of
 * kind SameLine joins the last recorded line; any other kind starts a new line. BeginPrint resets
 * the shared engine state and derives the page-unit scales from the printer's A4 printable size.
 * PrintRecordedPages raises the printing flag, passes every line through ReplayLine, which adds
 * the margins and scales across, and then ends the document; while the flag is up, PrintItem draws
 * at once instead of recording.
 */
#include "printing/StdPrintProc.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>
#include <algorithm>

#include "base/Clock.h"
#include "forms/Controls.h"
#include "forms/MBIBFormModal.h"
#include "forms/Seams.h"

namespace mv {

namespace {

// Ends every field, the last of a record included, so a line of n records splits into 12n+1 parts
// with an empty last part.
constexpr QChar kFieldEnd(127);
constexpr int kFields = 12;
constexpr double kA4Units = 660;  // 640 units of the page and a right margin of 20
// The A4 height in rows behind scaleY: a printable height of 4800 pixels gives 10 pixels per row.
constexpr double kA4Rows = 480;

struct Column {
    double left = 0, width = 0;
};

// printingNow decides whether PrintItem records or draws. recordedLines starts with one empty line
// so that a first SameLine item has a line to join.
struct PrintEngine {
    bool printingNow = false;
    int pageNumber = 1;
    QStringList recordedLines{QString()};
    std::vector<Column> columns;
    double leftOffset = 0, topOffset = 0, bottomOffset = 0;
    int columnRules = 0;
    double scaleX = 1, scaleY = 1;
    double pageHeight = 0;
    QString pdfFolder;  // where the user last saved a PDF
};

PrintEngine& Engine() { return Module<PrintEngine>(); }

// Twelve significant digits let positions such as 12.5 pass through the recorded text and back
// without padding.
QString Number(double v) { return QString::number(v, 'g', 12); }

// The printer's font for an item: sizes of 6 and below print as 6, and
// each style attribute is set or cleared by its own digit.
QFont PrinterFont(const QString& name, double size, const QString& style) {
    QFont font(name);
    font.setPointSizeF(std::max(6.0, size));
    ApplyFontStyle(font, style);
    return font;
}

// The caller's 0, 1 and 2 become the recorded flags; any other value records as left.
int RecordedAlignment(int alignment) {
    if (alignment == 1) return PrintRight;
    if (alignment == 2) return PrintCentred;
    return PrintLeft;
}

// Prints one record at its place moved by the margins (replay).
void PrintRecordAt(const PrintRecord& r, double x, double y) {
    Printer& printer = ThePrinter();
    printer.SetFont(PrinterFont(r.FontName, r.FontSize, r.FontStyle));
    const double sx = Engine().scaleX;
    // The printer's text width is in pixels, so dividing by scaleX brings it back to page units.
    // Right: X 100, Width 60, text 300 px at scale 5 (60 units) gives 100+60-60-10 = 90. Centred,
    // a 20-unit text gives 100+30-10 = 120.
    if (r.Alignment == PrintRight) x = x + r.Width - printer.TextWidth(r.Text) / sx - 10;
    else if (r.Alignment == PrintCentred) x = x + r.Width / 2 - printer.TextWidth(r.Text) / sx / 2;
    // Text never starts left of unit 1. Only x is scaled, because y is already in printer pixels.
    x = std::max(1.0, x);
    printer.DrawText(x * sx, y, r.Text, r.ForeColor);
}

void ReplayLine(const QString& line) {
    PrintEngine& s = Engine();
    Printer& printer = ThePrinter();
    const std::vector<PrintRecord> records = DecodePrintLine(line);
    if (records.empty()) return;
    // The first record's kind decides how the whole line is replayed.
    const int kind = records.front().LineKind;
    if (kind == PageBreakLine) {
        PrintRecordAt(records.front(), records.front().X + s.leftOffset, records.front().Y + s.topOffset);
        // The "Continued" text is drawn on the old page before the new one starts.
        printer.NewPage();
    } else if (kind == RuleLine) {
        const double y = records.front().Y + s.topOffset;
        // The record's X and Width are not used: the rule runs from the left margin to the page
        // width of 640, both scaled.
        printer.DrawLine(s.leftOffset * s.scaleX, y, PrintPageWidth() * s.scaleX, y, kBlack);
    } else {
        for (size_t i = 0; i < records.size(); ++i) {
            const PrintRecord& r = records[i];
            const double y = r.Y + s.topOffset;
            // The font is set first so that TextHeight measures this item's font. The stroke
            // stands 2 units left of the item and is 2 pixels shorter than a blank.
            if (s.columnRules == 1 && i > 0) {
                printer.SetFont(PrinterFont(r.FontName, r.FontSize, r.FontStyle));
                const double x = (r.X + s.leftOffset - 2) * s.scaleX;
                printer.DrawLine(x, y, x, y + printer.TextHeight(QStringLiteral(" ")) - 2, kBlack);
            }
            PrintRecordAt(r, r.X + s.leftOffset, y);
        }
    }
}

}  // namespace

QString EncodePrintRecord(const PrintRecord& r) {
    const QStringList fields{Number(r.X),          Number(r.Y),          Number(r.Width),
                             Number(r.Height),     r.Text,               QString::number(r.ForeColor),
                             QString::number(r.BackColor), r.FontName,   Number(r.FontSize),
                             QString::number(r.Alignment), r.FontStyle,  QString::number(r.LineKind)};
    QString out;
    for (const QString& f : fields) out += f + kFieldEnd;
    return out;
}

std::vector<PrintRecord> DecodePrintLine(const QString& line) {
    const QStringList f = line.split(kFieldEnd);
    std::vector<PrintRecord> out;
    // The text after the last separator is empty: complete records only.
    for (qsizetype i = 0; i + kFields < f.size(); i += kFields) {
        PrintRecord r;
        r.X = f[i].toDouble();
        r.Y = f[i + 1].toDouble();
        r.Width = f[i + 2].toDouble();
        r.Height = f[i + 3].toDouble();
        r.Text = f[i + 4];
        // Colours are read as long long, matching how QString::number wrote them.
        r.ForeColor = static_cast<Colour>(f[i + 5].toLongLong());
        r.BackColor = static_cast<Colour>(f[i + 6].toLongLong());
        r.FontName = f[i + 7];
        r.FontSize = f[i + 8].toDouble();
        r.Alignment = f[i + 9].toInt();
        r.FontStyle = f[i + 10];
        r.LineKind = f[i + 11].toInt();
        out.push_back(std::move(r));
    }
    return out;
}

int PrintLineKindOf(const QString& line) {
    // The twelfth field of the first record, without decoding the rest.
    qsizetype from = 0;
    // Steps past eleven separators to the start of the twelfth field. Any missing separator, an
    // empty line included, gives NewLine.
    for (int i = 0; i < kFields - 1; ++i) {
        from = line.indexOf(kFieldEnd, from);
        if (from < 0) return NewLine;
        ++from;
    }
    const qsizetype end = line.indexOf(kFieldEnd, from);
    // A kind that does not parse as a number reads as 0, which is NewLine.
    return end < 0 ? NewLine : QStringView(line).mid(from, end - from).toInt();
}

void BeginPrint() {
    PrintEngine& s = Engine();
    Printer& printer = ThePrinter();
    // A replay still open is ended before the state is reset.
    if (s.printingNow) {
        printer.EndDoc();
        s.printingNow = false;
    }
    // The scales come from an A4 page, whatever paper the printer holds.
    const QSizeF a4 = printer.A4PrintableSize();
    // A zero printable size leaves the scale at 1. Example: 6600 pixels across gives scaleX 10.
    s.scaleX = a4.width() > 0 ? a4.width() / kA4Units : 1;
    s.scaleY = a4.height() > 0 ? a4.height() / kA4Rows : 1;
    // The page height comes from the paper in the printer, not from A4.
    s.pageHeight = printer.PageSize().height();
    s.pageNumber = 1;
    s.recordedLines = QStringList{QString()};
    s.columns.clear();
}

void SetPrintColumn(int column, double left, double width) {
    std::vector<Column>& columns = Engine().columns;
    // The column number is otherwise ignored: after column 1, columns are stored in call order, so
    // they must be set as 1, 2, 3.
    if (column == 1) columns.clear();
    columns.push_back({left, width});
}

double PrintColumnLeft(int column) {
    const std::vector<Column>& columns = Engine().columns;
    // A column outside 1..count gives 0.
    return column >= 1 && column <= static_cast<int>(columns.size()) ? columns[column - 1].left : 0;
}

double PrintColumnWidth(int column) {
    const std::vector<Column>& columns = Engine().columns;
    return column >= 1 && column <= static_cast<int>(columns.size()) ? columns[column - 1].width : 0;
}

void SetPrintMargins(double left, double top, double bottom) {
    PrintEngine& s = Engine();
    s.leftOffset = left;
    s.topOffset = top;
    s.bottomOffset = bottom;
}

void SetColumnRules(int on) { Engine().columnRules = on; }

void PrintItem(const PrintItemSpec& item) {
    PrintEngine& s = Engine();
    // The printer's font follows every item, so PrintTextHeight measures the last one's.
    ThePrinter().SetFont(PrinterFont(item.FontName, item.FontSize, item.FontStyle));
    // The record keeps X of at least 1, a font size of at least 6, and the converted alignment
    // flag.
    PrintRecord r{.X = std::max(1.0, item.X), .Y = item.Y, .Width = item.Width, .Height = item.Height,
                  .Text = item.Text, .ForeColor = item.ForeColor, .BackColor = item.BackColor,
                  .FontName = item.FontName, .FontSize = std::max(6.0, item.FontSize),
                  .Alignment = RecordedAlignment(item.Alignment), .FontStyle = item.FontStyle,
                  .LineKind = item.LineKind};
    // During a replay the item is drawn at its own X and Y and nothing is recorded.
    if (s.printingNow) {
        PrintRecordAt(r, item.X, item.Y);
        return;
    }
    const QString record = EncodePrintRecord(r);
    // Right after BeginPrint, a SameLine item joins the initial empty line.
    if (item.LineKind == SameLine) s.recordedLines.back() += record;
    else s.recordedLines.append(record);
}

void PrintItemOnNewLine(PrintItemSpec item) {
    item.LineKind = NewLine;
    PrintItem(item);
}

void PrintRuleLine(double y) { PrintItem({.X = 0, .Y = y, .Width = PrintPageWidth(), .LineKind = RuleLine}); }

void PrintPageBreak(double& y) {
    PrintRuleLine(y);
    // Moving y by 10 before the text leaves the caller's y 10 pixels below the rule.
    y += 10;
    PrintItem({.X = 10, .Y = y, .Width = 630, .Height = 14, .Text = QStringLiteral("Continued On Next Page.."),
               .FontName = QStringLiteral("ARIAL"), .FontSize = 8, .LineKind = PageBreakLine});
    ++Engine().pageNumber;
}

void EndPrint() {
    // Nothing reaches the printer while the engine records; a replay ends its own document.
    if (Engine().printingNow) ThePrinter().EndDoc();
}

double PrintTextHeight() { return ThePrinter().TextHeight(QStringLiteral(" ")); }
// Printer pixels: a page 7000 high with a bottom margin of 300 ends at 6700.
double PrintPageBottom() { return Engine().pageHeight - Engine().bottomOffset; }
double PrintScaleX() { return Engine().scaleX; }
double PrintScaleY() { return Engine().scaleY; }
int PrintPageNumber() { return Engine().pageNumber; }
const QStringList& RecordedLines() { return Engine().recordedLines; }
double PrintLeftOffset() { return Engine().leftOffset; }
double PrintTopOffset() { return Engine().topOffset; }
int PrintColumnRules() { return Engine().columnRules; }

QString ProposedPdfFile() {
    // The folder last saved to, else the documents folder where the desktop has one, else home.
    QString folder = Engine().pdfFolder;
    // A remembered folder that no longer exists falls back to the documents folder, then to home.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return folder + QStringLiteral("/Tolvenmark Murvane ") +
           TheClock().Now().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")) + QStringLiteral(".pdf");
}

bool PrintRecordedPages() {
    PrintEngine& s = Engine();
    Printer& printer = ThePrinter();
    QString pdf;
    if (!printer.HasPrinter()) {
        // Centring is requested only for this one file dialog.
        App().CentreNextDialog = 1;
        pdf = TheDialogs().SaveFileName(QStringLiteral("No Printer Installed: Save The List As PDF"),
                                        QStringLiteral("PDF document|*.pdf"), ProposedPdfFile());
        App().CentreNextDialog = 0;
        // A cancelled or blank choice returns false with nothing replayed.
        if (pdf.trimmed().isEmpty()) return false;
        // A name without a suffix gets one: "list" becomes "list.pdf".
        if (QFileInfo(pdf).suffix().isEmpty()) pdf += QStringLiteral(".pdf");
        // The folder is remembered before writing, so the next proposal uses it even if this write
        // fails.
        s.pdfFolder = QFileInfo(pdf).absolutePath();
        printer.PrintToPdf(pdf);
    }
    // The flag is up only for the replay and is lowered whatever EndDoc reports.
    s.printingNow = true;
    for (const QString& line : s.recordedLines) ReplayLine(line);
    const bool printed = printer.EndDoc();
    s.printingNow = false;
    if (!printed) {
        // The notice names the PDF file when one was chosen, otherwise the printer.
        ShowNotice(pdf.isEmpty() ? QStringLiteral("The List Could Not Be Printed: The Printer Reported An Error.")
                                 : QStringLiteral("The List Could Not Be Saved As PDF: ") + pdf +
                                       QStringLiteral(" Could Not Be Written."));
    }
    return printed;
}

// Leaves no lines at all, unlike BeginPrint, which keeps one empty line.
void DiscardRecording() { Engine().recordedLines.clear(); }

}  // namespace mv
