// Gives the calendar window the look of the template at CurrentTemplateIndex:
// the window's place, the template settings, every stored object's record
// in order, the stacking, then the month and the shape.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/CoreHooks.h"
#include "core/MainMVProc.h"
#include "core/TemplateRecord.h"
#include "forms/RunControlProc.h"
#include "base/StdProc.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// A field's number by the usual text-to-number rules; nothing for an empty
// or unreadable field.
std::optional<double> Number(const QString& field) {
    const QString text = field.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> Whole(const QString& field) {
    const auto v = Number(field);
    if (!v || std::fabs(*v) > 2e9) return std::nullopt;
    return static_cast<int>(RoundHalfEven(*v));
}

// A colour field (red + 256 * green + 65536 * blue); nothing for a number
// that is no such colour.
std::optional<Colour> ColourValue(const QString& field) {
    const auto v = Number(field);
    if (!v || *v < 0 || *v > kWhite) return std::nullopt;
    return static_cast<Colour>(*v);
}

void SetFlag(int& target, const QString& field) {
    if (const auto v = Whole(field)) target = *v;
}

// Left, top, width and height in design pixels, as screen pixels; an empty
// field keeps the value of `current`. A value no screen holds is cut to one
// that the arithmetic can (the window and the objects are bounded after).
QRect TemplateRect(const QString& line, int first, QRect r) {
    const auto& s = App().Screen;
    constexpr double kFarthest = 1e6;  // design pixels
    auto px = [&](int offset, double scale) -> std::optional<int> {
        const auto v = Number(TemplateField(line, first + offset));
        if (!v) return std::nullopt;
        return static_cast<int>(std::lround(std::clamp(*v, -kFarthest, kFarthest) * scale));
    };
    if (const auto v = px(0, s.ScaleX)) r.moveLeft(*v);
    if (const auto v = px(1, s.ScaleY)) r.moveTop(*v);
    if (const auto v = px(2, s.ScaleX); v && *v >= 0) r.setWidth(*v);
    if (const auto v = px(3, s.ScaleY); v && *v >= 0) r.setHeight(*v);
    return r;
}

// An object lies on the window or beside it, and is at most as large as a
// screen: beyond that it shows nothing and only costs memory.
void ApplyRect(QWidget& w, const QString& line, int first) {
    QRect desktop;
    for (const QRect& area : WorkAreas()) desktop |= area;
    const int wide = std::max(1, desktop.width()), high = std::max(1, desktop.height());
    const QRect r = TemplateRect(line, first, w.geometry());
    w.setGeometry(std::clamp(r.left(), -wide, wide), std::clamp(r.top(), -high, high), std::min(r.width(), wide),
                  std::min(r.height(), high));
}

void ApplyVisible(QWidget& w, const QString& field) {
    if (const auto v = Whole(field)) w.setVisible(*v != 0);
}

void ApplyLabel(MLabel& label, int index, const QString& line, int first) {
    auto field = [&](int offset) { return TemplateField(line, first + offset); };
    ApplyRect(label, line, first);
    QFont font = label.font();
    if (const QString name = field(lf::FontName).trimmed(); !name.isEmpty()) font.setFamily(name);
    if (const auto size = Number(field(lf::FontSize)); size && *size > 0)
        font.setPointSizeF(CalendarFontSize(RoundHalfEven(*size)));
    if (const QString style = field(lf::FontStyle).trimmed(); !style.isEmpty()) ApplyFontStyle(font, style);
    label.setFont(font);
    if (const auto v = Whole(field(lf::Alignment)); v && *v >= 0 && *v <= 2) label.SetAlignment(*v);
    if (const auto c = ColourValue(field(lf::ForeColor))) label.SetForeColor(*c);
    if (const auto v = Whole(field(lf::BorderStyle))) label.SetBorderStyle(*v);
    if (const auto v = Whole(field(lf::BackStyle))) label.SetBackStyle(*v);
    if (const auto c = ColourValue(field(lf::BackColor))) label.SetBackColor(*c);
    ApplyVisible(label, field(lf::Visible));
    if (index == obj::Heading || index == obj::FootLine) label.SetCaption(field(lf::Text));
}

void ApplyImage(MImage& image, const QString& line, int first) {
    auto field = [&](int offset) { return TemplateField(line, first + offset); };
    ApplyRect(image, line, first);
    if (const auto v = Whole(field(imf::BorderStyle))) image.SetBorderStyle(*v);
    if (const auto v = Whole(field(imf::Transparent))) image.Transparent = *v;
    ApplyVisible(image, field(imf::Visible));
    QString file = field(imf::Picture);
    // A picture moved since the template was saved is looked for in IMAGES.
    if (file.trimmed().isEmpty()) file.clear();
    else if (!FileExists(file)) file = MediaPath(file, MediaPicture);
    image.Tag = file;
    if (FileExists(file)) image.LoadPicture(file);
}

void ApplyStacking(TForm& form, const QString& line) {
    QStringList entries;
    for (int i = 0; i < tf::StackEntries; ++i) entries.append(TemplateField(line, tf::StackFirst + i));
    // Ranks belong to the template being applied.
    auto& objects = Cal().Objects;
    for (CalendarObject& o : objects) o.ZRank = 0;
    auto front = [&](int index) {
        if (QWidget* w = CalendarControl(index)) w->raise();
    };
    for (const ObjectRank& entry : ReadStackingList(entries)) {
        if (entry.Object > obj::kLast) continue;
        front(entry.Object);
        objects[static_cast<size_t>(entry.Object)].ZRank = entry.Rank;
        if (entry.Object == obj::Saturday)
            for (int i = obj::Monday; i <= obj::Friday; ++i) front(i);
        if (entry.Object == obj::FirstDay)
            for (int i = obj::FirstDay + 1; i <= obj::LastDay; ++i) front(i);
    }
    for (int i : {obj::PrevMonth, obj::NextMonth})
        if (MImage* image = form.Image1[i]; image && !image->isHidden()) image->raise();
}

}  // namespace

void ApplyTemplate() {
    TForm* form = CalendarForm();
    if (!form) return;
    RunHook(TheCoreHooks().ClearUndoHistory);
    ClearWindowRegion();
    AppState& app = App();
    const int at = app.CurrentTemplateIndex;
    const QString line = at >= 0 && at < app.TemplateLines.size() ? app.TemplateLines[at] : QString();
    app.Settings.CurrentTemplateName = TemplateField(line, tf::Name);

    // However the template was made, the calendar fits the screen and can be reached.
    form->setGeometry(KeepOnWorkAreas(TemplateRect(line, tf::Left, form->geometry()), WorkAreas()));
    TemplateSettings& settings = Cal().Settings;
    SetFlag(settings.TemplateBorder, TemplateField(line, tf::TemplateBorder));
    SetFlag(settings.ArrangeWeekDays, TemplateField(line, tf::ArrangeWeekDays));
    SetFlag(settings.ShowGrid, TemplateField(line, tf::ShowGrid));
    if (const auto c = ColourValue(TemplateField(line, tf::GridBorderColor))) settings.GridBorderColor = *c;

    for (int index : kStoredObjects) {
        const int first = ObjectFieldOffset(index);
        if (IsImageObject(index)) {
            if (MImage* image = form->Image1[index]) {
                image->hide();
                ApplyImage(*image, line, first);
            }
        } else if (MLabel* label = form->Label1[index]) {
            label->hide();
            ApplyLabel(*label, index, line, first);
        }
    }
    SetFlag(settings.UpdateDays, TemplateField(line, ObjectFieldOffset(obj::Time) + lf::UpdateDays));
    SetFlag(settings.CombineMonthYear, TemplateField(line, tf::CombineMonthYear));
    SetFlag(settings.ShortWeekDayName, TemplateField(line, tf::ShortWeekDayName));

    ApplyStacking(*form, line);
    if (MLabel* keeper = DayStyleKeeper(); keeper && form->Label1[obj::FirstDay])
        CopyLabelStyle(*keeper, *form->Label1[obj::FirstDay], true);

    FillObjectTable();
    SetMonthCaptions();
    LayoutMonth();
    DrawBorder();
    ShowCalendar();

    MLabel* clock = form->Label1[obj::Time];
    if (clock && !clock->isHidden()) StartClockTimer();
    StackCalendar();
}

}  // namespace mv
