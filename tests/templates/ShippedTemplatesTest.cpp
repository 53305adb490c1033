// The templates a new data folder starts with: each one loads, finds its
// pictures and cuts the window to a real shape. A picture of each over a
// coloured desktop goes to build/screenshots/.
#include <QLabel>
#include <QPainter>

#include "core/CalendarFixture.h"
#include "core/DataFolder.h"
#include "templates/TemplateSource.h"

using namespace mv;
using mvtest::CalendarFixture;

class ShippedTemplatesTest : public CalendarFixture {};

TEST_F(ShippedTemplatesTest, EachTemplateShowsWithItsPicturesAndShape) {
    const QString assets = ShippedAssetsFolder();
    ASSERT_FALSE(assets.isEmpty());
    const SeedResult seeded = SeedDataFolder(dataDir(), assets);
    ASSERT_TRUE(seeded.ok()) << seeded.failure.toStdString();
    LoadTemplates();
    ASSERT_EQ(App().TemplateLines.size(), 4);
    BuildCalendarWindow();
    clock().Set(QDateTime(QDate(2026, 3, 18), QTime(9, 5)));  // a six-week month, a Wednesday
    App().ShownDate = clock().Today();

    for (int i = 0; i < App().TemplateLines.size(); ++i) {
        App().CurrentTemplateIndex = i;
        ApplyTemplate();
        const QString name = App().Settings.CurrentTemplateName;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(App().RegionRetries, 0);
        const QRegion shape = Window().mask();
        EXPECT_FALSE(shape.isEmpty());
        // Rounded corners or floating text: never the plain rectangle.
        EXPECT_NE(shape, QRegion(Window().rect()));
        for (int index = obj::PrevMonth; index <= obj::Background4; ++index) {
            MImage* image = CalendarImage(index);
            if (!image->isHidden()) {
                EXPECT_FALSE(image->Picture().isNull()) << index;
            }
        }
        EXPECT_EQ(Label(obj::Month).Caption(), "March");
        // Over a coloured desktop, as the window shows on one.
        QImage desktop(Window().size(), QImage::Format_RGB32);
        desktop.fill(QColor(46, 139, 87));
        QPainter p(&desktop);
        p.setClipRegion(shape);
        p.drawPixmap(0, 0, Window().grab());
        p.end();
        QLabel view;
        view.setPixmap(QPixmap::fromImage(desktop));
        view.resize(desktop.size());
        mvtest::SaveScreenshot(&view, "template-" + name.toLower().replace(' ', '-'));
    }
}
