/*
 * Keeps a delayed progress window. LoadProgLink builds a fresh form and records the tick count.
 * ShowProgLink shows it only after the caller's delay and then rewrites label 2. UnLoadProgLink
 * unloads and drops the form, and the destructor calls it. ShowProgLink does nothing before a load
 * or after an unload.
 */
#include "forms/ProgLinkClass.h"

#include "base/Clock.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {
constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kDarkRed = Rgb(140, 0, 0);
constexpr Colour kGreyGreen = Rgb(173, 190, 132);
}  // namespace

ProgLinkClass::ProgLinkClass() = default;

ProgLinkClass::~ProgLinkClass() { UnLoadProgLink(); }

void ProgLinkClass::LoadProgLink(const QString& rfTitleStr, double rfWidth, double rfTop) {
    // Drops any earlier window, so loading again resets shown_ and the start time.
    UnLoadProgLink();
    loadedAt_ = TheClock().TickCount();
    moFrm = std::make_unique<TForm>();
    TForm& form = *moFrm;
    form.EnsureLoaded();
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = 1, .Left = 1, .Top = 1, .Width = rfWidth, .Height = 16,
                         .Text = rfTitleStr, .ForeColor = kYellow, .BackColor = kDarkRed, .FontName = "ARIAL",
                         .FontSize = 8, .Alignment = 2, .FontStyle = "1"});
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = 2, .Left = 2, .Top = 20, .Width = rfWidth - 3,
                         .Height = 31, .BackColor = kGreyGreen, .FontName = "ARIAL", .FontSize = 8, .Alignment = 2,
                         .FontStyle = "1"});
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = 1, .Left = 1, .Top = 1, .Width = rfWidth - 1,
                         .Height = 54, .BackColor = kDarkRed});
    // Brings the frame shape above its sibling controls.
    if (MShape* frame = form.Shape1[1]) frame->raise();
    form.SetBackColor(kGreyGreen);
    // With rfWidth 200 and rfTop 100, the form sits at 160, 190, 200 wide and 55 high.
    PlaceForm(form, 320 - rfWidth / 2 - 60, 240 - rfTop / 2, rfWidth, 55);
}

void ProgLinkClass::ShowProgLink(qint64 rfShowAfterTicCount, const QString& rfLinkToShow) {
    if (!moFrm) return;
    if (!shown_) {
        // The delay must be strictly exceeded; until then the message is not written either.
        if (TheClock().TickCount() - loadedAt_ <= rfShowAfterTicCount) return;
        moFrm->show();
        shown_ = true;
    }
    // Label 2 is the message line; label 1 holds the title.
    if (MLabel* message = moFrm->Label1[2]) {
        message->SetCaption(rfLinkToShow);
        message->repaint();
    }
}

void ProgLinkClass::UnLoadProgLink() {
    if (moFrm) moFrm->Unload();
    moFrm.reset();
    shown_ = false;
}

}  // namespace mv
