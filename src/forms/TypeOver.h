#pragma once
// Type-over in a text box: a box entered at its start turns white on red and
// the next letter or digit typed replaces its whole text; entered further in,
// typing edits what is there. The date range dialog and the record editors
// keep one each for the box that has the focus.

#include "base/AppState.h"

namespace mv {

class MTextArea;
class MTextBox;

// The look of a box in type-over.
inline constexpr Colour kTypeOverBack = Rgb(210, 0, 0);
inline constexpr Colour kTypeOverFore = kWhite;

class TypeOver {
public:
    // The box got the focus or was pressed (not with the right button): with
    // its caret at position 0 or 1, or its whole text selected (Tab selects
    // it), type-over begins: white on red, the caret at 0. Further in it ends.
    void Enter(MTextBox& box);
    // Before a routed key acts on the box: a key from 32 to 122 ends
    // type-over, and a letter or digit (48 to 122, no Ctrl or Alt) first
    // empties the box. Enter, Backspace and Esc leave it as it is.
    void Key(MTextBox& box, int keyCode, int shift);
    // A multi-line box (a note) enters and leaves type-over the same way but
    // keeps its colours.
    void Enter(MTextArea& box);
    void Key(MTextArea& box, int keyCode, int shift);
    bool On() const { return on_; }
    void End() { on_ = false; }

private:
    bool on_ = false;
};

}  // namespace mv
