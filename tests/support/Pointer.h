#pragma once
// Real mouse events for dialog tests: presses, releases and moves delivered
// to a control at a point of the screen, the pointer moved there first.
// Fixtures inherit it: class MyTest : public mvtest::AppFixture, protected mvtest::Pointer.

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace mvtest {

struct Pointer {
    // One mouse event at a point of the screen, delivered to `w`, with the
    // keyboard modifiers `keys` held.
    static void Send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held,
                     Qt::KeyboardModifiers keys = Qt::NoModifier) {
        ASSERT_TRUE(w);
        QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, keys);
        QApplication::sendEvent(w, &e);
    }
    // A press and release in `w` (at its middle, or at `local`), the pointer there.
    static void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint local = QPoint(-1, -1)) {
        ASSERT_TRUE(w);
        if (local.x() < 0) local = w->rect().center();
        const QPoint at = w->mapToGlobal(local);
        QCursor::setPos(at);
        QPointer<QWidget> guard(w);
        Send(w, QEvent::MouseButtonPress, at, button, button);
        if (guard) Send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // The pointer moves over `w` with no button held.
    static void Move(QWidget* w) {
        ASSERT_TRUE(w);
        const QPoint at = w->mapToGlobal(w->rect().center());
        QCursor::setPos(at);
        Send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    // Presses the left button in `w`, moves the pointer by `by` and lets go.
    static void Drag(QWidget* w, QPoint by, QPoint local = QPoint(-1, -1)) {
        ASSERT_TRUE(w);
        if (local.x() < 0) local = w->rect().center();
        const QPoint from = w->mapToGlobal(local);
        const QPoint to = from + by;
        QCursor::setPos(from);
        Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QCursor::setPos(to);
        Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
};

}  // namespace mvtest
