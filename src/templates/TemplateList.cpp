// The template list window: a list of the template names (dialog 18) with a
// button bar under it (dialog 17), placed by the mouse pointer. Enter or a
// click chooses the template, Shift, Ctrl or Alt with D deletes it, the
// wheel pages; "Purge Data" squeezes deleted templates out of the file.
#include <QCursor>
#include <QPointer>

#include "core/CalendarWindow.h"
#include "core/TemplateChoice.h"
#include "core/TemplateRecord.h"
#include "base/Colours.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "base/StdProc.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SettingsRecord.h"
#include "templates/TemplateProc.h"

namespace mv {

namespace {

// The face colour of the bar's buttons, used both when they are built and when they are redrawn on
// a press or release.
constexpr Colour kButtonColour = Rgb(140, 166, 107);
constexpr int kListWidth = 150;
constexpr int kListHeight = 220;
// TemplateListPlace also uses this width to keep the list and bar inside the 640-pixel design
// grid.
constexpr int kBarWidth = 148;
constexpr int kBarHeight = 25;
// The click handler dispatches on these indexes; BuildBar creates the Purge and Close buttons.
enum BarButton : int { ChooseButton = 1, DeleteButton = 2, PurgeButton = 3, CloseButton = 4 };

// The one state shared by every function of this file; the QPointer turns null if the bar form is
// destroyed elsewhere, and the destructor deletes whatever bar is left.
struct TemplateListState {
    MenuClass list;
    QPointer<TForm> bar;
    QPointF place;  // the list's left and top, design pixels
    ~TemplateListState() { delete bar.data(); }
};

TemplateListState& State() { return Module<TemplateListState>(); }

// Creates the bar form on first use, and again whenever the QPointer has gone null.
TForm& Bar() {
    TemplateListState& s = State();
    if (!s.bar) s.bar = new TForm();
    return *s.bar;
}

}  // namespace

// Example with ScaleX 1: a pointer at x 600 passes 640 once 100 is added, so x becomes 490; 490 +
// 148 stays under 640, so left is 490. A pointer y of 50 gives top -20, raised to 20. With ScaleX
// 2 a pointer at 1200 moves to 980, again left 490.
QPointF TemplateListPlace(const QPoint& pointer) {
    const ScreenMetrics& m = App().Screen;
    double x = pointer.x();
    if (x + 100 * m.ScaleX > 640 * m.ScaleX) x -= 110 * m.ScaleX;
    double left = x / m.ScaleX;
    if (left + kBarWidth >= 640) left = 490;
    if (left <= 10) left = 10;
    double top = pointer.y() / m.ScaleY - 70;
    if (top < 20) top = 20;
    return {left, top};
}

MenuClass& TemplateListMenu() { return State().list; }
TForm* TemplateListBar() { return State().bar; }

namespace {

// Unloading and reloading first makes each opening start without the controls of the last one; the
// bar is placed at 0,0 here and moved under the list by ShowTemplateList.
void BuildBar() {
    TForm& bar = Bar();
    bar.Unload();
    bar.EnsureLoaded();
    bar.Tag = QString::number(dlg::TemplateList);
    const ColourScheme& scheme = App().ColorSchemes[1];
    struct Button {
        int index;
        double left, width;
        const char* caption;
    };
    for (const Button b : {Button{PurgeButton, 10, 70, "Purge Data"}, Button{CloseButton, 80, 60, "Close"}}) {
        CreateControl(bar, {.Kind = ControlKind::MVButPicture1, .Index = b.index, .Left = b.left, .Top = 5,
                            .Width = b.width, .Height = 16, .Text = QString::fromLatin1(b.caption),
                            .ForeColor = scheme.ForeColor, .BackColor = kButtonColour,
                            .FontName = QStringLiteral("MS SANS SERIF"), .FontSize = 8, .Alignment = 2});
        // Buttons start drawn "UP"; TemplateBarEvent redraws them on mouse down and up.
        DrawPictureButton(bar.MVButPicture1[b.index], kButtonColour, QStringLiteral("UP"), scheme.ButtonStyle, 1,
                          b.index, bar, 0, 0, 0);
    }
    bar.SetBackColor(scheme.BackColor);
    PlaceForm(bar, 0, 0, kBarWidth, kBarHeight);
    bar.show();
}

// Rows are the name fields in TemplateLines order, so a row number is also the template's index;
// the current template's name is the one highlighted.
void BuildList() {
    TemplateListState& s = State();
    const AppState& app = App();
    QStringList names;
    for (const QString& line : app.TemplateLines) names << TemplateField(line, tf::Name);
    MenuClass& list = s.list;
    BuildPickList(list, {.Owner = dlg::TemplateListList, .Title = QStringLiteral("List of Template"), .Rows = names,
                         .Left = s.place.x(), .Top = s.place.y(), .Width = kListWidth, .Height = kListHeight,
                         .Current = app.Settings.CurrentTemplateName});
    // Every other window is disabled while the list is open; not the list itself.
    if (list.moFrm) list.moFrm->setEnabled(true);
    // The list's find box stays enabled as well.
    if (TForm* find = list.FindBoxForm()) find->setEnabled(true);
    list.ShowMenuFormONTOP();
}

void ChooseTemplate() {
    // The row is read before CloseTemplateList unloads the list.
    const qint32 row = State().list.GetMenuLastCi();
    CloseTemplateList();
    // An empty list has no row to choose: the calendar keeps its look.
    const QStringList& lines = App().TemplateLines;
    if (lines.isEmpty() || lines[0].trimmed().isEmpty() || row < 0 || row >= lines.size()) return;
    // The chosen row becomes the current template, is applied to the calendar and the settings are
    // saved.
    App().CurrentTemplateIndex = row;
    ApplyTemplate();
    SaveSettings();
}

void DeleteHighlightedTemplate() {
    TemplateListState& s = State();
    const qint32 row = s.list.GetMenuLastCi();
    // DeleteTemplate returns 1 only when the user confirmed and the line was removed; otherwise
    // the list stays as it is.
    if (DeleteTemplate(row) != 1) return;
    // Rebuilt from the shortened TemplateLines; for a row above 0 the highlight returns to that
    // row number, now the template that followed the deleted one.
    BuildList();
    if (row > 0) s.list.ShowMenuPopuRecordOnFound(row);
}

void PurgeTemplates() {
    // Uses the same codec and 200-character minimum as TemplateStore's reads.
    PurgeLineFile(ProgramFile(kTemplateFile), QStringLiteral("DV"), 200);
    AppState& app = App();
    LoadTemplates();
    // Every offset and, for templates added since the start, every place in
    // the list has changed: find the current template again by its name.
    const int found = FindTemplateIndex(app.TemplateLines, app.Settings.CurrentTemplateName);
    const bool same = found >= 0 && !app.Settings.CurrentTemplateName.trimmed().isEmpty() &&
                      TemplateField(app.TemplateLines[found], tf::Name).trimmed().compare(
                          app.Settings.CurrentTemplateName.trimmed(), Qt::CaseInsensitive) == 0;
    // A blank current name or a match whose name differs gives -1, which makes a later
    // SaveTemplate add a new template instead of altering one.
    app.CurrentTemplateIndex = same ? found : -1;
}

}  // namespace

// Any open list is closed first; the bar is built and stays the one enabled form, then the list is
// placed by the pointer and the bar set just below it at top + kListHeight.
void ShowTemplateList() {
    CloseTemplateList();
    BuildBar();
    DisableOtherForms(Bar());
    TemplateListState& s = State();
    s.place = TemplateListPlace(QCursor::pos());
    BuildList();
    PlaceForm(Bar(), s.place.x(), s.place.y() + kListHeight, kBarWidth, kBarHeight);
    Bar().raise();
}

// All windows are enabled again first; the bar is only unloaded, so Bar() can reuse the same form
// next time.
void CloseTemplateList() {
    EnableAllForms();
    TemplateListState& s = State();
    s.list.UnLoadMenuClass();
    if (s.bar) s.bar->Unload();
}

void TemplateListEvent(TForm&, FormEvent& e) {
    MenuClass& list = State().list;
    // With any modifier held only D acts, and every other modified key is kept from the pick list.
    if (e.EventCode == ev::Text1KeyDown && e.Shift != 0) {
        if (e.KeyCode == 'D') DeleteHighlightedTemplate();
        return;
    }
    // PickListEvent handles the list's own keys and mouse; only its Return and Escape results act
    // here.
    switch (PickListEvent(list, e)) {
    case key::Return: ChooseTemplate(); break;
    case key::Escape: CloseTemplateList(); break;
    default: break;
    }
}

void TemplateBarEvent(TForm& form, FormEvent& e) {
    const ColourScheme& scheme = App().ColorSchemes[1];
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        // Keys typed while the bar has focus reach the list's handler, so the keyboard works from
        // either window.
        TemplateListEvent(form, e);
        break;
    case ev::MVButPicture1MouseDown:
    case ev::MVButPicture1MouseUp: {
        const bool down = e.EventCode == ev::MVButPicture1MouseDown;
        DrawPictureButton(form.MVButPicture1[e.Index], kButtonColour, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                          scheme.ButtonStyle, down ? 0 : 1, e.Index, form, 0, 0, 0);
        break;
    }
    case ev::MVButPicture1Click:
        switch (e.Index) {
        case ChooseButton: ChooseTemplate(); break;
        case DeleteButton: DeleteHighlightedTemplate(); break;
        case PurgeButton: PurgeTemplates(); break;
        case CloseButton: CloseTemplateList(); break;
        default: break;
        }
        break;
    default:
        break;
    }
}

}  // namespace mv
