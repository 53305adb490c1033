#include "forms/TypeOver.h"

#include <QTextCursor>

#include "base/KeyCodes.h"
#include "forms/Controls.h"

namespace mv {

namespace {
constexpr int kLastTypingKey = 122;

// A punctuation key (- . , / ; ' [ ] \ = `) types its character as a letter
// does: typed first, it replaces the text too (a minus starts an amount).
// Boxes hear these 300 above their code, as function keys.
bool TypesPunctuation(int keyCode) {
    const int code = keyCode > 300 ? keyCode - 300 : keyCode;
    return (code >= 186 && code <= 192) || (code >= 219 && code <= 222);
}

// Whether a key ends type-over, and whether it empties the box first.
bool EndsTypeOver(bool on, int keyCode) {
    return on && ((keyCode >= key::Space && keyCode <= kLastTypingKey) || TypesPunctuation(keyCode));
}
bool ReplacesText(int keyCode, int shift) {
    return (keyCode >= key::D0 || TypesPunctuation(keyCode)) && (shift & 6) == 0;
}
}  // namespace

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
    if (!EndsTypeOver(on_, keyCode)) return;
    on_ = false;
    // A command with Ctrl or Alt (Ctrl+C, Alt+D) keeps the text.
    if (ReplacesText(keyCode, shift)) box.clear();
}

void TypeOver::Enter(MTextArea& box) {
    QTextCursor caret = box.textCursor();
    const bool allSelected = caret.hasSelection() && caret.selectedText().size() == box.Text().size();
    if (caret.position() > 1 && !allSelected) {
        on_ = false;
        return;
    }
    caret.setPosition(0);
    box.setTextCursor(caret);
    on_ = true;
}

void TypeOver::Key(MTextArea& box, int keyCode, int shift) {
    if (!EndsTypeOver(on_, keyCode)) return;
    on_ = false;
    if (ReplacesText(keyCode, shift)) box.clear();
}

}  // namespace mv
