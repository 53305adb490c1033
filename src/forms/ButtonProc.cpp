#include "forms/ButtonProc.h"

#include "forms/TForm.h"

namespace mv {

namespace {
ControlArray<MShape>* FrameArray(TForm& form, int setKind) {
    switch (setKind) {
    case KindButton: return &form.ButShape1;
    case KindButton3: return &form.ButShape3;
    case KindButton4: return &form.ButShape4;
    default: return nullptr;
    }
}
}  // namespace

void DrawButtonState(TForm& form, int index, int setKind, const QString& state, int left, int top, int width,
                     int height) {
    auto* frames = FrameArray(form, setKind);
    MShape* frame = frames ? frames->Get(index) : nullptr;
    if (!frame) return;
    frame->setGeometry(left + 1, top + 1, std::max(0, width - 2), std::max(0, height - 2));
    frame->SetBorderColor(state == QLatin1String("UP") ? kWhite : kBlack);
    frame->show();
}

void DrawButtonStateOfFace(TForm& form, int index, const QString& state) {
    if (MLabel* face = form.ButLabel1[index]) {
        const QRect r = face->geometry();
        DrawButtonState(form, index, KindButton, state, r.x(), r.y(), r.width(), r.height());
    }
}

}  // namespace mv
