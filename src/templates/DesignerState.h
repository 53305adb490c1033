#pragma once
// The designer's state, shared by its parts (Designer.cpp, DesignerUndo.cpp,
// Properties.cpp); the program state keeps one, made fresh by ResetApp.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

#include "base/AppState.h"
#include "base/ModuleSet.h"
#include "templates/Designer.h"

namespace mv {

// The look of one object (or the window) before a change, as undo puts it back.
struct ObjectSnapshot {
    int What = target::None;  // object index or target::Window
    QRect Rect;               // screen pixels (the window's on the desktop)
    QFont Font;
    int Alignment = 0;
    Colour Fore = 0, Back = 0;
    int BorderStyle = 0;
    int BackStyle = 0;
    bool Visible = true;
    QString Caption;
    int Transparent = 0;
    QString Picture;
};

struct DesignerState {
    int currentObject = 0;          // last pressed with the left button without Shift
    int grabbed = target::None;     // what the press grabbed for moving or stretching
    QPoint grabPoint;               // the press, within the grabbed thing
    int stretchMode = 0;            // 0 none, 1 to 8 the edge or corner
    bool moving = false;
    bool bandActive = false;        // a selection rectangle is being drawn
    int moveThrottle = 0;           // every third mouse move does nothing
    int frameAround = target::None; // what the active frame stands around
    static constexpr int kMaxSteps = 100;
    std::vector<std::vector<ObjectSnapshot>> steps;  // steps[0] is step 1
    int undoDepth = 0;
};

inline DesignerState& Designer() { return Module<DesignerState>(); }

// Whether an object may be selected, moved or stretched in design mode.
bool Selectable(int index);
bool Movable(int index);
bool Stretchable(int index);

}  // namespace mv
