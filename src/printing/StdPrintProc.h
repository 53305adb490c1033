#pragma once
// The page engine of printed lists. A caller lays a document out item by item
// on a page grid 640 units wide (vertical positions in printer pixels): texts
// with a box, colours and a font, rule lines and page breaks; it decides
// itself where pages end, from PrintTextHeight and PrintPageBottom. Nothing
// is printed at once: every printed line is recorded as text (RecordedLines),
// the preview (PrintPreview.h) pages through the recording, and its "Print"
// replays it onto the system's default printer, or into a PDF file the user
// chooses when the system has no printer (the Printer seam, forms/Seams.h).
//
//     BeginPrint();
//     SetPrintColumn(1, 10, 60);
//     double y = 1;
//     PrintItemOnNewLine({.X = 0, .Y = y, .Width = 640, .Height = 20, .Text = "List of Events",
//                         .FontName = "ARIAL", .FontSize = 14, .Alignment = 2});
//     y += PrintTextHeight();
//     PrintRuleLine(y);
//     ...
//     EndPrint();
//     ShowPrintPreview(1, 71, 640, 354);

#include <QString>
#include <QStringList>
#include <vector>

#include "base/AppState.h"

namespace mv {

// What a recorded line is, by the line kind of its first item; items of
// kind SameLine join the line before them.
enum PrintLineKind : int { NewLine = 0, SameLine = 1, PageBreakLine = 2, RuleLine = 3 };

// Alignment as recorded: the text-drawing flags for no prefix processing
// plus left, centre or right.
enum PrintAlignment : int { PrintLeft = 2048, PrintCentred = 2049, PrintRight = 2050 };

// One item for PrintItem, named field by field. X and Width are page units,
// Y printer pixels, Height page units. A field left out is neutral: black on
// white, left-aligned, plain, a line of its own.
struct PrintItemSpec {
    double X = 0, Y = 0, Width = 0, Height = 0;
    QString Text{};
    Colour ForeColor = kBlack;
    Colour BackColor = kWhite;
    QString FontName{};
    double FontSize = 0;  // points; 6 and below print as 6
    int Alignment = 0;    // 0 left, 1 right, 2 centred
    QString FontStyle{};  // digits bold, underline, italic: "1" bold, "010" underlined, "" plain
    int LineKind = NewLine;
};

// One recorded item: twelve fields, each followed by the character 127.
struct PrintRecord {
    double X = 0, Y = 0, Width = 0, Height = 0;
    QString Text;
    Colour ForeColor = kBlack;
    Colour BackColor = kWhite;
    QString FontName;
    double FontSize = 6;
    int Alignment = PrintLeft;
    QString FontStyle;
    int LineKind = NewLine;
};
QString EncodePrintRecord(const PrintRecord& record);
// The items of a recorded line, in order; a torn record at the end is left out.
std::vector<PrintRecord> DecodePrintLine(const QString& line);
// The kind of a recorded line: its first item's, NewLine for an empty line.
int PrintLineKindOf(const QString& line);

// Page setup from the printer, the page number back to 1, an empty
// recording, no columns. A recording still open is discarded.
void BeginPrint();
// Column 1 starts a new table; later columns are appended in order.
void SetPrintColumn(int column, double left, double width);
double PrintColumnLeft(int column);
double PrintColumnWidth(int column);
constexpr double PrintPageWidth() { return 640; }
// Margins added when printing or previewing (page units, printer pixels, printer pixels).
void SetPrintMargins(double left, double top, double bottom);
// 1: a short vertical rule before every item of a line except the first.
void SetColumnRules(int on);

// Records an item (prints it while the recording is replayed).
void PrintItem(const PrintItemSpec& item);
// The item on a line of its own.
void PrintItemOnNewLine(PrintItemSpec item);
// A black rule across the page at y.
void PrintRuleLine(double y);
// Ends the page at y: a rule line, 10 pixels lower "Continued On Next Page..",
// the page number one up. `y` is left below the break.
void PrintPageBreak(double& y);
// Ends the document (nothing has reached the printer while recording).
void EndPrint();

// The printer's height of a blank in the last item's font, in printer pixels.
double PrintTextHeight();
// Where the caller's page ends: the printer's page height less the bottom margin.
double PrintPageBottom();
// Printer pixels per page unit across, and the A4 height per 480 (for the caller's bottom margin).
double PrintScaleX();
double PrintScaleY();
int PrintPageNumber();

// The recording: one text per printed line.
const QStringList& RecordedLines();
// Settings the preview draws with.
double PrintLeftOffset();
double PrintTopOffset();
int PrintColumnRules();

// Replays the recording onto the default printer; without one the user
// chooses a PDF file first (nothing happens when the choice is cancelled).
// A failed print is told in a notice. True when the document was printed.
bool PrintRecordedPages();
// Where the file choice proposes a PDF: the folder last saved to, else the
// documents folder (home without one), "Tolvenmark Murvane <date> <time>.pdf".
QString ProposedPdfFile();
// Empties the recording.
void DiscardRecording();

}  // namespace mv
