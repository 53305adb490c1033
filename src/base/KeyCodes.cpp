/*
 * Translates Qt key values to the dialog key codes declared in KeyCodes.h and back, and turns
 * modifier and mouse-button flags into summed bit codes. KeyCodeFromQt tries the following in
 * order, and the first hit wins: keypad keys (only when the keypad modifier is set), the letter,
 * digit and function-key ranges, the shifted-digit table, the named-key table, then Latin-1
 * capitals. QtKeyFromKeyCode walks the same ranges and the named table in the other direction. A
 * code that several Qt keys share, such as 186 for ";" and ":", therefore comes back as the first
 * key listed for it.
 */
#include "base/KeyCodes.h"

#include <array>
#include <utility>

namespace mv {

namespace {

// Keys that are not letters, digits or function keys, with their codes.
constexpr std::array<std::pair<int, int>, 52> kNamedKeys{{
    {Qt::Key_Backspace, key::Back},   {Qt::Key_Tab, key::Tab},          {Qt::Key_Backtab, key::Tab},
    {Qt::Key_Return, key::Return},    {Qt::Key_Enter, key::Return},     {Qt::Key_Shift, key::ShiftKey},
    {Qt::Key_Control, key::Control},  {Qt::Key_Alt, key::Menu},         {Qt::Key_AltGr, key::Menu},
    {Qt::Key_Pause, key::Pause},      {Qt::Key_CapsLock, key::Capital}, {Qt::Key_Escape, key::Escape},
    {Qt::Key_Space, key::Space},      {Qt::Key_PageUp, key::Prior},     {Qt::Key_PageDown, key::Next},
    {Qt::Key_End, key::End},          {Qt::Key_Home, key::Home},        {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},            {Qt::Key_Right, key::Right},      {Qt::Key_Down, key::Down},
    {Qt::Key_Insert, key::Insert},    {Qt::Key_Delete, key::Delete},    {Qt::Key_Meta, key::LWin},
    {Qt::Key_Super_L, key::LWin},     {Qt::Key_Super_R, key::RWin},     {Qt::Key_Menu, key::Apps},
    {Qt::Key_NumLock, key::NumLock},  {Qt::Key_ScrollLock, key::Scroll},
    // Punctuation keys of a US keyboard, shifted or not, give the key's code.
    {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},     {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},   {Qt::Key_Print, 44},
}};

// Shifted digits of a US keyboard: the key code is the digit's.
constexpr std::array<std::pair<int, int>, 10> kShiftedDigits{{
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
}};

// Only reached with the keypad modifier set. Keypad digits land on 96..105, so Qt::Key_7 gives 96
// + 7 = 103. Any other key returns 0, which lets the caller fall through to the plain mapping.
int KeypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return key::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return key::Multiply;
    case Qt::Key_Plus: return key::Add;
    case Qt::Key_Minus: return key::Subtract;
    // Whether the keypad's decimal key types a point or a comma, it gives Decimal (110).
    case Qt::Key_Period: case Qt::Key_Comma: return key::Decimal;
    case Qt::Key_Slash: return key::Divide;
    default: return 0;  // keypad arrows, Home, Enter ... are the plain keys
    }
}

}  // namespace

// Each modifier adds its own bit, so Shift+Alt gives 1 + 4 = 5. Meta and the keypad flag add
// nothing.
int ShiftState(Qt::KeyboardModifiers mods) {
    return (mods & Qt::ShiftModifier ? 1 : 0) + (mods & Qt::ControlModifier ? 2 : 0) +
           (mods & Qt::AltModifier ? 4 : 0);
}

// The keypad check must come first. Without it, keypad 5 would read as the digit key D5 (53). The
// same Qt key can give two codes: "*" is Multiply (106) with the keypad modifier, but the shifted
// 8 (56) without it.
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers mods) {
    if (mods & Qt::KeypadModifier) {
        if (const int code = KeypadCode(qtKey)) return code;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return key::A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return key::D0 + (qtKey - Qt::Key_0);
    // F1..F24 give 112..135, past the F12 name in the enum.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return key::F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, code] : kShiftedDigits)
        if (qt == qtKey) return code;
    for (const auto& [qt, code] : kNamedKeys)
        if (qt == qtKey) return code;
    // Latin-1 letters typed directly (e.g. a key with Ä) keep their upper-case code.
    if (qtKey >= 0xC0 && qtKey <= 0xDE) return qtKey;
    // Zero for any key in no range or table, so handlers can ignore it.
    return 0;
}

// Keypad codes (96..111) and Latin-1 capitals have no way back here and give Qt::Key_unknown. Each
// punctuation code comes back as its unshifted key, e.g. 186 as Qt::Key_Semicolon.
int QtKeyFromKeyCode(int code) {
    if (code >= key::A && code <= key::Z) return Qt::Key_A + (code - key::A);
    if (code >= key::D0 && code <= key::D9) return Qt::Key_0 + (code - key::D0);
    // F1 + 23 is 135, the code of F24, matching the forward range.
    if (code >= key::F1 && code <= key::F1 + 23) return Qt::Key_F1 + (code - key::F1);
    for (const auto& [qt, c] : kNamedKeys)
        if (c == code) return qt;
    return Qt::Key_unknown;
}

// Buttons other than left, right and middle (back, forward) give 0.
int MouseButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Several buttons held at once add up: left and middle give 1 + 4 = 5.
int MouseButtonsState(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) + (b & Qt::RightButton ? 2 : 0) + (b & Qt::MiddleButton ? 4 : 0);
}

}  // namespace mv
