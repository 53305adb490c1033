/*
 * Builds and drives the widgets that the settings dialog and the sync account dialog share. Each
 * dialog first builds its frame, rows and buttons through these helpers, then calls
 * PlaceSettingsForm and ShowSettingsForm, and finally LetSettingsFormGo when it closes. While the
 * dialog is open, its handler passes each event first to SettingsFormEvent, which covers focus,
 * colours and button drawing, and then passes key events to SettingsBoxKey. That function moves
 * the focus between boxes through FocusSettingsBox and returns a SettingsKey that tells the caller
 * to close, to accept, or to treat the key as typing.
 */
#include "maintenance/SettingsLook.h"

#include "base/AppState.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "forms/TypeOver.h"

namespace mv {

// Captions above 8 points are 15 high and centred vertically, so they line up with a 15-high box.
// Smaller hint text is 14 high and keeps its default alignment.
void SettingsLabel(TForm& form, int index, double left, double top, double width, const QString& text, int size) {
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = width,
                         .Height = size > 8 ? 15.0 : 14.0, .Text = text, .ForeColor = App().ColorSchemes[1].ForeColor,
                         .BackColor = App().ColorSchemes[1].BackColor, .FontName = kSettingsFont, .FontSize = size});
    if (MLabel* label = form.Label1[index]) {
        label->SetBackStyle(0);
        label->SetCentredVertically(size > 8);
    }
}

// The caption runs from 25 to boxLeft - 25, and the colon runs from boxLeft - 7 to boxLeft - 1.
// For example, with boxLeft 160 the caption spans 25 to 135 and the colon spans 153 to 159. The
// colon's index is offset by firstColon so that it cannot collide with the caption's index.
void SettingsRow(TForm& form, const SettingsRowSpec& row, int firstColon, double boxLeft) {
    SettingsLabel(form, row.box, 25, row.top, boxLeft - 50, QString::fromLatin1(row.caption), 10);
    SettingsLabel(form, firstColon + row.box, boxLeft - 7, row.top, 6, QStringLiteral(":"), 10);
    CreateControl(form, {.Kind = ControlKind::Text1, .Index = row.box, .Left = boxLeft, .Top = row.top,
                         .Width = row.width, .Height = 15, .ForeColor = App().ColorSchemes[1].ForeColor,
                         .BackColor = App().ColorSchemes[1].BackColor, .FontName = kSettingsFont, .FontSize = 10,
                         .FontStyle = QStringLiteral("1"), .MaxLength = row.maxLength, .Bordered = 1});
}

void SettingsButton(TForm& form, int index, double left, double top, double width, const QString& caption,
                    bool title) {
    CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top,
                         .Width = width, .Height = 16, .Text = caption, .ForeColor = kBlack,
                         .BackColor = kSettingsButtonFace, .FontName = kSettingsFont, .FontSize = 8, .Alignment = 2,
                         .FontStyle = QStringLiteral("1")});
    // The title button passes 1 in the fifth argument and ordinary buttons pass 0. Every button is
    // first drawn in the "UP" state.
    DrawPictureButton(form.MVButPicture1[index], kSettingsButtonFace, QStringLiteral("UP"),
                      App().Scheme().ButtonStyle, title ? 1 : 0, index, form, 0, 0, 0);
}

void PressSettingsButton(TForm& form, int index, bool down) {
    DrawPictureButton(form.MVButPicture1[index], kSettingsButtonFace,
                      down ? QStringLiteral("DOWN") : QStringLiteral("UP"), App().Scheme().ButtonStyle, 0, index,
                      form, 0, 0, 0);
}

void SettingsFrame(TForm& form, int titleIndex, double width, double height, const QString& title) {
    form.setWindowTitle(title);
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = 1, .Width = width, .Height = height - 1});
    SettingsButton(form, titleIndex, 0, 0, width, title, true);
}

void PlaceSettingsForm(TForm& form, double left, double top, double width, double height) {
    // The border shape was created before the other controls, so it is raised here to stay visible
    // above them.
    form.Shape1[1]->raise();
    form.SetBackColor(App().ColorSchemes[1].BackColor);
    PlaceForm(form, left, top, width, height);
    // The dialog follows the calendar's AlwaysOnTop setting, so it is not hidden behind a topmost
    // calendar.
    form.SetTopmost(App().Settings.AlwaysOnTop == 1);
}

void RestSettingsBox(MTextBox& box) {
    const ColourScheme& scheme = App().ColorSchemes[1];
    box.SetColors(scheme.ForeColor, scheme.BackColor);
}

void ShowSettingsForm(TForm& form, double lineTop) {
    form.show();
    // The logo is painted after show(), 6 below the etched line at lineTop.
    PaintSkinPicture(form, SkinForm().Image1(SkinLogo), 5, lineTop + 6, 111, 38);
    form.raise();
    form.activateWindow();
}

// The pointer is cleared before anything else, so a second close reached from the same event finds
// it null and does nothing. Clearing Tag stops further routing to the dialog, and deleteLater
// keeps the form alive until the current event is over.
void LetSettingsFormGo(QPointer<TForm>& form) {
    if (!form) return;
    TForm* going = form;
    form = nullptr;
    going->Tag.clear();
    going->hide();
    going->deleteLater();
}

bool SettingsFormEvent(TForm& form, FormEvent& e, MTextBox* box, TypeOver& typeOver, int titleButton) {
    switch (e.EventCode) {
    case ev::Text1GotFocus:
        if (box) typeOver.Enter(*box);
        return true;
    case ev::Text1MouseDown:
        // A press with button 2 does not start type-over, so the box's text stays as it is.
        if (box && e.Button != 2) typeOver.Enter(*box);
        return true;
    case ev::Text1LostFocus:
        if (box) RestSettingsBox(*box);
        return true;
    case ev::MVButPicture1MouseDown:
    case ev::MVButPicture1MouseUp:
        // The title button spans the frame and is never drawn as pressed.
        if (e.Index != titleButton) PressSettingsButton(form, e.Index, e.EventCode == ev::MVButPicture1MouseDown);
        return true;
    default:
        return false;
    }
}

void FocusSettingsBox(MTextBox* box, TypeOver& typeOver) {
    if (!box) return;
    box->deselect();
    box->setCursorPosition(0);
    // A box that already has the focus gets no new GotFocus event, so type-over is started here
    // directly. Any other box starts type-over through SettingsFormEvent when the focus arrives.
    if (box->hasFocus()) typeOver.Enter(*box);
    else box->setFocus(Qt::OtherFocusReason);
}

SettingsKey SettingsBoxKey(FormEvent& e, MTextBox* box, TypeOver& typeOver, bool yesNo, MTextBox* previous,
                           MTextBox* next) {
    const int k = e.KeyCode;
    // Esc is checked before the null-box test, so Esc closes the dialog even when there is no box.
    if (k == key::Escape) {
        e.KeyCode = 0;
        return SettingsKey::Close;
    }
    if (!box || e.Origin == ev::kWheelOrigin) return SettingsKey::Done;
    switch (k) {
    case key::Return:
        e.KeyCode = 0;
        // Enter settles a yes/no box to "Y" or "N" before moving on, so the saved value is always
        // one of the two.
        if (yesNo) box->SetText(YesNoFromKey(key::Return, box->text()));
        // With no next box, for example when Enter is pressed in the last usable box, the caller
        // accepts the dialog.
        if (!next) return SettingsKey::Accept;
        FocusSettingsBox(next, typeOver);
        return SettingsKey::Done;
    case key::Down:
    case key::Up:
        e.KeyCode = 0;
        FocusSettingsBox(k == key::Down ? next : previous, typeOver);
        return SettingsKey::Done;
    case key::Back:
        // Backspace only moves back when the caret is at 0 with nothing selected. Otherwise the
        // key code is left untouched so that the box deletes a character.
        if (box->cursorPosition() == 0 && !box->hasSelectedText()) {
            e.KeyCode = 0;
            FocusSettingsBox(previous, typeOver);
        }
        return SettingsKey::Done;
    default:
        break;
    }
    if (!yesNo) return SettingsKey::Typed;
    // A character typed into a yes/no box decides it; the keys that move the
    // caret or page (33 to 46) and commands with Ctrl or Alt leave it.
    const bool character = k >= key::D0 && k <= 122;
    if (!character || (e.Shift & 6) != 0) return SettingsKey::Done;
    // Type-over is ended first, so the new "Y" or "N" replaces the whole text rather than being
    // typed into it.
    typeOver.End();
    box->SetText(YesNoFromKey(k, box->text()));
    box->setCursorPosition(0);
    e.KeyCode = 0;
    return SettingsKey::Done;
}

}  // namespace mv
