#include "views/ListPrints.h"

#include <array>
#include <memory>

#include "base/DateParse.h"
#include "lists/MenuCells.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"
#include "storage/Database.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

constexpr int kEventChars = 65;  // of an event's text on its row
const QString kFont = QStringLiteral("ARIAL");
// The head's right-aligned lines end a little inside the page grid, so the
// preview, whose surface is a few units narrower than the grid, shows them whole.
constexpr double kHeadWidth = 630;

struct DayColumn {
    double left, width;
    const char* title;
};
constexpr DayColumn kDayColumns[] = {{10, 60, "Time"}, {70, 470, "Event"}, {540, 104, "Reminder Type"}};

// A rule line and the room below it.
void Rule(double& y) {
    PrintRuleLine(y);
    y += 2 * PrintScaleY();
}

// A line of its own across the page, and the room it takes.
void HeadLine(double& y, const QString& text, double size, int alignment) {
    PrintItemOnNewLine({.X = 0, .Y = y, .Width = alignment == 1 ? kHeadWidth : PrintPageWidth(), .Height = size * 2,
                        .Text = text, .FontName = kFont, .FontSize = size, .Alignment = alignment,
                        .FontStyle = QStringLiteral("1")});
    y += PrintTextHeight();
}

// One row: a text for every column, the first starting the line.
void Row(double& y, const std::array<QString, 3>& cells, const QString& style) {
    for (int c = 0; c < 3; ++c)
        PrintItem({.X = PrintColumnLeft(c + 1), .Y = y, .Width = PrintColumnWidth(c + 1), .Height = 16,
                   .Text = cells[static_cast<size_t>(c)], .FontName = kFont, .FontSize = 10, .FontStyle = style,
                   .LineKind = c == 0 ? NewLine : SameLine});
    y += PrintTextHeight() + 2;
}

void PageHead(double& y, const QDate& day) {
    const bool first = PrintPageNumber() == 1;
    HeadLine(y, QStringLiteral("List of Events on ") + ShortDateText(day), first ? 14 : 10, 2);
    HeadLine(y, QStringLiteral("Printed By Tolvenmark Murvane"), 7, 1);
    HeadLine(y, QStringLiteral("Page No:") + QString::number(PrintPageNumber()), 10, 1);
    Rule(y);
    Row(y, {QString::fromLatin1(kDayColumns[0].title), QString::fromLatin1(kDayColumns[1].title),
            QString::fromLatin1(kDayColumns[2].title)},
        QStringLiteral("1"));
    Rule(y);
    y += 15;
}

}  // namespace

void PrintDayEvents(const QDate& day) {
    SetColumnRules(1);
    SetPrintMargins(0, 0, 0);
    BeginPrint();
    int column = 1;
    for (const DayColumn& c : kDayColumns) SetPrintColumn(column++, c.left, c.width);
    double y = 1;
    PageHead(y, day);

    std::unique_ptr<Database> db = OpenEventDatabase();
    std::unique_ptr<Recordset> events = db ? db->OpenRecordset(QStringLiteral("TBL1")) : nullptr;
    if (events && events->SetIndex(QStringLiteral("FLD2"))) {
        events->Seek(QStringLiteral(">="), day);
        for (; !events->NoMatch() && !events->Eof(); events->MoveNext()) {
            if (FieldDate(events->Field(QStringLiteral("FLD2"))) != day) break;
            if (events->Field(QStringLiteral("FLD6")).toInt() == 1) continue;  // done
            // A row that would reach the bottom margin starts a new page.
            if (y >= PrintPageBottom() - (PrintTextHeight() + 10 * PrintScaleY())) {
                PrintPageBreak(y);
                y = 1;
                PageHead(y, day);
            }
            Row(y,
                {HourMinuteAmPm(FieldTime(events->Field(QStringLiteral("FLD7")))),
                 events->Field(QStringLiteral("FLD3")).toString().left(kEventChars),
                 ReminderTypeText(events->Field(QStringLiteral("FLD4")).toInt())},
                QString());
        }
    }
    Rule(y);
    EndPrint();
    ShowPrintPreview(1, 71, 640, 354);
}

}  // namespace mv
