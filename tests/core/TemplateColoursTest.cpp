// The colour fields of a template record as the calendar applies them: a
// number that is no RGB colour (a damaged or hand-edited Tmplt.mvf) leaves
// the colour as it was.
#include "core/CalendarFixture.h"

using namespace mv;
using mvtest::CalendarFixture;

class TemplateColoursTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        BuildCalendarWindow();
    }
    void Apply(const QStringList& fields) {
        App().TemplateLines = {MakeLocatedLine(1, 0, JoinFields(fields))};
        App().CurrentTemplateIndex = 0;
        ApplyTemplate();
    }
};

TEST_F(TemplateColoursTest, ANumberThatIsNoColourLeavesTheColourAsItWas) {
    const QStringList grid = Fields(GridJson("Grid"));
    const int sunday = ObjectFieldOffset(obj::Sunday);
    for (const char* value : {"16777216", "4294967296", "1e11", "1e300", "-1"}) {
        Apply(grid);
        QStringList fields = grid;
        fields[sunday + lf::ForeColor] = value;
        fields[sunday + lf::BackColor] = value;
        fields[tf::GridBorderColor] = value;
        Apply(fields);
        EXPECT_EQ(Label(obj::Sunday).ForeColor(), Rgb(255, 0, 0)) << value;
        EXPECT_EQ(Label(obj::Sunday).BackColor(), Rgb(0x20, 0x20, 0x20)) << value;
        EXPECT_EQ(Cal().Settings.GridBorderColor, Rgb(0x40, 0x40, 0x40)) << value;
    }
    // White, the highest colour, is one.
    QStringList fields = grid;
    fields[sunday + lf::ForeColor] = QString::number(kWhite);
    Apply(fields);
    EXPECT_EQ(Label(obj::Sunday).ForeColor(), kWhite);
}
