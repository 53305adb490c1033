#pragma once
// The calendar in design mode on the 1920 x 1080 screen of CalendarFixture
// (3 screen pixels a design pixel across, 2.25 down), with a template of a
// 300 x 200 design-pixel window: the month, the year, a heading, a
// background picture and the day grid. Real mouse events with keys held.
// Shared by the designer and the properties dialog tests.

#include <QTest>

#include "core/CalendarEventFixture.h"
#include "templates/Designer.h"

namespace mvtest {

using namespace mv;

// A window of 300 x 200 design pixels (900 x 450 on the screen) with the
// month, the year, a heading, a background picture and the day grid.
inline QByteArray DesignJson() {
    return R"({
      "name": "Designer Test", "window": [100, 50, 300, 200], "showGrid": 0, "updateDays": 0,
      "stacking": [47, 12, 4, 10, 11, 1, 2, 43],
      "labels": {
        "1":  {"rect": [20, 10, 80, 16], "size": 12, "fore": "#ffffff", "back": "#000080", "backStyle": 1},
        "2":  {"rect": [110, 10, 50, 16], "size": 12, "fore": "#ffffff", "back": "#000080", "backStyle": 1},
        "4":  {"rect": [20, 40, 30, 16], "align": 2, "back": "#202020", "fore": "#ff0000", "backStyle": 1},
        "10": {"rect": [20, 40, 30, 16], "align": 2, "back": "#303030", "fore": "#ffffff", "backStyle": 1},
        "11": {"rect": [20, 40, 30, 16], "align": 2, "back": "#ffff00", "backStyle": 1},
        "12": {"rect": [20, 40, 30, 16], "back": "#101010", "fore": "#e0e0e0", "backStyle": 1},
        "43": {"rect": [20, 170, 150, 16], "back": "#008000", "fore": "#ffffff", "backStyle": 1, "text": "Heading"}
      },
      "images": {
        "47": {"rect": [200, 100, 60, 40], "border": 1}
      }
    })";
}

class DesignerFixture : public mvtest::CalendarEventFixture {
protected:
    void SetUp() override {
        CalendarEventFixture::SetUp();
        UseTemplate(DesignJson());
        EnterDesigner();
        ASSERT_TRUE(DesignerActive());
    }

    QWidget* Object(int index) { return CalendarControl(index); }
    QRect Rect(int index) { return Object(index)->geometry(); }

    // Presses the left button at `local` in `w`, moves the pointer by `by`
    // in `steps` steps and lets go, with `keys` held throughout.
    void DragBy(QWidget* w, QPoint local, QPoint by, Qt::KeyboardModifiers keys = Qt::NoModifier, int steps = 2) {
        const QPoint from = w->mapToGlobal(local);
        Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
        if (steps > 1) Send(w, QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton, keys);
        Send(w, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton, keys);
        Send(w, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton, keys);
    }
    void ShiftClick(int index) {
        QWidget* w = Object(index);
        const QPoint at = w->mapToGlobal(w->rect().center());
        Send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        Send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Window().Text1[0], key, mods);
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        for (int i = 1; i <= obj::kLast; ++i)
            if (IsSelected(i)) out.push_back(i);
        return out;
    }
    // Stacking order of the objects among the window's children, back to front.
    int StackPlace(int index) {
        const QObjectList& children = Window().children();
        return static_cast<int>(children.indexOf(Object(index)));
    }
};

}  // namespace mvtest
