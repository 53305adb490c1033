#pragma once
// The calendar shown in normal mode with the default layout (its handlers
// come with every fresh program state), on the 1920 x 1080 screen of
// CalendarFixture whose task bar takes the lowest 40 pixels; real mouse events
// come from Pointer.
// Shared by the calendar interaction, main menu and about box tests.

#include <QTimer>

#include "CalendarFixture.h"
#include "core/CalendarEvent.h"
#include "core/MainMVProc.h"
#include "core/MainMenu.h"
#include "forms/Controls.h"
#include "support/Pointer.h"

namespace mvtest {

class CalendarEventFixture : public CalendarFixture, protected Pointer {
protected:
    static constexpr int kWorkAreaBottom = 1040;

    void SetUp() override {
        CalendarFixture::SetUp();
        mv::SetWorkAreaForTests(QRect(0, 0, 1920, kWorkAreaBottom));
        mv::BuildCalendarWindow();
        mv::ShowCalendar();
        ASSERT_TRUE(mv::CalendarForm());
    }
    void TearDown() override {
        if (QTimer* t = mv::TimerForm().Timer2[1]) t->stop();
        mv::CloseMainMenu();
        mv::SetWorkAreaForTests({});
        CalendarFixture::TearDown();
    }

    mv::MImage* Image(int index) { return mv::CalendarImage(index); }
    void ShowAt(const QDate& date) { mv::ShowMonthOf(date); }
};

}  // namespace mvtest
