/*
 * Builds the calendar window and gives access to its controls by object index. BuildCalendarWindow
 * reuses or creates the form, creates the hover and extra shapes, twenty lines, every label at its
 * default place and the six images, then calls FillObjectTable and LayoutMonth. FillObjectTable
 * must run after the controls exist, because it reads their geometry to place the designer's
 * dotted frames. Every accessor returns nullptr until App().CalendarWindow holds a TForm, so
 * callers can run before the window is built. Template font sizes are converted by the smaller
 * screen scale factor relative to 1.6.
 */
#include "core/CalendarWindow.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "base/MonthGrid.h"
#include "base/Clock.h"
#include "base/StdProc.h"
#include "forms/DesktopSession.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// A design-pixel rectangle for one object index, used for the default layout.
struct Place {
    int index;
    double left, top, width, height;
};

// Default places of the labels (design pixels): the default layout.
constexpr Place kDefaultLabels[] = {
    {obj::Month, 10, 10, 50, 16},     {obj::Year, 70, 10, 50, 16},     {obj::WeekDayName, 120, 70, 40, 16},
    {obj::Sunday, 70, 150, 50, 16},   {obj::Today, 120, 90, 50, 16},   {obj::FirstDay, 70, 150, 50, 16},
    {obj::Heading, 120, 20, 150, 16}, {obj::FootLine, 120, 40, 150, 16}, {obj::Time, 120, 60, 50, 16},
};

// The table lists only one model per group, so the lookup maps the others onto it: index 20 (day
// 9) takes day 1's entry and becomes {20, 70, 150, 50, 16}.
Place DefaultPlace(int index) {
    // Monday to Saturday sit where Sunday does, days 2 to 31 where day 1 does.
    const int model = index >= obj::Monday && index <= obj::Saturday ? obj::Sunday
                      : index > obj::FirstDay && index <= obj::LastDay ? obj::FirstDay
                                                                        : index;
    for (const Place& p : kDefaultLabels)
        if (p.index == model) return {index, p.left, p.top, p.width, p.height};
    // Indexes with neither an entry nor a model get a zero-size place at the origin.
    return {index, 0, 0, 0, 0};
}

const QString kDialogFont = QStringLiteral("MS SANS SERIF");

// Template fonts are sized for a 1024 x 768 screen (1.6 pixels a design pixel).
constexpr double kTemplateScreenScale = 1.6;

// Scale 2.0 on both axes gives 2.0 / 1.6 = 1.25; a scale of zero or below falls back to 1.0, so
// StoredFontSize never divides by zero.
double FontScale() {
    const ScreenMetrics& m = App().Screen;
    const double scale = std::min(m.ScaleX, m.ScaleY);
    return scale > 0 ? scale / kTemplateScreenScale : 1.0;
}

void CreateObjectLabel(TForm& form, int index, const QString& caption) {
    const Place p = DefaultPlace(index);
    const ColourScheme& scheme = App().Scheme();
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = index, .Left = p.left, .Top = p.top, .Width = p.width,
                         .Height = p.height, .Text = caption, .ForeColor = scheme.ForeColor,
                         .BackColor = scheme.BackColor, .FontName = kDialogFont, .FontSize = 8});
}

}  // namespace

CalendarState& Cal() { return Module<CalendarState>(); }

void ResetCalendarState() { Cal() = CalendarState(); }

// qobject_cast yields nullptr when the pointer is empty or the window is not a TForm.
TForm* CalendarForm() { return qobject_cast<TForm*>(App().CalendarWindow.data()); }

MLabel* CalendarLabel(int index) {
    TForm* form = CalendarForm();
    return form ? form->Label1[index] : nullptr;
}

MImage* CalendarImage(int index) {
    TForm* form = CalendarForm();
    return form ? form->Image1[index] : nullptr;
}

// Indexes outside 1 to 51 return nullptr; 45 to 50 are looked up among the images, all others
// among the labels.
QWidget* CalendarControl(int index) {
    if (index < 1 || index > obj::kLast) return nullptr;
    return IsImageObject(index) ? static_cast<QWidget*>(CalendarImage(index)) : CalendarLabel(index);
}

MShape* HoverFrame() {
    TForm* form = CalendarForm();
    return form ? form->Shape1[1] : nullptr;
}

MLabel* DayStyleKeeper() {
    TForm* form = CalendarForm();
    return form ? form->Label2[1] : nullptr;
}

void BuildCalendarWindow() {
    TForm* form = CalendarForm();
    if (form) {
        // An existing window is unloaded and refilled rather than replaced, so
        // App().CalendarWindow keeps pointing at the same form.
        form->Unload();
    } else {
        form = new TForm();
        App().CalendarWindow = form;
        // A calendar lying on the desktop is there on every workspace.
        ShowOnAllWorkspaces(*form);
    }
    form->EnsureLoaded();
    form->SetCrispText(true);

    // Shape1 1 is the hover frame: dark red with a border width of 2, hidden until the mouse is
    // over a day.
    CreateControl(*form, {.Kind = ControlKind::Shape1, .Index = 1, .Left = 1, .Top = 1, .Width = 1, .Height = 1,
                          .BackColor = Rgb(140, 0, 0), .FontSize = 2 /* border width */});
    CreateControl(*form, {.Kind = ControlKind::Shape1, .Index = 2, .Left = 1, .Top = 1, .Width = 1, .Height = 1,
                          .BackColor = kWhite});
    form->Shape1[1]->hide();
    form->Shape1[2]->hide();
    for (int i = 1; i <= 20; ++i) {
        CreateControl(*form, {.Kind = ControlKind::Line1, .Index = i,
                              .BackColor = i <= 4 ? kWhite : Cal().Settings.GridBorderColor});
        form->Line1[i]->hide();
    }

    const QDate shown = App().ShownDate;
    CreateObjectLabel(*form, obj::Month, QLocale().monthName(shown.month(), QLocale::LongFormat));
    CreateObjectLabel(*form, obj::Year, QString::number(shown.year()));
    CreateObjectLabel(*form, obj::WeekDayName, QLocale().dayName(shown.dayOfWeek(), QLocale::ShortFormat));
    // The month caption is overwritten at once by MonthCaption, which may join the month and the
    // year as the settings ask.
    SetMonthCaptions();
    // Label2 1 is the hidden label that DayStyleKeeper returns.
    CreateControl(*form, {.Kind = ControlKind::Label2, .Index = 1, .Left = 70, .Top = 150, .Width = 50, .Height = 14,
                          .BackColor = kWhite, .FontName = kDialogFont, .FontSize = 8, .Alignment = 2});
    form->Label2[1]->hide();
    for (int i = obj::Saturday; i >= obj::Sunday; --i) CreateObjectLabel(*form, i, QString());
    CreateObjectLabel(*form, obj::Today, QString());
    for (int i = obj::FirstDay; i <= obj::LastDay; ++i) CreateObjectLabel(*form, i, QString());
    CreateObjectLabel(*form, obj::Heading, QStringLiteral("Heading"));
    CreateObjectLabel(*form, obj::FootLine, QStringLiteral("Footline"));
    CreateObjectLabel(*form, obj::Time, ClockText(TheClock().Now().time()));
    MLabel* clock = form->Label1[obj::Time];
    clock->setFont(MakeFont(QStringLiteral("Tolvenmark-Digital"), ControlFontSize(12), QString()));
    clock->SetAlignment(2);
    clock->hide();

    for (int i = obj::PrevMonth; i <= obj::Background4; ++i) {
        const bool background = i >= obj::Background1;
        // The images start side by side in a row 50 pixels apart: 45 at left 300, 46 at 350, up to
        // 50 at 550.
        CreateControl(*form, {.Kind = ControlKind::Image1, .Index = i, .Left = 50.0 * i - 1950, .Top = 5, .Width = 50,
                              .Height = 20, .Bordered = background});
        MImage* image = form->Image1[i];
        image->SetStretch(background);
        image->hide();
    }

    // The foot line goes to the back; the clock and both month arrows go to the front, so no other
    // label covers them.
    form->Label1[obj::FootLine]->lower();
    form->Label1[obj::Time]->raise();
    form->Image1[obj::PrevMonth]->raise();
    form->Image1[obj::NextMonth]->raise();

    FillObjectTable();
    LayoutMonth();

    PlaceForm(*form, 50, 20, 540, 380);
    form->SetBackColor(kSilver);
    // The current scheme's index is masked with & 15, so only entries 0 to 15 of ColorSchemes can
    // be written.
    App().ColorSchemes[static_cast<size_t>(App().CurrentScheme & 15)].BackColor = kSilver;
}

// Every entry from 1 to 51 gets its control pointer; only stored objects get a selection frame.
void FillObjectTable() {
    TForm* form = CalendarForm();
    if (!form) return;
    const auto& s = App().Screen;
    auto& objects = Cal().Objects;
    for (int i = 1; i <= obj::kLast; ++i) objects[static_cast<size_t>(i)].Control = CalendarControl(i);
    for (int i : kStoredObjects) {
        CalendarObject& entry = objects[static_cast<size_t>(i)];
        // The old frame is unloaded and the entry cleared first, so an object whose control is
        // missing ends up with no frame at all.
        form->Shape3.Unload(i);
        entry.SelectionFrame = nullptr;
        QWidget* control = entry.Control;
        if (!control) continue;
        const QRect r = control->geometry();
        // The frame takes the control's geometry converted back to design pixels: x 160 at ScaleX
        // 1.6 becomes left 100.
        CreateControl(*form, {.Kind = ControlKind::Shape3, .Index = i, .Left = r.x() / s.ScaleX,
                              .Top = r.y() / s.ScaleY, .Width = r.width() / s.ScaleX, .Height = r.height() / s.ScaleY,
                              .BackColor = kBlack});
        MShape* frame = form->Shape3[i];
        if (!frame) continue;
        frame->SetBorderStyle(MShape::Dotted);
        frame->raise();
        frame->hide();
        entry.SelectionFrame = frame;
    }
}

void SetMonthCaptions() {
    const QDate shown = App().ShownDate;
    if (MLabel* month = CalendarLabel(obj::Month)) month->SetCaption(MonthCaption(shown, Cal().Settings.CombineMonthYear == 1));
    // The year is set only for a valid date; the month caption is set in every case.
    if (MLabel* year = CalendarLabel(obj::Year); year && shown.isValid()) year->SetCaption(QString::number(shown.year()));
}

void DrawBorder() {
    TForm* form = CalendarForm();
    if (!form) return;
    const int w = form->width(), h = form->height();
    const QLine lines[] = {{1, 1, 1, h - 1}, {1, 1, w - 1, 1}, {w - 2, 1, w - 2, h - 1}, {1, h - 2, w - 1, h - 2}};
    for (int i = 1; i <= 4; ++i) {
        MLine* line = form->Line1[i];
        if (!line) continue;
        if (Cal().Settings.TemplateBorder == 1) {
            const QLine& l = lines[i - 1];
            line->SetPoints(l.x1(), l.y1(), l.x2(), l.y2());
            line->show();
        } else {
            line->hide();
        }
    }
}

double CalendarFontSize(double storedPoints) { return storedPoints * FontScale(); }

// Rounds half to even after dividing by the scale: 12.5 points shown at scale 1.25 is stored as
// 10.
int StoredFontSize(double shownPoints) { return static_cast<int>(RoundHalfEven(shownPoints / FontScale())); }

}  // namespace mv
