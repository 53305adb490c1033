#include "forms/TypeOver.h"

#include "base/KeyCodes.h"
#include "forms/Controls.h"

namespace mv {

namespace {
constexpr int kLastTypingKey = 122;
}

void TypeOver::Enter(MTextBox& box) {
    const bool allSelected = box.hasSelectedText() && box.selectedText() == box.text();
    if (box.cursorPosition() > 1 && !allSelected) {
        on_ = false;
        return;
    }
    box.SetColors(kTypeOverFore, kTypeOverBack);
    box.setCursorPosition(0);
    on_ = true;
}

void TypeOver::Key(MTextBox& box, int keyCode, int shift) {
    if (!on_ || keyCode < key::Space || keyCode > kLastTypingKey) return;
    on_ = false;
    // A command with Ctrl or Alt (Ctrl+C, Alt+D) keeps the text.
    if (keyCode >= key::D0 && (shift & 6) == 0) box.clear();
}

}  // namespace mv
