// The property sheet of design mode and its three pick lists.
#include "templates/Properties.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>

#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "core/CalendarWindow.h"
#include "core/TemplateRecord.h"
#include "forms/ButtonProc.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "templates/DesignerState.h"
#include "templates/TemplateProc.h"

namespace mv {

namespace {

constexpr int kWidth = 377;
constexpr Colour kDialogBack = Rgb(192, 192, 192);
constexpr Colour kTitleBack = Rgb(136, 135, 134);
constexpr Colour kButtonColour = Rgb(140, 166, 107);
const QString kFont = QStringLiteral("MS SANS SERIF");
constexpr int kTitleLabel = 25;
constexpr int kObjectsRow = 52;  // "Template" in the list of objects

// Controls of the dialog by index.
enum Swatch : int { ForeSwatch = 11, BackSwatch = 13, GridSwatch = 24 };
enum Picture : int {
    CloseButton = 2, ChangeObjectButton = 3, ForeButton = 4, BackButton = 5, BrowseButton = 6, SaveButton = 8,
    SaveAsNewButton = 9, CloseDesignerButton = 10, GridButton = 11,
};
enum FieldBox : int { FontNameBox = 5, FontSizeBox = 7 };
enum Box : int { CaptionBox = 5, PictureBox = 6 };

struct PropertiesState {
    QPointer<TForm> form;
    int target = target::None;
    QPointF place{-1, -1};  // the dialog's left and top, design pixels; kept for the run
    QString lastPictureFolder;
    MenuClass objects, fonts, sizes;
    ~PropertiesState() { delete form.data(); }
};

PropertiesState& State() { return Module<PropertiesState>(); }

// The stored objects in the order of the list of objects, then the template.
std::vector<int> ListedObjects() {
    std::vector<int> out(kStoredObjects.begin(), kStoredObjects.end());
    out.push_back(kObjectsRow);
    return out;
}

TForm& Form() {
    PropertiesState& s = State();
    if (!s.form) s.form = new TForm();
    return *s.form;
}

// ---- building ---------------------------------------------------------------

void Caption(TForm& f, int index, const QString& text, double left, double top, double width) {
    CreateControl(f, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = width,
                      .Height = 14, .Text = text, .BackColor = kDialogBack, .FontName = kFont, .FontSize = 8,
                      .FontStyle = QStringLiteral("1")});
    if (MLabel* label = f.Label1[index]) label->SetCentredVertically(true);  // level with the box beside it
}

void TextBox(TForm& f, int index, const QString& text, double left, double top, double width) {
    CreateControl(f, {.Kind = ControlKind::Text1, .Index = index, .Left = left, .Top = top, .Width = width,
                      .Height = 14, .Text = text, .BackColor = kWhite, .FontName = kFont, .FontSize = 8,
                      .Bordered = true});
}

// The small button that applies what was typed in the box beside it.
void ApplyButton(TForm& f, int index, double left, double top) {
    CreateButton(f, {.Set = ButtonSet::Set1, .Index = index, .Left = left, .Top = top, .Width = 16, .Height = 14,
                     .Text = QStringLiteral("OK"), .BackColor = kDialogBack, .FontName = kFont, .FontSize = 7,
                     .Alignment = 2, .FontStyle = QStringLiteral("1")});
}

void PictureButton(TForm& f, int index, const QString& caption, double left, double top, double width) {
    CreateControl(f, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top, .Width = width,
                      .Height = 16, .Text = caption, .BackColor = kButtonColour, .FontName = kFont, .FontSize = 8,
                      .Alignment = 2});
    DrawPictureButton(f.MVButPicture1[index], kButtonColour, QStringLiteral("UP"), App().Scheme().ButtonStyle, 1,
                      index, f, 0, 0, 0);
}

void ColourSwatch(TForm& f, int index, Colour colour, double left, double top) {
    CreateControl(f, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = 20,
                      .Height = 14, .BackColor = colour, .Bordered = true});
}

QFont ToggleFont() { return MakeFont(kFont, ControlFontSize(8), QString()); }

struct Opt {
    int index;
    const char* caption;
    double left, width;
};

// Option buttons that exclude one another, in a frame of their own;
// `checked` is the index of the one set.
void OptionGroup(TForm& f, int frame, double top, std::initializer_list<Opt> opts, int checked) {
    double left = 1e9, right = 0;
    for (const Opt& o : opts) {
        left = std::min(left, o.left);
        right = std::max(right, o.left + o.width);
    }
    CreateControl(f, {.Kind = ControlKind::Frame1, .Index = frame, .Left = left, .Top = top, .Width = right - left,
                      .Height = 16, .BackColor = kDialogBack});
    MFrame* box = f.Frame1[frame];
    for (const Opt& o : opts) {
        CreateControl(f, {.Kind = ControlKind::Option1, .Index = o.index, .Left = o.left, .Top = top + 1,
                          .Width = o.width, .Height = 14, .Text = QString::fromLatin1(o.caption),
                          .BackColor = kDialogBack, .FontName = kFont, .FontSize = 8});
        MOption* option = f.Option1[o.index];
        if (!option) continue;
        // Check boxes and options take the form's font unless given their own.
        option->setFont(ToggleFont());
        if (box) {
            const QPoint at = option->pos() - box->pos();
            option->setParent(box);
            option->move(at);
            option->show();
        }
        option->SetValue(o.index == checked ? 1 : 0);
    }
}

void YesNo(TForm& f, int yes, double top, bool on, double yesLeft, double noLeft) {
    OptionGroup(f, yes, top, {{yes, "Yes", yesLeft, 45}, {yes + 1, "No", noLeft, 40}}, on ? yes : yes + 1);
}

class RowBuilder {
public:
    explicit RowBuilder(TForm& f) : f_(f) {}
    double y = 20;
    void Separator() {
        CreateControl(f_, {.Kind = ControlKind::Line1, .Index = line_++, .Left = 1, .Top = y + 1, .Width = 375,
                           .Height = y + 1, .BackColor = Rgb(90, 90, 90)});
        y += 3;
    }
private:
    TForm& f_;
    int line_ = 1;
};

QString Number(int v) { return QString::number(v); }

int FontPoints(const MLabel& label) { return StoredFontSize(label.font().pointSizeF()); }

double BuildObjectRows(TForm& f, int what) {
    RowBuilder rows(f);
    QWidget* control = CalendarControl(what);
    MLabel* label = IsImageObject(what) ? nullptr : CalendarLabel(what);
    MImage* image = IsImageObject(what) ? CalendarImage(what) : nullptr;
    const TemplateSettings& settings = Cal().Settings;

    if (what != obj::Saturday && what != obj::FirstDay) {
        const double y = rows.y + 4;
        const QRect r = control->geometry();
        struct Field {
            int index;
            const char* caption;
            double captionLeft, boxLeft;
            int value;
        };
        for (const Field& p : {Field{1, "Left :", 5, 33, r.x()}, Field{2, "Top :", 89, 120, r.y()},
                               Field{3, "Width :", 172, 211, r.width()}, Field{4, "Height :", 270, 313, r.height()}}) {
            Caption(f, 30 + p.index, QString::fromLatin1(p.caption), p.captionLeft, y, p.boxLeft - p.captionLeft);
            TextBox(f, p.index, Number(p.value), p.boxLeft, y, 28);
            ApplyButton(f, p.index, p.boxLeft + 29, y);
        }
        rows.y += 26;
        rows.Separator();
    }
    if (label) {
        const double y = rows.y + 17;
        const QFont font = label->font();
        const FieldBoxSpec box{.Index = FontNameBox, .Text = font.family(), .Left = 5, .Top = y, .Width = 120,
                               .Height = 16, .Caption = QStringLiteral("Font Name"), .ForeColor = kBlack,
                               .BackColor = kWhite, .CaptionForeColor = kBlack, .BoxBorderColor = kBlack,
                               .FontName = kFont, .FontSize = 8};
        CreateFieldBox(f, box);
        FieldBoxSpec size = box;
        size.Index = FontSizeBox;
        size.Text = Number(FontPoints(*label));
        size.Left = 130;
        size.Width = 40;
        size.Caption = QStringLiteral("Size");
        CreateFieldBox(f, size);
        for (int i : {FontNameBox, FontSizeBox}) {
            // The drop button shows its arrow on its caption.
            MLabel* face = f.ButLabel1[i];
            if (MLabel* arrow = f.ButTextLabel1[i]; face && arrow) {
                arrow->setGeometry(face->geometry().adjusted(2, 2, -2, -2));
                arrow->SetAlignment(2);
                arrow->SetCentredVertically(true);
                arrow->SetCaption(QString(QChar(0x25BC)));
            }
            if (MLabel* caption = f.Label1[i + 1]) caption->SetBackColor(kDialogBack);
        }
        struct Check {
            int index;
            const char* caption;
            double left, width;
            bool on;
        };
        for (const Check& c : {Check{1, "Bold", 190, 38, font.bold()}, Check{2, "UnderLine", 230, 62, font.underline()},
                               Check{3, "Italic", 295, 45, font.italic()}}) {
            CreateControl(f, {.Kind = ControlKind::Check1, .Index = c.index, .Left = c.left, .Top = y, .Width = c.width,
                              .Height = 14, .Text = QString::fromLatin1(c.caption), .BackColor = kDialogBack,
                              .FontName = kFont, .FontSize = 8});
            if (MCheck* check = f.Check1[c.index]) {
                check->setFont(ToggleFont());
                check->SetValue(c.on ? 1 : 0);
            }
        }
        rows.y += 36;
        if (what != obj::FirstDay) {
            Caption(f, 35, QStringLiteral("Alignment :"), 110, rows.y + 1, 66);
            OptionGroup(f, 1, rows.y, {{1, "Left", 180, 38}, {3, "Center", 220, 52}, {2, "Right", 285, 45}},
                        label->Alignment() + 1);
            rows.y += 20;
        }
        rows.Separator();

        const double c = rows.y + 4;
        Caption(f, 36, QStringLiteral("ForeColor :"), 5, c, 80);
        ColourSwatch(f, ForeSwatch, label->ForeColor(), 88, c);
        PictureButton(f, ForeButton, QStringLiteral("Change"), 112, c - 1, 55);
        Caption(f, 37, QStringLiteral("BackColor :"), 190, c, 80);
        ColourSwatch(f, BackSwatch, label->BackColor(), 278, c);
        PictureButton(f, BackButton, QStringLiteral("Change"), 302, c - 1, 55);
        rows.y += 24;
        rows.Separator();
    }
    if (what == obj::Heading || what == obj::FootLine) {
        const double y = rows.y + 4;
        Caption(f, 38, QStringLiteral("Text :"), 5, y, 40);
        TextBox(f, CaptionBox, label->Caption(), 50, y, 290);
        ApplyButton(f, 8, 342, y);
        rows.y += 24;
        rows.Separator();
    }
    if (image) {
        const double y = rows.y + 4;
        Caption(f, 39, QStringLiteral("File Name :"), 5, y, 72);
        TextBox(f, PictureBox, image->Tag, 80, y, 218);
        ApplyButton(f, 9, 300, y);
        PictureButton(f, BrowseButton, QStringLiteral("Browse"), 320, y - 1, 50);
        rows.y += 24;
        rows.Separator();
    }
    const int border = label ? label->BorderStyle() : image->BorderStyle();
    const bool transparent = label ? label->BackStyle() == 0 : image->Transparent == 1;
    Caption(f, 40, QStringLiteral("Border :"), 5, rows.y + 3, 50);
    YesNo(f, 4, rows.y + 2, border == 1, 60, 110);
    Caption(f, 41, QStringLiteral("Transparent :"), 170, rows.y + 3, 100);
    YesNo(f, 6, rows.y + 2, transparent, 280, 320);
    rows.y += 22;
    Caption(f, 42, QStringLiteral("Visible :"), 5, rows.y + 3, 50);
    YesNo(f, 8, rows.y + 2, !control->isHidden(), 60, 110);
    const char* extra = what == obj::Sunday ? "Update Days :"
                        : what == obj::Month ? "Combine Month & Year :"
                        : what == obj::WeekDayName ? "Short WeekDayName :"
                                                     : nullptr;
    if (extra) {
        const int on = what == obj::Sunday ? settings.UpdateDays
                       : what == obj::Month ? settings.CombineMonthYear
                                            : settings.ShortWeekDayName;
        Caption(f, 43, QString::fromLatin1(extra), 170, rows.y + 3, 120);
        YesNo(f, 10, rows.y + 2, on == 1, 280, 320);
    }
    rows.y += 22;
    return rows.y;
}

double BuildTemplateRows(TForm& f) {
    const TemplateSettings& s = Cal().Settings;
    Caption(f, 31, QStringLiteral("Border :"), 20, 26, 120);
    YesNo(f, 12, 25, s.TemplateBorder == 1, 150, 220);
    Caption(f, 32, QStringLiteral("Arrange WeekDays :"), 20, 46, 120);
    OptionGroup(f, 14, 45, {{14, "Horizontally", 150, 70}, {15, "Vertically", 220, 62}},
                s.ArrangeWeekDays == 1 ? 15 : 14);
    Caption(f, 33, QStringLiteral("Show Grid :"), 20, 66, 120);
    YesNo(f, 16, 65, s.ShowGrid == 1, 150, 220);
    Caption(f, 34, QStringLiteral("Grid Border Color : "), 20, 86, 130);
    ColourSwatch(f, GridSwatch, s.GridBorderColor, 160, 86);
    PictureButton(f, GridButton, QStringLiteral("Change"), 185, 85, 55);
    return 105;
}

// ---- the pick lists ---------------------------------------------------------

void ClosePickLists() {
    PropertiesState& s = State();
    for (MenuClass* list : {&s.objects, &s.fonts, &s.sizes}) list->UnLoadMenuClass();
}

void ShowPickList(MenuClass& list, const PickListSpec& spec) {
    ClosePickLists();
    BuildPickList(list, spec);
    list.ShowMenuFormONTOP();
}

// Left and top of the dialog's control `w` in design pixels.
QPointF DesignPlace(const QWidget& w) {
    const ScreenMetrics& m = App().Screen;
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    return {at.x() / m.ScaleX, at.y() / m.ScaleY};
}

void ShowObjectList() {
    TForm& f = Form();
    QWidget* button = f.MVButPicture1[ChangeObjectButton];
    if (!button) return;
    const QPointF at = DesignPlace(*button);
    // Just above the button; at the top of the screen it starts at 1 and is shorter.
    int height = 320;
    double top = at.y() - 4 - height;
    if (top < 1) {
        height = std::max(60, static_cast<int>(at.y() - 5));
        top = 1;
    }
    QStringList rows;
    for (int i : ListedObjects()) rows << ObjectName(i);
    const int target = State().target;
    ShowPickList(State().objects, {.Owner = dlg::PropertiesList1, .Title = QStringLiteral("List Of Object"),
                                   .Rows = rows, .Left = at.x(), .Top = top, .Width = 160, .Height = height,
                                   .Current = ObjectName(target == target::Window ? kObjectsRow : target)});
}

void ShowFieldList(MenuClass& list, int owner, const QString& title, const QStringList& rows, int box, int width) {
    MLabel* field = Form().Label1[box];
    if (!field) return;
    const QPointF at = DesignPlace(*field);
    int height = 270;
    double top = at.y() + field->height() / App().Screen.ScaleY + 2;
    if (top + height > 455) top -= 288;
    if (top < 1) {
        height = std::max(60, static_cast<int>(height + top - 1));
        top = 1;
    }
    ShowPickList(list, {.Owner = owner, .Title = title, .Rows = rows, .Left = at.x(), .Top = top, .Width = width,
                        .Height = height, .Current = field->Caption()});
}

QStringList FontSizes() {
    QStringList out;
    for (int i = 8; i <= 72; ++i) out << QString::number(i);
    return out;
}

void ChooseFromList(int owner) {
    PropertiesState& s = State();
    MenuClass& list = owner == dlg::PropertiesList1 ? s.objects : owner == dlg::PropertiesList2 ? s.fonts : s.sizes;
    const qint32 row = list.GetMenuLastCi();
    ClosePickLists();
    if (owner == dlg::PropertiesList1) {
        const std::vector<int> objects = ListedObjects();
        if (row < 0 || row >= static_cast<qint32>(objects.size())) return;
        const int chosen = objects[static_cast<size_t>(row)];
        const int what = chosen == kObjectsRow ? target::Window : chosen;
        ShowProperties(what);
        ShowActiveFrame(what);
        return;
    }
    const QStringList rows = owner == dlg::PropertiesList2 ? OfferedFonts() : FontSizes();
    if (row < 0 || row >= rows.size()) return;
    const int box = owner == dlg::PropertiesList2 ? FontNameBox : FontSizeBox;
    if (MLabel* field = Form().Label1[box]) field->SetCaption(rows[row]);
    ApplyProperty(box, owner == dlg::PropertiesList2 ? PropertyKind::FontName : PropertyKind::FontSize, rows[row]);
}

// ---- applying ---------------------------------------------------------------

bool IsLabelTarget(int what) { return what >= 1 && what <= obj::kLast && !IsImageObject(what); }

void SetFontOf(MLabel& label, const std::function<void(QFont&)>& change) {
    QFont font = label.font();
    change(font);
    label.setFont(font);
}

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

void ApplyToWindow(int control, PropertyKind kind, const QString& text) {
    TemplateSettings& s = Cal().Settings;
    PushUndoStep(target::Window);
    if (kind == PropertyKind::Colour && control == GridButton) {
        s.GridBorderColor = static_cast<Colour>(text.toLongLong());
        if (MLabel* swatch = Form().Label1[GridSwatch]) swatch->SetBackColor(s.GridBorderColor);
        DrawGrid();
        return;
    }
    if (kind != PropertyKind::Option) return;
    const bool yes = control % 2 == 0;  // 12, 14, 16 are the first of their pairs
    switch (control) {
    case 12: case 13:
        s.TemplateBorder = yes ? 1 : 0;
        DrawBorder();
        break;
    case 14: case 15:
        s.ArrangeWeekDays = yes ? 0 : 1;
        LayoutMonth();
        break;
    case 16: case 17:
        s.ShowGrid = yes ? 1 : 0;
        DrawGrid();
        break;
    default: break;
    }
}

// One change to one object; `inSelection` when it is one of several.
void ApplyToObject(int what, int control, PropertyKind kind, const QString& text, bool inSelection) {
    QWidget* w = CalendarControl(what);
    if (!w) return;
    MLabel* label = IsLabelTarget(what) ? CalendarLabel(what) : nullptr;
    MImage* image = IsImageObject(what) ? CalendarImage(what) : nullptr;
    TForm& f = Form();
    PushUndoStep(what);
    switch (kind) {
    case PropertyKind::Typed:
        if (control >= 1 && control <= 4) {
            const auto v = WholeNumber(text);
            if (!v) break;
            QRect r = w->geometry();
            if (control == 1) r.moveLeft(*v);
            else if (control == 2) r.moveTop(*v);
            else if (control == 3) r.setWidth(*v);
            else r.setHeight(*v);
            PlaceObject(what, r);
        } else if (control == CaptionBox && label && !inSelection) {
            label->SetCaption(text);
        } else if (control == PictureBox && image) {
            if (!text.trimmed().isEmpty() && !FileExists(text)) break;  // a missing file changes nothing
            image->Tag = text.trimmed();
            if (image->Tag.isEmpty()) image->ClearPicture();
            else image->LoadPicture(image->Tag);
        }
        break;
    case PropertyKind::Check:
        if (label) {
            const bool on = f.Check1[control] && f.Check1[control]->Value() == 1;
            SetFontOf(*label, [&](QFont& font) {
                if (control == 1) font.setBold(on);
                else if (control == 2) font.setUnderline(on);
                else if (control == 3) font.setItalic(on);
            });
        }
        break;
    case PropertyKind::Option: {
        const bool yes = control % 2 == 0;  // 4, 6, 8, 10 are "Yes"
        if (control >= 1 && control <= 3 && label) {
            label->SetAlignment(control - 1);
        } else if (control == 4 || control == 5) {
            if (label) label->SetBorderStyle(yes ? 1 : 0);
            if (image) image->SetBorderStyle(yes ? 1 : 0);
        } else if ((control == 6 || control == 7) && label) {
            label->SetBackStyle(yes ? 0 : 1);
            const MLabel* swatch = f.Label1[BackSwatch];
            label->SetBackColor(yes ? kDialogBack : swatch ? swatch->BackColor() : label->BackColor());
        } else if ((control == 6 || control == 7) && image) {
            image->Transparent = yes ? 1 : 0;
        } else if (control == 8 || control == 9) {
            w->setVisible(yes);
            if (!yes && Designer().frameAround == what) ShowActiveFrame(target::None);
        } else if (control == 10 || control == 11) {
            TemplateSettings& s = Cal().Settings;
            if (what == obj::Sunday) s.UpdateDays = yes ? 1 : 0;
            if (what == obj::Month) {
                s.CombineMonthYear = yes ? 1 : 0;
                SetMonthCaptions();
            }
            if (what == obj::WeekDayName) s.ShortWeekDayName = yes ? 1 : 0;
        }
        break;
    }
    case PropertyKind::FontName:
        if (label) SetFontOf(*label, [&](QFont& font) { font.setFamily(text); });
        break;
    case PropertyKind::FontSize:
        if (const auto points = WholeNumber(text); label && points && *points > 0)
            SetFontOf(*label, [&](QFont& font) { font.setPointSizeF(CalendarFontSize(*points)); });
        break;
    case PropertyKind::Colour:
        if (label && control == ForeButton) label->SetForeColor(static_cast<Colour>(text.toLongLong()));
        if (label && control == BackButton) label->SetBackColor(static_cast<Colour>(text.toLongLong()));
        break;
    }
    if (what == obj::FirstDay)
        if (MLabel* keeper = DayStyleKeeper(); keeper && label) CopyLabelStyle(*keeper, *label, true);
    if (what == obj::WeekDayName || what == obj::Sunday || what == obj::Saturday || what == obj::FirstDay)
        LayoutMonth();
    if (Designer().frameAround == what && !w->isHidden()) ShowActiveFrame(what);
}

// ---- colours and pictures ---------------------------------------------------

void ChooseColour(int button) {
    const int swatchIndex = button == ForeButton ? ForeSwatch : button == BackButton ? BackSwatch : GridSwatch;
    MLabel* swatch = Form().Label1[swatchIndex];
    if (!swatch) return;
    const Colour start = swatch->BackColor();
    App().CentreNextDialog = 1;
    const Colour chosen = TheDialogs().PickColour(start);
    if (chosen == start && !SelectionActive()) return;
    swatch->SetBackColor(chosen);
    ApplyProperty(button, PropertyKind::Colour, QString::number(chosen));
}

// A picture for the target image alone; not recorded for undo.
void ChoosePicture() {
    PropertiesState& s = State();
    MImage* image = CalendarImage(s.target);
    if (!IsImageObject(s.target) || !image) return;
    const QString folder = s.lastPictureFolder.isEmpty() ? App().ProgramFolder + QStringLiteral("IMAGES")
                                                         : s.lastPictureFolder;
    const QString file = TheDialogs().OpenFileName(QStringLiteral("Image File"),
                                                   QStringLiteral("(Bmp,jpg,gif,ico)|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.ico"),
                                                   folder);
    if (file.isEmpty()) return;
    s.lastPictureFolder = QFileInfo(file).absolutePath();
    image->Tag = file;
    image->LoadPicture(file);
    if (MTextBox* box = Form().Text1[PictureBox]) box->SetText(file);
}

void RememberPlace() {
    PropertiesState& s = State();
    if (!s.form || !s.form->isVisible()) return;
    const ScreenMetrics& m = App().Screen;
    s.place = QPointF(s.form->x() / m.ScaleX, s.form->y() / m.ScaleY);
}

void DrawButton(TForm& f, int index, bool down) {
    DrawPictureButton(f.MVButPicture1[index], kButtonColour, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                      App().Scheme().ButtonStyle, down ? 0 : 1, index, f, 0, 0, 0);
}

void PictureButtonClick(int index) {
    switch (index) {
    case CloseButton: CloseProperties(); break;
    case ChangeObjectButton: ShowObjectList(); break;
    case ForeButton: case BackButton: case GridButton: ChooseColour(index); break;
    case BrowseButton: ChoosePicture(); break;
    case SaveButton: SaveTemplate(SaveAlter, 0); break;
    case SaveAsNewButton: SaveTemplate(SaveAdd, 0); break;
    case CloseDesignerButton:
        CloseProperties();
        ShowCalendar();
        break;
    default: break;
    }
}

// The apply buttons and the drop buttons of the two field boxes.
void ButtonClick(int index) {
    TForm& f = Form();
    auto typed = [&f](int box) {
        if (MTextBox* t = f.Text1[box]) ApplyProperty(box, PropertyKind::Typed, t->text());
    };
    if (index >= 1 && index <= 4) typed(index);
    else if (index == 8) typed(CaptionBox);
    else if (index == 9) typed(PictureBox);
    else if (index == FontNameBox) ShowFieldList(State().fonts, dlg::PropertiesList2, QStringLiteral("List Of Fonts"), OfferedFonts(), FontNameBox, 180);
    else if (index == FontSizeBox) ShowFieldList(State().sizes, dlg::PropertiesList3, QStringLiteral("Size"), FontSizes(), FontSizeBox, 70);
}

// Closing or rebuilding the sheet unloads the box a key came from: that
// happens once the box has handled the key.
void AfterThisKey(TForm& form, std::function<void()> act) { QTimer::singleShot(0, &form, std::move(act)); }

}  // namespace

QString ObjectName(int index) {
    switch (index) {
    case obj::Month: return QStringLiteral("Month");
    case obj::Year: return QStringLiteral("Year");
    case obj::WeekDayName: return QStringLiteral("Week Day Name(Short)");
    case obj::Sunday: return QStringLiteral("Sunday");
    case obj::Saturday: return QStringLiteral("SaturDay");
    case obj::Today: return QStringLiteral("ToDay");
    case obj::FirstDay: return QStringLiteral("1st Day of Month");
    case obj::Heading: return QStringLiteral("Heading");
    case obj::FootLine: return QStringLiteral("FootLine");
    case obj::PrevMonth: return QStringLiteral("Previous Month Image");
    case obj::NextMonth: return QStringLiteral("Next Month Image");
    case obj::Background1: return QStringLiteral("Background Image 1");
    case obj::Background2: return QStringLiteral("Background Image 2");
    case obj::Background3: return QStringLiteral("Background Image 3");
    case obj::Background4: return QStringLiteral("Background Image 4");
    case obj::Time: return QStringLiteral("Time");
    case kObjectsRow: return QStringLiteral("Template");
    default: return QString();
    }
}

QStringList OfferedFonts() {
    QStringList& system = FontList();
    if (system.isEmpty()) ListFonts();
    QStringList fonts = system;
    auto offer = [&fonts](const QString& name) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && !fonts.contains(trimmed, Qt::CaseInsensitive)) fonts << trimmed;
    };
    // The names the templates use stay on offer even where no such font is installed.
    for (const QString& line : App().TemplateLines)
        for (int i : kStoredObjects)
            if (!IsImageObject(i)) offer(TemplateField(line, ObjectFieldOffset(i) + lf::FontName));
    for (int i : kStoredObjects)
        if (MLabel* label = IsImageObject(i) ? nullptr : CalendarLabel(i)) offer(label->font().family());
    std::sort(fonts.begin(), fonts.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return fonts;
}

void ShowProperties(int what) {
    if (what != target::Window && !Selectable(what)) return;
    PropertiesState& s = State();
    TForm& f = Form();
    const bool wasOpen = f.isVisible();
    const QPoint oldPos = f.pos();
    const int oldHeight = f.height();
    RememberPlace();
    s.target = what;
    f.Unload();
    f.EnsureLoaded();
    f.Tag = QString::number(dlg::Properties);
    App().CurrentDialog = dlg::Properties;
    CreateControl(f, {.Kind = ControlKind::Label1, .Index = kTitleLabel, .Left = 2, .Top = 1, .Width = 373,
                      .Height = 14, .Text = what == target::Window ? QStringLiteral("Template Settings")
                                                                   : QStringLiteral("Properties of ") + ObjectName(what),
                      .ForeColor = kWhite, .BackColor = kTitleBack, .FontName = kFont, .FontSize = 8, .Alignment = 2,
                      .FontStyle = QStringLiteral("1")});
    if (MLabel* title = f.Label1[kTitleLabel]) title->SetCentredVertically(true);

    const double rowsEnd = what == target::Window ? BuildTemplateRows(f) : BuildObjectRows(f, what);
    const double buttons = rowsEnd + 12;
    struct Button {
        int index;
        const char* caption;
        double left, width;
    };
    for (const Button& b : {Button{ChangeObjectButton, "Change Object", 10, 80}, Button{SaveButton, "Save", 90, 50},
                            Button{SaveAsNewButton, "Save As New", 141, 79}, Button{CloseButton, "Close", 220, 60},
                            Button{CloseDesignerButton, "Close Designer", 280, 85}})
        PictureButton(f, b.index, QString::fromLatin1(b.caption), b.left, buttons, b.width);

    const double height = buttons + 28;
    CreateControl(f, {.Kind = ControlKind::Shape1, .Index = 1, .Left = 0, .Top = 0, .Width = kWidth, .Height = height,
                      .BackColor = App().Scheme().ForeColor});
    f.SetBackColor(kDialogBack);

    // Kept for the run: the place the user last gave it.
    if (s.place.x() < 0) s.place = QPointF(2, std::max(20.0, 397 - (rowsEnd - 20)));
    PlaceForm(f, std::max(2.0, s.place.x()), s.place.y(), kWidth, height);
    if (wasOpen && f.height() == oldHeight) f.move(oldPos);
    f.SetTopmost(App().Settings.AlwaysOnTop == 1);
    f.show();
    f.raise();
    f.activateWindow();
    f.Text1[0]->setFocus();
    ClosePickLists();
}

void CloseProperties() {
    PropertiesState& s = State();
    EnableAllForms();
    ClosePickLists();
    SelectAllObjects(false);
    RememberPlace();
    if (s.form) s.form->Unload();
    s.target = target::None;
}

bool PropertiesOpen() {
    const PropertiesState& s = State();
    return s.form && s.form->isVisible();
}

int PropertiesTarget() { return PropertiesOpen() ? State().target : target::None; }

void RefreshPositionFields(int index) {
    if (PropertiesTarget() != index || index == obj::Saturday || index == obj::FirstDay) return;
    const QRect r = CalendarControl(index)->geometry();
    TForm& f = Form();
    const int values[] = {r.x(), r.y(), r.width(), r.height()};
    for (int i = 1; i <= 4; ++i)
        if (MTextBox* box = f.Text1[i]) box->SetText(Number(values[i - 1]));
}

void ApplyProperty(int control, PropertyKind kind, const QString& text) {
    PropertiesState& s = State();
    if (s.target == target::Window) {
        ApplyToWindow(control, kind, text);
        return;
    }
    if (!SelectionActive()) {
        ApplyToObject(s.target, control, kind, text, false);
        return;
    }
    const bool visibility = kind == PropertyKind::Option && (control == 8 || control == 9);
    for (int i = 1; i <= obj::kLast; ++i) {
        if (!IsSelected(i)) continue;
        ApplyToObject(i, control, kind, text, true);
        if (!visibility) ToggleSelection(i, true);
    }
    if (visibility) SelectAllObjects(false);
}

void PropertiesEvent(TForm& form, FormEvent& e) {
    if (e.EventCode > 100) ClosePickLists();
    const int i = e.Index;
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        if (e.KeyCode == key::Escape) {
            e.KeyCode = 0;
            AfterThisKey(form, [] { CloseProperties(); });
        } else if (e.KeyCode == 'S' && (e.Shift & 2)) {
            e.KeyCode = 0;
            SaveTemplate(SaveAlter, 1);
        } else if (e.KeyCode == 'Z' && (e.Shift & 2)) {
            // The sheet has the keys while the user works in it: undo here
            // too, and show what came back.
            e.KeyCode = 0;
            UndoLastStep();
            AfterThisKey(form, [] {
                if (PropertiesOpen()) ShowProperties(State().target);
            });
        } else if (e.KeyCode == key::Return && i >= 1 && i <= PictureBox) {
            e.KeyCode = 0;
            if (MTextBox* box = form.Text1[i]) ApplyProperty(i, PropertyKind::Typed, box->text());
        }
        return;
    case ev::Text1GotFocus:
        if (MTextBox* box = form.Text1[i]; box && i > 0) box->selectAll();
        return;
    case ev::ButtonClick:
        ButtonClick(i);
        return;
    case ev::Label1Click:
        if (i == FontNameBox || i == FontSizeBox) ButtonClick(i);
        return;
    case ev::MVButPicture1MouseDown:
    case ev::MVButPicture1MouseUp:
        DrawButton(form, i, e.EventCode == ev::MVButPicture1MouseDown);
        return;
    case ev::MVButPicture1Click:
        PictureButtonClick(i);
        return;
    case ev::FormMouseDown:
        if (e.Button == 1) form.Text1[0]->setFocus();
        return;
    case ev::Label1MouseDown:
        if (i == kTitleLabel && e.Button == 1) DragWindow(form);
        return;
    case ev::Check1Click:
        if (i >= 1 && i <= 3) ApplyProperty(i, PropertyKind::Check, QString());
        return;
    case ev::Option1Click:
        if (i >= 1 && i <= 17) ApplyProperty(i, PropertyKind::Option, QString());
        return;
    default:
        return;
    }
}

void PropertyListEvent(TForm& form, FormEvent& e) {
    PropertiesState& s = State();
    const int owner = form.TagNumber();
    MenuClass& list = owner == dlg::PropertiesList1 ? s.objects : owner == dlg::PropertiesList2 ? s.fonts : s.sizes;
    switch (PickListEvent(list, e)) {
    case key::Return: ChooseFromList(owner); break;
    case key::Escape: ClosePickLists(); break;
    default: break;
    }
}

TForm* PropertiesForm() { return PropertiesOpen() ? State().form.data() : nullptr; }
MenuClass& ObjectList() { return State().objects; }
MenuClass& FontNameList() { return State().fonts; }
MenuClass& FontSizeList() { return State().sizes; }

}  // namespace mv
