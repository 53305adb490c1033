// The designer's undo: up to 100 steps, each the looks of the objects (or
// the window) as they were before a move or a property change.
#include <algorithm>

#include "base/StdProc.h"
#include "core/CalendarWindow.h"
#include "forms/MBIBFormModal.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "templates/DesignerState.h"

namespace mv {

namespace {

ObjectSnapshot Snapshot(int what) {
    ObjectSnapshot s;
    s.What = what;
    if (what == target::Window) {
        if (TForm* form = CalendarForm()) s.Rect = form->geometry();
        return s;
    }
    if (IsImageObject(what)) {
        MImage* image = CalendarImage(what);
        if (!image) return s;
        s.Rect = image->geometry();
        s.BorderStyle = image->BorderStyle();
        s.Visible = !image->isHidden();
        s.Transparent = image->Transparent;
        s.Picture = image->Tag;
        return s;
    }
    MLabel* label = CalendarLabel(what);
    if (!label) return s;
    s.Rect = label->geometry();
    s.Font = label->font();
    s.Alignment = label->Alignment();
    s.Fore = label->ForeColor();
    s.Back = label->BackColor();
    s.BorderStyle = label->BorderStyle();
    s.BackStyle = label->BackStyle();
    s.Visible = !label->isHidden();
    s.Caption = label->Caption();
    return s;
}

// Puts a look back; true when the month must be laid out again.
bool Restore(const ObjectSnapshot& s) {
    TForm* form = CalendarForm();
    if (s.What == target::Window) {
        form->setGeometry(s.Rect);
        DrawBorder();
        form->update();
        return false;
    }
    if (IsImageObject(s.What)) {
        MImage* image = CalendarImage(s.What);
        if (!image) return false;
        image->SetBorderStyle(s.BorderStyle);
        image->setVisible(s.Visible);
        image->Transparent = s.Transparent;
        image->Tag = s.Picture;
        if (s.Picture.isEmpty()) image->ClearPicture();
        else image->LoadPicture(s.Picture);
        PlaceObject(s.What, s.Rect);  // whole on the window, whatever became of it since
        return false;
    }
    MLabel* label = CalendarLabel(s.What);
    if (!label) return false;
    PlaceObject(s.What, s.Rect);  // whole on the window, whatever became of it since
    label->setFont(s.Font);
    label->SetAlignment(s.Alignment);
    label->SetForeColor(s.Fore);
    label->SetBackStyle(s.BackStyle);
    label->SetBackColor(s.Back);
    label->SetBorderStyle(s.BorderStyle);
    label->setVisible(s.Visible);
    label->SetCaption(s.Caption);
    // The days take their look from the 1st day as the keeper holds it.
    if (s.What == obj::FirstDay)
        if (MLabel* keeper = DayStyleKeeper()) CopyLabelStyle(*keeper, *label, true);
    return s.What == obj::WeekDayName || s.What == obj::Sunday || s.What == obj::Saturday ||
           s.What == obj::FirstDay;
}

}  // namespace

void PushUndoStep(int what) {
    DesignerState& d = Designer();
    if (d.undoDepth < DesignerState::kMaxSteps) {
        ++d.undoDepth;
        d.steps.resize(static_cast<size_t>(d.undoDepth));
        // A new step replaces what an undone step at this depth held.
        d.steps.back().clear();
    }
    std::vector<ObjectSnapshot>& step = d.steps[static_cast<size_t>(d.undoDepth - 1)];
    if (SelectionActive()) {
        for (int i = 1; i <= obj::kLast; ++i)
            if (IsSelected(i)) step.push_back(Snapshot(i));
    } else if (what == target::Window || (what >= 1 && what <= obj::kLast)) {
        step.push_back(Snapshot(what));
    }
}

void UndoLastStep() {
    DesignerState& d = Designer();
    if (d.undoDepth <= 0 || !CalendarForm()) {
        ShowNotice(QStringLiteral("Can't UnDo Further.\nNo More Actions Available."), kProgramTitle, 200);
        return;
    }
    bool layout = false;
    for (const ObjectSnapshot& s : d.steps[static_cast<size_t>(d.undoDepth - 1)]) layout = Restore(s) || layout;
    if (layout) LayoutMonth();
    if (SelectionActive()) SelectAllObjects(false);
    if (d.frameAround != target::None) ShowActiveFrame(d.frameAround);
    --d.undoDepth;
}

void ClearUndoHistory() {
    DesignerState& d = Designer();
    d.steps.clear();
    d.undoDepth = 0;
}

int UndoDepth() { return Designer().undoDepth; }

}  // namespace mv
