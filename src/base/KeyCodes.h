#pragma once
// The one mapping from Qt keys to the key codes the dialogs work with
// (Enter 13, Esc 27, PgUp 33 .. Down 40, Delete 46, digits 48-57, letters
// 65-90, keypad 96-111, F1 112 ..). Handlers only ever see these codes.

#include <Qt>

namespace mv {

namespace key {
enum : int {
    Back = 8, Tab = 9, Return = 13, ShiftKey = 16, Control = 17, Menu = 18, Pause = 19,
    Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
    Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
    D0 = 48, D9 = 57, A = 65, Z = 90, LWin = 91, RWin = 92, Apps = 93,
    Numpad0 = 96, Numpad9 = 105, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
    F1 = 112, F12 = 123, NumLock = 144, Scroll = 145,
};
}  // namespace key

// Shift state as the dialogs see it: 1 Shift, 2 Ctrl, 4 Alt, summed.
int ShiftState(Qt::KeyboardModifiers mods);

// The key code of a Qt key; 0 when the key has no code (a dead key).
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers mods);

// The Qt key that produces `code` (for synthesising key presses in tests and
// for handing a changed key back to a text box); Qt::Key_unknown when none.
int QtKeyFromKeyCode(int code);

// Mouse button as the dialogs see it: 1 left, 2 right, 4 middle.
int MouseButtonCode(Qt::MouseButton b);
int MouseButtonsState(Qt::MouseButtons b);

}  // namespace mv
