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
    UnLoadProgLink();
    loadedAt_ = TheClock().TickCount();
    moFrm = std::make_unique<TForm>();
    TForm& form = *moFrm;
    form.EnsureLoaded();
    CreateControl(form, 1, KindLabel1, 1, 1, rfWidth, 16, rfTitleStr, kYellow, kDarkRed, "ARIAL", 8, 2, "1", 0, 0);
    CreateControl(form, 2, KindLabel1, 2, 20, rfWidth - 3, 31, QString(), kBlack, kGreyGreen, "ARIAL", 8, 2, "1", 0,
                  0);
    CreateControl(form, 1, KindShape1, 1, 1, rfWidth - 1, 54, QString(), kDarkRed, kDarkRed, "ARIAL", 8, 2, "", 0,
                  0);
    if (MShape* frame = form.Shape1[1]) frame->raise();
    form.SetBackColor(kGreyGreen);
    PlaceForm(form, 320 - rfWidth / 2 - 60, 240 - rfTop / 2, rfWidth, 55);
}

void ProgLinkClass::ShowProgLink(qint64 rfShowAfterTicCount, const QString& rfLinkToShow) {
    if (!moFrm) return;
    if (!shown_) {
        if (TheClock().TickCount() - loadedAt_ <= rfShowAfterTicCount) return;
        moFrm->show();
        shown_ = true;
    }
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
