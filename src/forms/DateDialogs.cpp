/*
 * Two modal date dialogs, each kept in module state with a form that is created on first use and
 * reused after that. PickDate builds a one-month calendar, runs it modally and returns the day
 * chosen. DatePickerEvent handles its hover frame, month buttons and day presses. GetDateRange
 * builds a From/To dialog, runs it modally and writes both texts back in short date form only when
 * it was confirmed. DateRangeEvent handles type-over, keys and picture buttons in that dialog, and
 * can open the picker on top of it. Each entry point returns early when its dialog is already
 * waiting modally.
 */
#include "forms/DateDialogs.h"

#include <QPointer>

#include "base/Clock.h"
#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/MonthGrid.h"
#include "forms/ButtonProc.h"
#include "forms/MBIBFormModal.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "forms/TypeOver.h"

namespace mv {

namespace {

constexpr const char* kSans = "MS SANS SERIF";
constexpr Colour kDarkRed = Rgb(140, 0, 0);
constexpr Colour kNavy = Rgb(8, 24, 140);
constexpr Colour kRed = Rgb(210, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kRangeBack = Rgb(250, 210, 172);
constexpr int kPreviousPicture = 104;
constexpr int kNextPicture = 105;

// Above all windows while "Keep Calendar Always On Top" is on.
void FollowAlwaysOnTop(TForm& form) { form.SetTopmost(App().Settings.AlwaysOnTop == 1); }

// ---- the date picker ----------------------------------------------------------

struct DatePickerState {
    QPointer<TForm> form;
    QDate picked;     // the date PickDate returns: the start date until a day is chosen
    QDate shown;      // a day of the month shown; the 1st after navigation
    int hoverOn = 0;  // the label the hover frame lies on; 0 while hidden
    // The state owns its form; the QPointer lets code below check whether the form still exists
    // after a modal wait.
    ~DatePickerState() { delete form.data(); }
};

DatePickerState& Picker() { return Module<DatePickerState>(); }

// A label of the picker in its own look: font "MS SANS SERIF" 8 bold, centred.
void PickerLabel(TForm& form, ControlKind kind, int index, double left, double top, double width, double height,
                 const QString& text, Colour fore, Colour back) {
    CreateControl(form, {.Kind = kind, .Index = index, .Left = left, .Top = top, .Width = width, .Height = height,
                         .Text = text, .ForeColor = fore, .BackColor = back, .FontName = kSans, .FontSize = 8,
                         .Alignment = 2, .FontStyle = QStringLiteral("1")});
}

void MonthButton(TForm& form, int index, double left, int picture) {
    CreateButton(form, {.Set = ButtonSet::Set1, .Index = index, .Left = left, .Top = 14, .Width = 16, .Height = 16,
                        .ForeColor = kBlack, .BackColor = kSilver, .FontName = kSans, .FontSize = 8,
                        .PictureNumber = picture, .PictureWidth = GridX(16), .PictureHeight = GridY(16)});
}

void BuildPicker(TForm& form, double left, double top) {
    using namespace picker;
    // Unloading first removes every control from the last use, so building again starts from an
    // empty form.
    form.Unload();
    form.EnsureLoaded();
    form.Tag = QString::number(dlg::DatePicker);
    // The grid lines are created hidden; DrawPickerGrid shows only the ones the month needs.
    for (int i = FirstGridLine; i <= LastGridLine; ++i) {
        CreateControl(form, {.Kind = ControlKind::Line1, .Index = i, .BackColor = kSilver});
        form.Line1[i]->hide();
    }
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = HoverFrame, .BackColor = kNavy});
    form.Shape1[HoverFrame]->hide();
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = OuterFrame, .Width = 160, .Height = 135});
    PickerLabel(form, ControlKind::Label1, TitleStrip, 0, 0, 160, 12, QString::fromLatin1(kProgramTitle), kWhite,
                kDarkRed);
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = MonthLabel, .Left = 1, .Top = 15, .Width = 160,
                         .Height = 16, .ForeColor = kDarkRed, .BackColor = kWhite,
                         .FontName = QStringLiteral("ARIAL"), .FontSize = 10, .Alignment = 2,
                         .FontStyle = QStringLiteral("1")});
    MonthButton(form, PreviousMonth, 10, kPreviousPicture);
    MonthButton(form, NextMonth, 133, kNextPicture);
    for (int i = Sunday; i <= Saturday; ++i)
        PickerLabel(form, ControlKind::Label1, i, 9, 34, 20, 14, QString(), i == Sunday ? kRed : kNavy, kWhite);
    PickerLabel(form, ControlKind::Label1, Today, 9, 48, 20, 14, QString(), kGreen, kWhite);
    for (int i = FirstDay; i <= LastDay; ++i)
        PickerLabel(form, ControlKind::Label1, i, 9, 48, 20, 14, QString(), kBlack, kWhite);
    // A hidden label that keeps the day look unchanged; day 1 copies it before the other days copy
    // day 1.
    PickerLabel(form, ControlKind::Label2, LookKeeper, 9, 48, 20, 14, QString(), kBlack, kWhite);
    form.Label2[LookKeeper]->hide();
    // The frame lies over the title strip, so it shows all round.
    form.Shape1[OuterFrame]->raise();
    form.SetBackColor(kWhite);
    // The form's size, 160 x 135, is also the outer frame's size, so the frame surrounds the whole
    // picker.
    PlaceForm(form, left, top, 160, 135);
    FollowAlwaysOnTop(form);
}

void DrawPickerGrid(TForm& form, int lastDayCell) {
    using namespace picker;
    for (int i = FirstGridLine; i <= LastGridLine; ++i) form.Line1[i]->hide();
    const GridLines lines = ComputeGridLines(form.Label1[Sunday]->geometry(), form.Label1[Saturday]->geometry(),
                                             form.Label1[lastDayCell]->geometry(), false);
    ShowGridLines(form, lines, kSilver);
}

// Lays out the month of Picker().shown as the calendar lays out its month:
// headings from Sunday's place one Sunday width apart, weeks one Sunday
// height apart, the days of the Sunday column in Sunday's look.
void LayoutPickerMonth(TForm& form) {
    using namespace picker;
    const DatePickerState& s = Picker();
    const ScreenMetrics& screen = App().Screen;
    auto label = [&form](int i) -> MLabel& { return *form.Label1[i]; };

    // Example: a shown day in March 2024 gives the month caption followed by " 2024".
    label(MonthLabel).SetCaption(MonthCaption(s.shown, false) + u' ' + QString::number(s.shown.year()));
    // Every heading and day is hidden first; only cells up to the month's last are shown again
    // further down.
    for (int i = Sunday; i <= LastDay; ++i) label(i).hide();

    MLabel& sunday = label(Sunday);
    MLabel& saturday = label(Saturday);
    const int w = sunday.width(), h = sunday.height();
    MonthGridInput in;
    in.Year = s.shown.year();
    in.Month = s.shown.month();
    // Sunday's pixel position is divided by the screen scale to get design units; `place` converts
    // the grid's design points back to pixels.
    in.Sunday = QPointF(sunday.x() / screen.ScaleX, sunday.y() / screen.ScaleY);
    in.Steps = StepsFromSunday(w, h, screen.ScaleX, screen.ScaleY, false);
    const MonthGridResult layout = ComputeMonthGrid(in);
    auto place = [](MLabel& l, const QPointF& design, int width, int height) {
        l.setGeometry(GridX(design.x()), GridY(design.y()), width, height);
    };

    for (int i = Sunday; i <= Saturday; ++i) {
        MLabel& heading = label(i);
        heading.SetCaption(ShortWeekdayName(i - Sunday));
        // Every heading but Sunday is one pixel wider.
        place(heading, layout.Headings[static_cast<size_t>(i - Sunday)], i == Sunday ? w : w + 1, h);
        if (i > Sunday && i < Saturday) CopyLabelLook(heading, saturday, true);
    }

    MLabel& dayOne = label(FirstDay);
    CopyLabelLook(dayOne, *form.Label2[LookKeeper], true);
    for (int day = 1; day <= 31; ++day) {
        const size_t k = static_cast<size_t>(day - 1);
        MLabel& cell = label(FirstDay + day - 1);
        // Days past the month's length get an empty caption and stay hidden, since only cells up
        // to LastDayCell are shown.
        cell.SetCaption(day <= layout.DaysInMonth ? QString::number(day) : QString());
        // Each cell is one pixel wider than Sunday, and day 1 is also one pixel taller.
        place(cell, layout.Cells[k], w + 1, day == 1 ? h + 1 : h);
        if (day == 1) continue;
        CopyLabelLook(cell, dayOne, false);
        if (layout.InSundayLine[k]) CopyLabelStyle(cell, sunday, false);
        else cell.SetAlignment(saturday.Alignment());
    }
    // Day 1 takes Sunday's look only now: the other days copied it above.
    if (layout.InSundayLine[0]) CopyLabelStyle(dayOne, sunday, false);
    else dayOne.SetAlignment(saturday.Alignment());
    for (int i = Sunday; i <= layout.LastDayCell; ++i) label(i).show();

    MLabel& today = label(Today);
    const QDate now = TheClock().Today();
    if (s.shown.year() == now.year() && s.shown.month() == now.month()) {
        MLabel& cell = label(FirstDay + now.day() - 1);
        // The Today label covers the current day's cell, one pixel larger each way, and that cell
        // is hidden so the Today label's colours show there instead.
        today.setGeometry(cell.x(), cell.y(), cell.width() + 1, cell.height() + 1);
        today.SetCaption(QString::number(now.day()));
        today.SetAlignment(saturday.Alignment());
        today.show();
        cell.hide();
    } else {
        today.hide();
    }
    DrawPickerGrid(form, layout.LastDayCell);
}

void StepMonth(TForm& form, int months) {
    DatePickerState& s = Picker();
    // The step starts from the 1st so that a shown day past the end of the target month cannot
    // change the result. Example: 31 January plus one month gives 1 February. Years roll over too:
    // December plus one gives January of the next year.
    s.shown = QDate(s.shown.year(), s.shown.month(), 1).addMonths(months);
    LayoutPickerMonth(form);
}

// The frame follows the pointer from day to day: over another day it is
// first hidden, and the next move shows it there.
void Hover(TForm& form, int index) {
    using namespace picker;
    DatePickerState& s = Picker();
    MShape& frame = *form.Shape1[HoverFrame];
    // Any index from Today to LastDay counts as a day; any other label hides the frame.
    MLabel* over = index >= Today && index <= LastDay ? form.Label1[index] : nullptr;
    if (!frame.isHidden()) {
        // When the frame is showing, moving onto a different label or off the days hides it and
        // does nothing else; moving within the same day leaves it in place.
        if (!over || s.hoverOn != index) {
            frame.hide();
            s.hoverOn = 0;
        }
        return;
    }
    if (!over) return;
    frame.setGeometry(over->geometry());
    frame.show();
    // Raised so it is drawn above the day label it covers.
    frame.raise();
    s.hoverOn = index;
}

void PressOnLabel(TForm& form, int index) {
    using namespace picker;
    DatePickerState& s = Picker();
    if (index == MonthLabel || index == TitleStrip) {
        // A press on the title or month caption closes without a choice, so PickDate returns its
        // start date.
        form.EndModal();
    } else if (index == Today) {
        s.picked = TheClock().Today();
        form.EndModal();
    } else if (index >= FirstDay && index <= LastDay) {
        // Example: FirstDay + 4 in April 2024 gives 5 April 2024.
        s.picked = QDate(s.shown.year(), s.shown.month(), index - FirstDay + 1);
        form.EndModal();
    }
}

// ---- the date range -------------------------------------------------------------

struct DateRangeState {
    QPointer<TForm> form;
    QString saved[3];  // the last valid text of "From" (1) and "To" (2)
    bool confirmed = false;
    TypeOver typeOver;  // of the field that has the focus
    ~DateRangeState() { delete form.data(); }
};

DateRangeState& Range() { return Module<DateRangeState>(); }

MTextBox* Field(TForm& form, int index) {
    // Any other index gives nullptr, including the keys' own box Text1[0].
    return index == range::From || index == range::To ? form.Text1[index] : nullptr;
}

// A text box given a text has its caret at the start.
void SetFieldText(MTextBox& field, const QString& text) {
    field.SetText(text);
    // Moving the caret to the start keeps a long date's first characters in view.
    field.setCursorPosition(0);
}

void PaintButton(TForm& form, int index, Colour base, const QString& state, int rerender) {
    // Does nothing when there is no button at the index.
    if (MPicture* button = form.MVButPicture1[index])
        DrawPictureButton(button, base, state, App().Scheme().ButtonStyle, rerender, index, form, 1, 0, 0);
}

void BuildRange(TForm& form, double left, double top, const QString& fromText, const QString& toText) {
    using namespace range;
    form.Unload();
    form.EnsureLoaded();
    form.Tag = QString::number(dlg::DateRange);
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = 1, .Width = 160, .Height = 155});
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = Title, .Width = 160, .Height = 14,
                         .Text = QStringLiteral("Date Range"), .ForeColor = kRangeBack, .BackColor = kDarkRed,
                         .FontName = kSans, .FontSize = 8, .Alignment = 2, .FontStyle = QStringLiteral("1")});
    struct Row {
        int index;
        double top;
        const char* caption;
        // A reference to the caller's string; it is only used while the loop runs, inside this
        // call.
        const QString& text;
    };
    for (const Row& r : {Row{From, 25, "From Date", fromText}, Row{To, 75, "To Date", toText}}) {
        CreateControl(form, {.Kind = ControlKind::Label1, .Index = r.index, .Left = 10, .Top = r.top, .Width = 100,
                             .Height = 16, .Text = QString::fromLatin1(r.caption), .BackColor = kRangeBack,
                             .FontName = kSans, .FontSize = 8, .FontStyle = QStringLiteral("1")});
        CreateControl(form, {.Kind = ControlKind::Text1, .Index = r.index, .Left = 10, .Top = r.top + 15,
                             .Width = 100, .Height = 16, .BackColor = kRangeBack, .FontName = kSans,
                             .FontSize = 10, .FontStyle = QStringLiteral("1"), .MaxLength = 15, .Bordered = 1});
        SetFieldText(*form.Text1[r.index], r.text);
    }
    struct Button {
        int index;
        double left, top, width;
        const char* caption;
    };
    const Colour base = App().Scheme().BackColor;
    for (const Button& b : {Button{FromDate, 110, 40, 40, "Date"}, Button{ToDate, 110, 90, 40, "Date"},
                            Button{Ok, 10, 130, 65, "OK"}, Button{Cancel, 90, 130, 60, "Cancel"}}) {
        CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = b.index, .Left = b.left, .Top = b.top,
                             .Width = b.width, .Height = 16, .Text = QString::fromLatin1(b.caption),
                             .BackColor = base, .FontName = kSans, .FontSize = 8, .Alignment = 2,
                             .FontStyle = QStringLiteral("1")});
        // One gradient for the four faces.
        PaintButton(form, b.index, base, QStringLiteral("UP"), b.index == FromDate ? 1 : 0);
    }
    DrawEtchedLine(form, 1, 1, 120, 160, 0);
    form.Shape1[1]->raise();  // the frame lies over the title strip
    // Tab moves between the two fields only; the keys' own box stays out of the way.
    form.Text1[0]->setFocusPolicy(Qt::ClickFocus);
    QWidget::setTabOrder(form.Text1[From], form.Text1[To]);
    form.SetBackColor(kRangeBack);
    PlaceForm(form, left, top, 160, 155);
    FollowAlwaysOnTop(form);
}

// A valid date becomes the field's saved text, anything else gives the
// saved text back; a field that is not empty then shows its date in the
// short date form.
void ValidateField(TForm& form, int index) {
    DateRangeState& s = Range();
    MTextBox* field = Field(form, index);
    if (!field) return;
    const QString text = field->text();
    // Example: saved "1/2/2024" and typed "abc": the field gets "1/2/2024" back. A valid entry is
    // saved as typed and only then reformatted.
    if (IsValidDate(text)) s.saved[index] = text;
    else SetFieldText(*field, s.saved[index]);
    // Runs on the field's text after the line above, which is either the valid entry or the
    // restored saved text.
    if (const auto date = ParseUserDate(field->text())) SetFieldText(*field, ShortDateText(*date));
}

void CloseRange(TForm& form, bool confirm) {
    DateRangeState& s = Range();
    // Reset first, so a cancel, or a confirm where either date fails to parse, always returns
    // false.
    s.confirmed = false;
    if (confirm) {
        ValidateField(form, range::From);
        ValidateField(form, range::To);
        const auto from = ParseUserDate(s.saved[range::From]);
        const auto to = ParseUserDate(s.saved[range::To]);
        if (from && to) {
            // A To date earlier than From is made equal to From, so the range returned never runs
            // backwards.
            if (*to < *from) s.saved[range::To] = s.saved[range::From];
            s.confirmed = true;
        }
    }
    // The dialog closes whether or not the dates parsed.
    form.EndModal();
}

void FocusField(TForm& form, int index) {
    if (MTextBox* field = Field(form, index)) field->setFocus(Qt::OtherFocusReason);
}

void FieldKey(TForm& form, FormEvent& e) {
    using namespace range;
    DateRangeState& s = Range();
    const int k = e.KeyCode;
    // Escape cancels whichever box sent it, including the keys' own box, so it is checked before
    // the field lookup.
    if (k == key::Escape) {
        CloseRange(form, false);
        return;
    }
    MTextBox* field = Field(form, e.Index);
    if (!field) return;
    // Type-over sees every key of a date field before the navigation keys below are handled.
    s.typeOver.Key(*field, k, e.Shift);
    if (e.Index == From) {
        if (k == key::Return) {
            // Return in From validates it before moving on; To is validated by CloseRange.
            ValidateField(form, From);
            FocusField(form, To);
        } else if (k == key::Down) {
            FocusField(form, To);
        }
    } else if (k == key::Return) {
        CloseRange(form, true);
    } else if (k == key::Up || (k == key::Back && field->cursorPosition() == 0)) {
        FocusField(form, From);
    }
}

// "Date" beside a field: the picker, opened on the field's date below the
// dialog, writes the day it gives into the field.
void PickIntoField(TForm& form, int index) {
    MTextBox* field = Field(form, index);
    if (!field) return;
    FocusField(form, index);
    QPointer<TForm> guard(&form);
    // The picker opens below the dialog, at 190 for From and 230 for To. If a picker is already
    // open it returns the field's date, or today, at once.
    const QDate picked = PickDate(field->text(), 320, index == range::From ? 190 : 230);
    // The dialog may have gone while the picker was open.
    if (!guard || !(field = Field(form, index))) return;
    SetFieldText(*field, ShortDateText(picked));
    form.activateWindow();  // the keys come back to the dialog
    FocusField(form, index);
}

}  // namespace

// ---- the date picker --------------------------------------------------------------

QDate PickDate(const QString& startText, double left, double top) {
    DatePickerState& s = Picker();
    // Text that cannot be parsed starts the picker on today.
    const QDate start = ParseUserDate(startText).value_or(TheClock().Today());
    // One picker at a time: a second request gets its start date.
    if (s.form && s.form->InModalWait()) return start;
    if (!s.form) s.form = new TForm();
    TForm& form = *s.form;
    // Until a day is chosen, the date returned is the start date.
    s.picked = s.shown = start;
    s.hoverOn = 0;
    BuildPicker(form, left, top);
    LayoutPickerMonth(form);
    // The focus goes to the keys' own box so that Escape arrives as a Text1 key event, as the
    // picker's event handler expects.
    form.Text1[0]->setFocus();  // Esc reaches the picker through the keys' own box
    App().ModalDialogOpen = 1;
    form.ShowModal();
    App().ModalDialogOpen = 0;
    // The form may have been destroyed during the modal wait, so it is checked before unloading;
    // `picked` lives in the module state and is returned either way.
    if (s.form) s.form->Unload();
    return s.picked;
}

void DatePickerEvent(TForm& form, FormEvent& e) {
    using namespace picker;
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        if (e.KeyCode == key::Escape) form.EndModal();
        break;
    case ev::Label1MouseMove:
        Hover(form, e.Index);
        break;
    case ev::ButtonClick:
        if (e.Index == PreviousMonth) StepMonth(form, -1);
        else if (e.Index == NextMonth) StepMonth(form, 1);
        break;
    // A press on the form itself, outside any control, closes the picker without a choice.
    case ev::FormMouseDown:
        form.EndModal();
        break;
    case ev::Label1MouseDown:
        PressOnLabel(form, e.Index);
        break;
    default:
        break;
    }
}

// ---- the date range ---------------------------------------------------------------

bool GetDateRange(double left, double top, QString& fromText, QString& toText) {
    DateRangeState& s = Range();
    // A second request while the dialog is open fails and leaves the caller's texts unchanged.
    if (s.form && s.form->InModalWait()) return false;
    if (!s.form) s.form = new TForm();
    TForm& form = *s.form;
    s.saved[range::From] = fromText;
    s.saved[range::To] = toText;
    s.confirmed = false;
    // Ends any type-over left from an earlier use before the fields are rebuilt.
    s.typeOver.End();
    BuildRange(form, left, top, fromText, toText);
    FocusField(form, range::From);
    form.ShowModal();
    if (s.form) s.form->Unload();
    if (!s.confirmed) return false;
    // Both saved texts parse here because CloseRange confirms only when they did, and the only
    // later change copies From's text into To.
    fromText = ShortDateText(*ParseUserDate(s.saved[range::From]));
    toText = ShortDateText(*ParseUserDate(s.saved[range::To]));
    return true;
}

void DateRangeEvent(TForm& form, FormEvent& e) {
    using namespace range;
    MTextBox* field = Field(form, e.Index);
    switch (e.EventCode) {
    case ev::Text1GotFocus:
    case ev::Text1MouseDown:
        // Starting type-over on focus and on press means the field's text is tracked from the
        // first key.
        if (field) Range().typeOver.Enter(*field);
        break;
    case ev::Text1LostFocus:
        // On leaving, the field takes scheme 1's fore and back colours.
        if (field) field->SetColors(App().ColorSchemes[1].ForeColor, App().ColorSchemes[1].BackColor);
        break;
    case ev::Text1KeyDown:
        FieldKey(form, e);
        break;
    case ev::MVButPicture1Click:
        if (e.Index == Ok) CloseRange(form, true);
        else if (e.Index == Cancel) CloseRange(form, false);
        else if (e.Index == FromDate) PickIntoField(form, From);
        else if (e.Index == ToDate) PickIntoField(form, To);
        break;
    case ev::MVButPicture1MouseDown:
    case ev::MVButPicture1MouseUp:
        // On press and release the button is repainted on a white base in its new state, reusing
        // the gradient made at build time.
        PaintButton(form, e.Index, kWhite,
                    e.EventCode == ev::MVButPicture1MouseDown ? QStringLiteral("DOWN") : QStringLiteral("UP"), 0);
        break;
    default:
        break;
    }
}

}  // namespace mv
