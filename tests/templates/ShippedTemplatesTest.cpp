// The templates a new data folder starts with: each one loads, finds its
// pictures and cuts the window to a real shape, and fits at the common
// screen sizes. Pictures of each over a coloured desktop go to
// build/screenshots/.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "core/CalendarFixture.h"
#include "core/DataFolder.h"
#include "forms/TForm.h"
#include "templates/TemplateSource.h"

using namespace mv;
using mvtest::CalendarFixture;

namespace {
QString Text(const QRect& r) {
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

class ShippedTemplatesTest : public CalendarFixture {
protected:
    // The calendar over a coloured desktop, cut to its shape, as the window shows on one.
    void SaveTemplatePicture(const QString& name) {
        const QRegion shape = Window().Shape();
        QImage desktop(Window().size(), QImage::Format_RGB32);
        desktop.fill(QColor(46, 139, 87));
        QPainter p(&desktop);
        p.setClipRegion(shape.isEmpty() ? QRegion(Window().rect()) : shape);
        p.drawPixmap(0, 0, Window().grab());
        p.end();
        QLabel view;
        view.setPixmap(QPixmap::fromImage(desktop));
        view.resize(desktop.size());
        mvtest::SaveScreenshot(&view, "template-" + name);
    }

    // What does not fit in the shown month: visible objects and grid lines
    // outside the window, captions wider or taller than their labels in the
    // labels' own fonts (one line high, within the label's border).
    QStringList Misfits() {
        QStringList found;
        const QRect window(QPoint(0, 0), Window().size());
        for (int index = 1; index <= obj::kLast; ++index) {
            const QWidget* control = CalendarControl(index);
            if (!control || control->isHidden()) continue;
            if (!window.contains(control->geometry()))
                found << QStringLiteral("object %1 at %2 outside %3").arg(index).arg(Text(control->geometry()),
                                                                                   Text(window));
            const MLabel* label = CalendarLabel(index);
            if (!label || label->Caption().isEmpty()) continue;
            QFont font = label->font();
            font.setStyleStrategy(QFont::NoAntialias);  // as the calendar draws it
            const QFontMetrics fm(font);
            const QSize text(fm.horizontalAdvance(label->Caption()), fm.height());
            const QSize room = label->size() - (label->BorderStyle() == 1 ? QSize(4, 2) : QSize(0, 0));
            if (text.width() > room.width() || text.height() > room.height())
                found << QStringLiteral("object %1 \"%2\" is %3 x %4 in %5 x %6")
                             .arg(index)
                             .arg(label->Caption())
                             .arg(text.width())
                             .arg(text.height())
                             .arg(room.width())
                             .arg(room.height());
        }
        for (int i = 5; i <= 20; ++i) {
            const MLine* line = Window().Line1[i];
            if (!line || line->isHidden()) continue;
            // The line's widget has room around the line; the line runs from end to end.
            const QRect run = QRect(QPoint(line->X1(), line->Y1()), QPoint(line->X2(), line->Y2())).normalized();
            if (!window.contains(run)) found << QStringLiteral("grid line %1 at %2").arg(i).arg(Text(run));
        }
        return found;
    }
};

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
        const QRegion shape = Window().Shape();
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
        SaveTemplatePicture(name.toLower().replace(' ', '-'));
    }
}

// The shipped looks at the common screen sizes: every visible object lies in
// the window and the window on the screen, and every caption fits its label
// in the label's own font, over a whole year of month names, the widest week
// day and the widest clock. A picture of each at each size goes to
// build/screenshots/.
TEST_F(ShippedTemplatesTest, EachTemplateFitsAtTheCommonScreenSizes) {
    const SeedResult seeded = SeedDataFolder(dataDir(), ShippedAssetsFolder());
    ASSERT_TRUE(seeded.ok()) << seeded.failure.toStdString();
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(size.toStdString());
        SetScreenSizeForTests(screen);
        InitScreenMetrics();
        LoadTemplates();
        ASSERT_EQ(App().TemplateLines.size(), 4);
        delete CalendarForm();
        BuildCalendarWindow();
        // Wednesday 30 September, 12:58 PM: the longest week-day name and clock.
        clock().Set(QDateTime(QDate(2026, 9, 30), QTime(12, 58)));
        for (int i = 0; i < App().TemplateLines.size(); ++i) {
            App().ShownDate = clock().Today();
            App().CurrentTemplateIndex = i;
            ApplyTemplate();
            const QString name = App().Settings.CurrentTemplateName;
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(Window().geometry())) << Text(Window().geometry()).toStdString();
            SaveTemplatePicture(name.toLower().replace(' ', '-') + "-" + size);
            QStringList misfits;
            for (int month = 1; month <= 12; ++month) {
                ShowMonth(2026, month);
                SetMonthCaptions();
                for (const QString& m : Misfits())
                    if (!misfits.contains(m)) misfits << m;
            }
            EXPECT_TRUE(misfits.isEmpty()) << misfits.join("\n").toStdString();
        }
    }
}
