#include "forms/ButtonProc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// The four arrays of one element set; every piece of a button shares the index.
struct ButtonPieces {
    ControlArray<MLabel>& face;
    ControlArray<MLabel>& caption;
    ControlArray<MImage>& picture;
    ControlArray<MShape>& frame;
};

std::optional<ButtonPieces> PiecesOf(TForm& form, ButtonSet set) {
    switch (set) {
    case ButtonSet::Set1: return ButtonPieces{form.ButLabel1, form.ButTextLabel1, form.ButImage1, form.ButShape1};
    case ButtonSet::Set3: return ButtonPieces{form.ButLabel3, form.ButTextLabel3, form.ButImage3, form.ButShape3};
    case ButtonSet::Set4: return ButtonPieces{form.ButLabel4, form.ButTextLabel4, form.ButImage4, form.ButShape4};
    }
    return std::nullopt;
}


// The loaded pieces of element `index` (null where a piece is not loaded).
std::array<QWidget*, 4> LoadedPieces(const ButtonPieces& set, int index) {
    return {set.face.Get(index), set.caption.Get(index), set.picture.Get(index), set.frame.Get(index)};
}

// The caption as a label button shows it: a blank on the side it is aligned to.
QString AlignedCaption(const QString& text, int alignment) {
    if (alignment == 0) return QStringLiteral(" ") + text;
    if (alignment == 1) return text + QStringLiteral(" ");
    return text;
}

}  // namespace

void CreateButton(TForm& form, const ButtonSpec& b) {
    const auto set = PiecesOf(form, b.Set);
    const int index = b.Index;
    if (!set || index < 1 || form.FormKind() != TForm::Kind::Dialog) return;
    form.EnsureLoaded();
    const double left = b.Left, top = b.Top, width = b.Width;
    const double height = b.Height <= 3 ? 3 : b.Height;

    MLabel* face = set->face.Load(index);
    MLabel* caption = set->caption.Load(index);
    MImage* picture = set->picture.Load(index);
    MShape* frame = set->frame.Load(index);
    frame->SetShape(MShape::RoundedRectangle);
    for (QWidget* piece : {static_cast<QWidget*>(face), static_cast<QWidget*>(caption),
                           static_cast<QWidget*>(picture), static_cast<QWidget*>(frame)}) {
        piece->hide();
        piece->raise();  // face, caption, picture, frame: the frame ends up on top
    }

    const auto& s = App().Screen;
    const QRect faceRect(RoundPx(left * s.ScaleX), RoundPx(top * s.ScaleY), RoundPx(std::max(width, 3.0) * s.ScaleX),
                         RoundPx(height * s.ScaleY));
    face->setGeometry(faceRect);
    face->SetBorderStyle(1);
    face->SetForeColor(b.ForeColor);
    face->SetBackColor(b.BackColor);
    face->SetCaption(QString());

    const QString shown = AlignedCaption(b.Text, b.Alignment);
    const int captionLeft = RoundPx((left + 2) * s.ScaleX);
    // Four pixels narrower than the face, and never past its right border:
    // on a large screen the two grid units in front are more than four pixels.
    int captionWidth =
        faceRect.width() > 4 ? std::max(1, std::min(faceRect.width() - 4, faceRect.right() - captionLeft)) : 1;
    if (b.Text.trimmed().isEmpty()) captionWidth = 0;
    caption->setFont(MakeFont(b.FontName, ScaleFontSize(b.FontSize), b.FontStyle));
    double captionHeight = MeasureTextHeight(form, shown, b.FontName, b.FontSize, b.FontStyle) * s.ScaleY;
    if (height <= captionHeight) captionHeight = height;
    const double captionTop =
        std::max<double>(faceRect.top(), faceRect.top() + faceRect.height() / 2.0 - captionHeight / 2.0);
    caption->setGeometry(captionLeft, RoundPx(captionTop), captionWidth, RoundPx(captionHeight));
    caption->SetAlignment(b.Alignment);
    // The caption lies on the face and lets it show through: where rounding
    // to pixels makes the caption reach the face's border, the border stays.
    caption->SetBackStyle(0);
    caption->SetBackColor(b.BackColor);
    caption->SetForeColor(b.ForeColor);
    caption->SetCaption(shown);

    face->show();
    caption->show();
    frame->show();
    if (b.PictureNumber >= 101) {
        picture->setGeometry(RoundPx(faceRect.left() + b.PictureLeft * s.ScaleX),
                             RoundPx(faceRect.top() + b.PictureTop * s.ScaleY), b.PictureWidth, b.PictureHeight);
        const QImage skin = SkinPicture(b.PictureNumber);
        // Scaled smoothly once here; the image control itself only copies.
        if (!skin.isNull() && b.PictureWidth > 0 && b.PictureHeight > 0)
            picture->SetPicture(QPixmap::fromImage(
                skin.scaled(b.PictureWidth, b.PictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        picture->show();
    } else if (MImage* templ = set->picture.Get(0)) {
        // Without a picture the element keeps the template's place, far out of
        // view, so showing all pieces later never puts it over the form.
        picture->setGeometry(templ->geometry());
    }
    DrawButtonState(form, index, b.Set, QStringLiteral("UP"), faceRect.x(), faceRect.y(), faceRect.width(),
                    faceRect.height());
}

void DrawButtonState(TForm& form, int index, ButtonSet setKind, const QString& state, int left, int top,
                     int width, int height) {
    const auto set = PiecesOf(form, setKind);
    MShape* frame = set ? set->frame.Get(index) : nullptr;
    if (!frame) return;
    frame->setGeometry(left + 1, top + 1, std::max(0, width - 2), std::max(0, height - 2));
    frame->SetBorderColor(state == QLatin1String("UP") ? kWhite : kBlack);
    frame->show();
}

void DrawButtonStateOfFace(TForm& form, int index, const QString& state) {
    if (MLabel* face = form.ButLabel1[index]) {
        const QRect r = face->geometry();
        DrawButtonState(form, index, ButtonSet::Set1, state, r.x(), r.y(), r.width(), r.height());
    }
}

void SetButtonCaption(TForm& form, int index, const QString& setKind, const QString& caption) {
    const auto set = PiecesOf(form, static_cast<ButtonSet>(setKind.trimmed().toInt()));
    if (MLabel* label = set ? set->caption.Get(index) : nullptr) label->SetCaption(caption);
}

void SetButtonVisible(TForm& form, int index, ButtonSet setKind, bool visible) {
    const auto set = PiecesOf(form, setKind);
    if (!set) return;
    for (QWidget* piece : LoadedPieces(*set, index))
        if (piece) piece->setVisible(visible);
}

void MoveButton(TForm& form, int index, ButtonSet setKind, int left) {
    const auto set = PiecesOf(form, setKind);
    if (!set || setKind != ButtonSet::Set1) return;
    const auto pieces = LoadedPieces(*set, index);
    for (QWidget* piece : pieces)
        if (piece) piece->hide();
    for (QWidget* piece : pieces)
        if (piece) piece->move(left, piece->y());
    for (QWidget* piece : pieces)
        if (piece) piece->show();
}

void UnloadButton(TForm& form, int index, ButtonSet setKind) {
    const auto set = PiecesOf(form, setKind);
    if (!set || setKind != ButtonSet::Set1 || !set->face.Exists(index)) return;
    set->face.Unload(index);
    set->caption.Unload(index);
    set->picture.Unload(index);
    set->frame.Unload(index);
}

}  // namespace mv
