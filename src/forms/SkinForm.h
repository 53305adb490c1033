#pragma once
// The picture store. The skin form TForm3 is never shown: it holds the
// pictures that buttons and dialogs paint (elements 0 to 6 of its Image1),
// two scratch surfaces, and, on the one instance reserved for it, the
// gradient strip of picture buttons. Also the program's 16 x 16 button bitmap
// and push-button icons. Everything here is compiled into the program as
// resources (src/forms/forms.qrc; the drawings come from tools/skin).

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QRect>
#include <array>

#include "base/AppState.h"

namespace mv {

// Elements of TForm3's Image1. Button builders pass 100 + the element
// (101 to 106); numbers of 100 and below mean no picture.
enum SkinPictureElement : int {
    SkinStrip = 0,     // 363 x 12, the band texture of PaintBandBackground
    SkinLogo = 1,      // 111 x 38, the logo most dialogs paint
    SkinAbout = 2,     // 601 x 400, the about box
    SkinUp = 3,        // 25 x 27, picture 103
    SkinPrevious = 4,  // 27 x 25, picture 104, previous month
    SkinNext = 5,      // 27 x 25, picture 105, next month
    SkinPrint = 6,     // 21 x 17, picture 106, " Print "
};

// Icons of push buttons (CreateControl kind 5 with the number as its text).
enum ResourceIcon : int {
    IconUp = 103, IconDown = 104, IconLeft = 105, IconRight = 106, IconAdd = 107, IconTick = 112, IconCross = 113,
};

// The bitmap that picture buttons can carry in their middle. Its white
// ground lets the face show through when it is combined by AND.
constexpr int kButtonBitmap = 102;

class TForm3 final {
public:
    static constexpr int kPictures = 7;
    // Element `element` of Image1; a null image for any other number.
    const QImage& Image1(int element) const;

    // A scratch surface: its picture and its Tag.
    struct Surface {
        QImage Picture;
        QString Tag;
    };
    // On the gradient cache instance the first surface holds the last
    // rendered strip and its Tag is "1" once a strip was rendered.
    std::array<Surface, 2> Picture1;

private:
    mutable std::array<QImage, kPictures> pictures_;
    mutable bool loaded_ = false;
};

// The picture store shared by every dialog.
TForm3& SkinForm();
// The instance reserved for the gradient of picture buttons; nothing clears
// it while the program runs.
TForm3& GradientCacheForm();

// Skin picture `pictureNumber` - 100 (101 to 106); a null image for any
// number without a picture.
QImage SkinPicture(int pictureNumber);
// The 16 x 16 bitmap resource `number`; null when the program has none.
QImage ResourceBitmap(int number);
// A dark arrow on a see-through square of `size` pixels, pointing up (1),
// down (2), left (3) or right (4): scroll buttons and the sub-menu mark.
QPixmap ArrowPicture(int direction, int size);
// The 16 x 16 icon resource `number`; null when the program has none.
QPixmap ResourceIconPixmap(int number);

// Combines `picture`, stretched to `where`, with `target` by a bitwise AND
// of red, green and blue: white parts leave the target as it was. Parts of
// the picture that are see-through count as white; parts of the target that
// are see-through count as `ground` (the colour shown beneath them).
void AndCombine(QImage& target, const QImage& picture, const QRect& where, Colour ground);

}  // namespace mv
