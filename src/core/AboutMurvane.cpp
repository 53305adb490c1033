/*
 * Builds the about box as one form kept in module state and reused on every opening. ShowAboutBox
 * closes and reloads that form, marks it as the current dialog, sizes it, creates a stretched skin
 * picture, two labels and a frame, then shows it with keyboard focus. The router passes the box's
 * events to AboutBoxEvent, which unloads the form on any event code outside the kept set.
 * AboutBoxIfOpen reports the form only while it is loaded and visible.
 */
#include "core/AboutMurvane.h"

#include <QPointer>
#include <array>
#include <cmath>

#include "base/DialogNumbers.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// The second line is kept in the program only with every character shifted,
// and is put together when the box opens.
constexpr int kShift = 11;
// Runs only at compile time and drops the closing null, so the array holds N-1 characters, each
// raised by kShift; for example 'A' (65) is stored as 76.
template <size_t N>
consteval std::array<char, N - 1> Scrambled(const char (&text)[N]) {
    std::array<char, N - 1> out{};
    for (size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<char>(text[i] + kShift);
    return out;
}
// Short, so that it ends before the about picture's own title.
constexpr auto kSecondLine = Scrambled("Your days in order.");

QString SecondLine() {
    QString text;
    text.reserve(static_cast<int>(kSecondLine.size()));
    // Undoes the shift; going through unsigned char keeps a stored byte above 127 from turning
    // negative before kShift is subtracted.
    for (char c : kSecondLine) text += QChar(static_cast<char16_t>(static_cast<unsigned char>(c) - kShift));
    return text;
}

struct AboutBoxState {
    QPointer<TForm> form;
    // QPointer turns null if the form is deleted elsewhere, so this delete never meets a form that
    // is already gone.
    ~AboutBoxState() { delete form.data(); }
};

QPointer<TForm>& AboutForm() { return Module<AboutBoxState>().form; }

// Events that leave the box open: mouse moves, focus changes and releases.
bool KeepsBoxOpen(int code) {
    switch (code) {
    case 2: case 8: case 9: case 11: case 19: case 22: case 24: case 31: case 33: case 47: case 48: case 57:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString AboutVersionLine() { return QStringLiteral("Tolvenmark Murvane  Version %1").arg(QStringLiteral(MURVANE_VERSION)); }

void ShowAboutBox(const QString& versionLine) {
    // The form is created on the first call only; later calls rebuild the same form.
    if (!AboutForm()) AboutForm() = new TForm();
    TForm& form = *AboutForm();
    form.Unload();
    form.EnsureLoaded();
    App().CurrentDialog = dlg::AboutBox;
    form.Tag = QString::number(dlg::AboutBox);
    form.setWindowTitle(QString());

    // 600 x 410 screen pixels on every screen, centred on the design grid.
    const ScreenMetrics& m = App().Screen;
    // Dividing by the scale turns screen pixels into design units; with ScaleX 1.5 the width is
    // 400 and the left edge is 320 - 200 = 120.
    const double width = std::round(600 / m.ScaleX);
    const double height = std::round(410 / m.ScaleY);
    PlaceForm(form, 320 - width / 2, 240 - height / 2, width, height);

    // Images are sized in screen pixels.
    CreateControl(form, {.Kind = ControlKind::Image1, .Index = 1, .Width = double(form.width()),
                         .Height = double(form.height()), .BackColor = kWhite});
    if (MImage* picture = form.Image1[1]) {
        picture->SetStretch(true);
        picture->SetPicture(QPixmap::fromImage(SkinForm().Image1(SkinAbout)));
    }
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = 1, .Left = 2, .Width = width, .Height = 14,
                         .Text = versionLine, .BackColor = kWhite, .FontName = QStringLiteral("ARIAL"), .FontSize = 8});
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = 3, .Left = 2, .Top = 40, .Width = width, .Height = 18,
                         .Text = SecondLine(), .BackColor = kWhite, .FontName = QStringLiteral("ARIAL"),
                         .FontSize = 12});
    // Back style 0 and raise put both labels above the stretched picture.
    for (int i : {1, 3})
        if (MLabel* label = form.Label1[i]) {
            label->SetBackStyle(0);
            label->raise();
        }
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = 1, .Width = width, .Height = height});
    // Raised after the labels, so the frame is drawn on top of them.
    if (MShape* frame = form.Shape1[1]) frame->raise();

    form.show();
    // The box stays on top only when the setting is exactly 1.
    if (App().Settings.AlwaysOnTop == 1) form.SetTopmost(true);
    form.raise();
    form.activateWindow();
    // Focus goes to text box 0 only when it exists, so that key presses reach AboutBoxEvent.
    if (MTextBox* keys = form.Text1[0]) keys->setFocus();
}

void AboutBoxEvent(TForm& form, FormEvent& e) {
    if (KeepsBoxOpen(e.EventCode)) return;
    form.Unload();
}

TForm* AboutBoxIfOpen() {
    TForm* form = AboutForm();
    return form && form->IsLoaded() && form->isVisible() ? form : nullptr;
}

}  // namespace mv
