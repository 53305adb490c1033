#include "maintenance/SettingsLook.h"

#include "base/AppState.h"
#include "forms/Controls.h"
#include "forms/PictureButton.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"

namespace mv {

void SettingsLabel(TForm& form, int index, double left, double top, double width, const QString& text, int size) {
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = width,
                         .Height = size > 8 ? 15.0 : 14.0, .Text = text, .ForeColor = App().ColorSchemes[1].ForeColor,
                         .BackColor = App().ColorSchemes[1].BackColor, .FontName = kSettingsFont, .FontSize = size});
    if (MLabel* label = form.Label1[index]) {
        label->SetBackStyle(0);
        label->SetCentredVertically(size > 8);
    }
}

void SettingsRow(TForm& form, int box, int captionIndex, int colonIndex, double top, const QString& caption,
                 double boxLeft, double boxWidth, int maxLength) {
    SettingsLabel(form, captionIndex, 25, top, boxLeft - 50, caption, 10);
    SettingsLabel(form, colonIndex, boxLeft - 7, top, 6, QStringLiteral(":"), 10);
    CreateControl(form, {.Kind = ControlKind::Text1, .Index = box, .Left = boxLeft, .Top = top, .Width = boxWidth,
                         .Height = 15, .ForeColor = App().ColorSchemes[1].ForeColor,
                         .BackColor = App().ColorSchemes[1].BackColor, .FontName = kSettingsFont, .FontSize = 10,
                         .FontStyle = QStringLiteral("1"), .MaxLength = maxLength, .Bordered = 1});
}

void SettingsButton(TForm& form, int index, double left, double top, double width, const QString& caption,
                    bool title) {
    CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top,
                         .Width = width, .Height = 16, .Text = caption, .ForeColor = kBlack,
                         .BackColor = kSettingsButtonFace, .FontName = kSettingsFont, .FontSize = 8, .Alignment = 2,
                         .FontStyle = QStringLiteral("1")});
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
    form.Shape1[1]->raise();
    form.SetBackColor(App().ColorSchemes[1].BackColor);
    PlaceForm(form, left, top, width, height);
    form.SetTopmost(App().Settings.AlwaysOnTop == 1);
}

void RestSettingsBox(MTextBox& box) {
    const ColourScheme& scheme = App().ColorSchemes[1];
    box.SetColors(scheme.ForeColor, scheme.BackColor);
}

}  // namespace mv
