#include "views/ListPrints.h"

#include <memory>
#include <vector>

#include "base/DateParse.h"
#include "lists/MenuCells.h"
#include "lists/MenuClass.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"
#include "storage/Database.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"
#include "views/ListKinds.h"

namespace mv {

namespace {

constexpr int kEventChars = 65;  // of an event's text on its row
const QString kFont = QStringLiteral("ARIAL");
// Right-aligned texts (the head's, a list's amounts) end a little inside the
// page grid, so the preview, whose surface is a few units narrower than the
// grid, shows them whole.
constexpr double kRightEdge = 630;
// A list's columns are spread over the page from here to kRightEdge.
constexpr double kFirstLeft = 10;

struct PrintedColumn {
    double left, width;
    QString title;
    int alignment = 0;  // 0 left, 1 right
};

// A table being laid out: its head and columns, and where the next line goes.
struct PrintedTable {
    QString title;
    std::vector<PrintedColumn> columns;
    double y = 1;
};

// A rule line and the room below it.
void Rule(double& y) {
    PrintRuleLine(y);
    y += 2 * PrintScaleY();
}

// A line of its own across the page, and the room it takes.
void HeadLine(double& y, const QString& text, double size, int alignment) {
    PrintItemOnNewLine({.X = 0, .Y = y, .Width = alignment == 1 ? kRightEdge : PrintPageWidth(), .Height = size * 2,
                        .Text = text, .FontName = kFont, .FontSize = size, .Alignment = alignment,
                        .FontStyle = QStringLiteral("1")});
    y += PrintTextHeight();
}

// One row: a text for every column, the first starting the line.
void Row(PrintedTable& t, const QStringList& cells, const QString& style) {
    for (size_t c = 0; c < t.columns.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        PrintItem({.X = PrintColumnLeft(column), .Y = t.y, .Width = PrintColumnWidth(column), .Height = 16,
                   .Text = cells.value(static_cast<qsizetype>(c)), .FontName = kFont, .FontSize = 10,
                   .Alignment = t.columns[c].alignment, .FontStyle = style,
                   .LineKind = c == 0 ? NewLine : SameLine});
    }
    t.y += PrintTextHeight() + 2;
}

void PageHead(PrintedTable& t) {
    const bool first = PrintPageNumber() == 1;
    HeadLine(t.y, t.title, first ? 14 : 10, 2);
    HeadLine(t.y, QStringLiteral("Printed By Tolvenmark Murvane"), 7, 1);
    HeadLine(t.y, QStringLiteral("Page No:") + QString::number(PrintPageNumber()), 10, 1);
    Rule(t.y);
    QStringList titles;
    for (const PrintedColumn& c : t.columns) titles << c.title;
    Row(t, titles, QStringLiteral("1"));
    Rule(t.y);
    t.y += 15;
}

void BeginTable(PrintedTable& t) {
    SetColumnRules(1);
    SetPrintMargins(0, 0, 0);
    BeginPrint();
    int column = 1;
    for (const PrintedColumn& c : t.columns) SetPrintColumn(column++, c.left, c.width);
    t.y = 1;
    PageHead(t);
}

// A data row; one that would reach the bottom margin starts a new page first.
void DataRow(PrintedTable& t, const QStringList& cells) {
    if (t.y >= PrintPageBottom() - (PrintTextHeight() + 10 * PrintScaleY())) {
        PrintPageBreak(t.y);
        t.y = 1;
        PageHead(t);
    }
    Row(t, cells, QString());
}

void EndTable(PrintedTable& t) {
    Rule(t.y);
    EndPrint();
    ShowPrintPreview(1, 71, 640, 354);
}

// The list's columns in proportion to their widths on the list.
std::vector<PrintedColumn> ScaledColumns(const MenuClass& list) {
    double listWidth = 0;
    for (int f = 0; f < list.FieldCount(); ++f) listWidth += list.Field(f).Width;
    std::vector<PrintedColumn> columns;
    if (listWidth <= 0) return columns;
    const double scale = (kRightEdge - kFirstLeft) / listWidth;
    double left = kFirstLeft;
    for (int f = 0; f < list.FieldCount(); ++f) {
        const MenuFieldData& field = list.Field(f);
        columns.push_back({left, field.Width * scale, field.Title, field.TextAlign == 1 ? 1 : 0});
        left += field.Width * scale;
    }
    return columns;
}

}  // namespace

void PrintDayEvents(const QDate& day) {
    PrintedTable t{.title = QStringLiteral("List of Events on ") + ShortDateText(day),
                   .columns = {{10, 60, QStringLiteral("Time")},
                               {70, 470, QStringLiteral("Event")},
                               {540, 104, QStringLiteral("Reminder Type")}}};
    BeginTable(t);
    std::unique_ptr<Database> db = OpenEventDatabase();
    std::unique_ptr<Recordset> events = db ? db->OpenRecordset(QStringLiteral("TBL1")) : nullptr;
    if (events && events->SetIndex(QStringLiteral("FLD2"))) {
        events->Seek(QStringLiteral(">="), day);
        for (; !events->NoMatch() && !events->Eof(); events->MoveNext()) {
            if (FieldDate(events->Field(QStringLiteral("FLD2"))) != day) break;
            if (events->Field(QStringLiteral("FLD6")).toInt() == 1) continue;  // done
            DataRow(t, {HourMinuteAmPm(FieldTime(events->Field(QStringLiteral("FLD7")))),
                        events->Field(QStringLiteral("FLD3")).toString().left(kEventChars),
                        ReminderTypeText(events->Field(QStringLiteral("FLD4")).toInt())});
        }
    }
    EndTable(t);
}

void PrintShownList(const ListKind& kind, const ListContext& c) {
    if (!c.list) return;
    MenuClass& list = *c.list;
    PrintedTable t{.title = kind.title ? kind.title(c) : QString(), .columns = ScaledColumns(list)};
    if (t.columns.empty()) return;
    BeginTable(t);
    // Record after record from the first: the list moves its records one step a row.
    const int fields = list.FieldCount();
    for (qint32 i = 0; i < list.RecordCount(); ++i) {
        QStringList cells;
        for (int f = 0; f < fields; ++f) cells << list.CellText(i, f);
        DataRow(t, cells);
    }
    if (kind.total) {
        QStringList cells(fields);
        cells.front() = QStringLiteral(" Total");
        cells.back() = TotalText(kind.total(c));
        Rule(t.y);
        DataRow(t, cells);
    }
    EndTable(t);
    list.GetMenuLastPrompt();  // the records stand on the current record again
}

}  // namespace mv
