#pragma once
// Event codes that the generic form hands to the router. Dialog handlers
// switch on them; the numbers are part of the routing contract and must
// never be renumbered.

namespace mv::ev {

enum : int {
    FormMouseMove = 2,
    FormMouseUp = 3,
    Text1KeyDown = 6,
    Text1Change = 7,
    Text1GotFocus = 8,
    Text1LostFocus = 9,
    Label1MouseMove = 11,
    Label1Click = 12,
    Label1ReleaseOutside = 13,
    Label2MouseUp = 15,
    Image1MouseMove = 22,
    Image1MouseUp = 24,
    Image1DblClick = 25,
    Image3MouseUp = 27,
    Check1ReleaseOutside = 30,
    Check1MouseMove = 31,
    Timer = 36,
    Text2KeyDown = 43,
    Text2GotFocus = 44,
    Text2LostFocus = 45,
    Label2MouseMove = 47,
    Label3MouseMove = 48,
    Label3MouseUp = 50,
    ButtonClick = 52,
    ButtonReleaseOutside = 53,
    Option1ReleaseOutside = 55,
    MVButPicture1Click = 58,
    MVButPicture1MouseUp = 59,
    ListReload = 60,  // an editor asks its list view to reload
    FormMouseDown = 101,
    Label1MouseDown = 110,
    Label2MouseDown = 114,
    Image1MouseDown = 121,
    Image3MouseDown = 126,
    Picture1MouseDown = 128,
    Check1Click = 129,
    Text1MouseDown = 142,
    Text2MouseDown = 146,
    Label3MouseDown = 149,
    ButtonDown = 151,
    Option1Click = 154,
    MVButPicture1MouseDown = 156,
};

// Origin of a mouse-wheel turn translated into an arrow key.
constexpr int kWheelOrigin = 522;

}  // namespace mv::ev
