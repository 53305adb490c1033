// Normal mode of the calendar window and its shape: the window is cut to
// the runs of its opaque pixels (RegionRuns.h), and navigation images marked
// transparent are blended with what lies beneath them.

#include "core/CalendarWindow.h"
#include "base/MonthGrid.h"
#include "core/CoreHooks.h"
#include "core/RegionRuns.h"
#include "base/Clock.h"
#include "base/StdProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

bool Pointing(int index) {
    return (index >= obj::Today && index <= obj::LastDay) || index == obj::PrevMonth || index == obj::NextMonth ||
           index == obj::Background3 || index == obj::Background4;
}

// The image's picture with every pixel of the scheme's back colour replaced
// by the window's pixel at the same place.
void BlendNavigationImage(MImage& image, const QImage& window) {
    if (image.Transparent == 0 || !FileExists(image.Tag)) return;
    QImage picture(image.Tag);
    if (picture.isNull()) return;
    picture = picture.convertToFormat(QImage::Format_RGB32);
    if (image.Stretch() && picture.size() != image.size()) picture = picture.scaled(image.size());
    const Colour back = App().Scheme().BackColor;
    const QRgb clear = qRgb(back & 255, (back >> 8) & 255, (back >> 16) & 255);
    const QRect inside = window.rect();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const int wy = image.y() + y;
        for (int x = 0; x < picture.width(); ++x) {
            const int wx = image.x() + x;
            if ((row[x] & 0xffffff) == (clear & 0xffffff) && inside.contains(wx, wy)) row[x] = window.pixel(wx, wy);
        }
    }
    image.SetPicture(QPixmap::fromImage(picture));
    image.resize(picture.size());
}

}  // namespace

void ShowCalendar() {
    TForm* form = CalendarForm();
    if (!form) return;
    CalendarState& cal = Cal();
    // The designer's selection ends with design mode: flags and red marks.
    for (CalendarObject& o : cal.Objects) o.Selected = false;
    form->Shape2.UnloadAll();
    form->show();

    MLabel* clock = form->Label1[obj::Time];
    if (clock && !clock->isHidden()) clock->SetCaption(ClockText(TheClock().Now().time()));

    form->Tag = QStringLiteral("1");
    form->setWindowTitle(QString());
    RunHook(TheCoreHooks().CloseMainMenu);
    if (MShape* hover = HoverFrame()) hover->hide();

    for (int i = 1; i <= obj::kLast; ++i) {
        QWidget* control = cal.Objects[static_cast<size_t>(i)].Control;
        if (!control) continue;
        control->setToolTip(QString());
        control->setCursor(Pointing(i) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    form->setCursor(Qt::ArrowCursor);

    for (CalendarObject& o : cal.Objects)
        if (o.SelectionFrame) o.SelectionFrame->hide();
    App().ModalDialogOpen = 0;
    BuildWindowRegion();
    StackCalendar();
}

void BuildWindowRegion() {
    TForm* form = CalendarForm();
    if (!form) return;
    std::vector<MImage*> hidden;
    for (int i : {obj::PrevMonth, obj::NextMonth}) {
        MImage* image = form->Image1[i];
        if (!image || image->Transparent != 1) continue;
        if (!image->isHidden()) hidden.push_back(image);
        image->hide();
    }
    // Rendered off-screen, so the window needs no place above the others;
    // straight into the format the runs are read from.
    form->show();
    QImage capture(form->size(), QImage::Format_RGB32);
    form->render(&capture);
    const std::vector<QRect> runs = OpaqueRuns(capture);
    if (runs.empty() && App().RegionRetries <= 2) {
        // Nothing opaque: most likely the window was not drawn yet. Applying
        // the template again builds the shape anew, so this run ends here.
        ++App().RegionRetries;
        TheClock().Wait(500);
        ApplyTemplate();
        return;
    }
    form->SetShape(RegionFromRuns(runs, form->size()));
    for (MImage* image : hidden) {
        BlendNavigationImage(*image, capture);
        image->show();
    }
    StackCalendar();
    form->update();
}

void StackCalendar() {
    TForm* form = CalendarForm();
    if (!form) return;
    if (App().Settings.AlwaysOnTop == 1) {
        form->SetTopmost(true);
        form->raise();
    } else {
        form->SetBottommost(true);
        form->lower();
    }
}

void ClearWindowRegion() {
    TForm* form = CalendarForm();
    if (!form) return;
    form->SetShape(QRegion());
    form->update();
}

}  // namespace mv
