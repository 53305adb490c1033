/*
 * Builds the reminder window's controls on a form from a ReminderLook: a time line, then either a
 * read-only list for a combined reminder or a wrapped event label with an optional picture, a type
 * line that can say how late the reminder is, two picture buttons and a two-digit minutes box.
 * BuildReminderWindow unloads the form first, so each call starts with no controls. It paints the
 * band, logo and picture only after the form is shown. PaintReminderButton redraws a button raised
 * or sunken and is also called once as each button is created.
 */
#include "organiser/ReminderWindow.h"

#include <QImage>
#include <QLocale>

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/DialogNumbers.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/PictureButton.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "organiser/RecordEditor.h"

namespace mv {

namespace {

using namespace reminderwindow;

// Window size, reused as the length of every etched line and the painted band's extent.
constexpr double kWidth = 375, kHeight = 166;
constexpr Colour kBack = Rgb(254, 250, 210);
constexpr Colour kTimeColour = Rgb(210, 0, 0);
constexpr Colour kTextColour = Rgb(8, 24, 140);
constexpr const char* kFont = "MS SANS SERIF";
// A text this wide or wider in the window's font no longer fits three lines.
constexpr int kLongTextWidth = 1201;

// Every label gets the window's font and back colour, back style 0 and word wrap.
void BuildLabel(TForm& form, int index, double left, double top, double width, double height, const QString& text,
                int fontSize, Colour fore) {
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = width,
                         .Height = height, .Text = text, .ForeColor = fore, .BackColor = kBack,
                         .FontName = QString::fromLatin1(kFont), .FontSize = fontSize});
    // Styling is skipped when no label exists at that index.
    if (MLabel* label = form.Label1[index]) {
        label->SetBackStyle(0);
        label->SetWordWrap(true);
    }
}

// All buttons share the bottom row (top 140, height 16) and start drawn raised.
void BuildButton(TForm& form, int index, double left, double width, const QString& caption) {
    CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = 140,
                         .Width = width, .Height = 16, .Text = caption, .ForeColor = kBlack,
                         .BackColor = kEditorButtonFace, .FontName = QString::fromLatin1(kFont), .FontSize = 8,
                         .Alignment = 2, .FontStyle = QStringLiteral("1")});
    PaintReminderButton(form, index, false);
}

// Hours and minutes in 12-hour form with AM/PM, for the late due time; the time line itself adds
// seconds.
QString TimeText(const QTime& t) { return QLocale().toString(t, QStringLiteral("h:mm AP")); }

}  // namespace

void PaintReminderButton(TForm& form, int index, bool down) {
    if (MPicture* button = form.MVButPicture1[index])
        DrawPictureButton(button, kEditorButtonFace, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                          App().Scheme().ButtonStyle, down ? 0 : 1, index, form, 0, 0, 0);
}

void BuildReminderWindow(TForm& form, const ReminderLook& look) {
    form.Unload();  // the controls of an earlier showing go
    form.EnsureLoaded();
    form.Tag = QString::number(dlg::Reminder);
    form.setWindowTitle(QString());
    PlaceForm(form, 132, 140, kWidth, kHeight);
    form.SetBackColor(kBack);

    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = 1, .Width = kWidth, .Height = 165});
    DrawEtchedLine(form, 1, 0, 36, kWidth, 0);
    const QDateTime now = TheClock().Now();
    BuildLabel(form, TimeLine, 25, 18, 250, 14,
               QLocale().toString(now.date(), QLocale::ShortFormat) + u' ' +
                   QLocale().toString(now.time(), QStringLiteral("h:mm:ss AP")),
               10, kTimeColour);

    // Only a single reminder whose file exists and loads as an image gets a picture; a combined
    // one never does.
    const bool picture = !look.Combined && FileExists(look.PicturePath) && !QImage(look.PicturePath).isNull();
    if (look.Combined) {
        CreateControl(form, {.Kind = ControlKind::Text2, .Index = CombinedList, .Left = 1, .Top = 37, .Width = 372,
                             .Height = 78, .Text = look.EventText, .ForeColor = kTextColour, .BackColor = kBack,
                             .FontName = QString::fromLatin1(kFont), .FontSize = 10});
        if (MTextArea* list = form.Text2[CombinedList]) list->setReadOnly(true);
        DrawEtchedLine(form, 3, 0, 115, kWidth, 0);
    } else {
        // A long text moves the label up and makes it taller (top 41, height 70 instead of 56 and
        // 40); a picture shifts it right and narrows it (left 80, width 285 instead of 25 and
        // 350).
        const bool longText =
            MeasureTextWidth(form, look.EventText, QString::fromLatin1(kFont), 10, QString()) >= kLongTextWidth;
        BuildLabel(form, EventLine, picture ? 80 : 25, longText ? 41 : 56, picture ? 285 : 350, longText ? 70 : 40,
                   look.EventText, 10, kTextColour);
        // The label shows what fits; the rest of a long text is its tool tip.
        if (longText) form.Label1[EventLine]->setToolTip(QStringLiteral("..") + look.EventText.mid(200));
    }

    QString type = QStringLiteral("Reminder Type : ") + look.TypeText;
    // An invalid LateDue means on time, so the type line carries no late part.
    if (look.LateDue.isValid()) {
        const QDate today = now.date();
        // The date is added only when the due day is not today, e.g. "Late: Due 9:05 PM" for
        // today, or the short date before the time for an earlier day.
        type += QStringLiteral("   Late: Due ") +
                (look.LateDue.date() == today ? QString() : QLocale().toString(look.LateDue.date(), QLocale::ShortFormat) + u' ') +
                TimeText(look.LateDue.time());
    }
    // The label widens from 250 to 345 only when the late part is present.
    BuildLabel(form, TypeLine, 25, 117, look.LateDue.isValid() ? 345 : 250, 14, type, 8, kBlack);
    DrawEtchedLine(form, 2, 0, 130, kWidth, 0);
    BuildButton(form, Close, 100, 70, QStringLiteral("Close"));
    BuildButton(form, RemindAfter, 200, 100, QStringLiteral("Remind Me After"));
    // The box shows at least 1, even for a zero or negative setting, and accepts at most two
    // characters.
    CreateControl(form, {.Kind = ControlKind::Text1, .Index = MinutesBox, .Left = 305, .Top = 140, .Width = 20,
                         .Height = 16, .Text = QString::number(std::max(1, look.Minutes)), .ForeColor = kBlack,
                         .BackColor = kBack, .FontName = QString::fromLatin1(kFont), .FontSize = 8, .MaxLength = 2,
                         .Bordered = true});
    BuildLabel(form, Unit, 327, 141, 40, 16, QStringLiteral("Minute"), 8, kBlack);
    // Raises labels TimeLine through Unit (1 to 4) above the other controls.
    for (int i = TimeLine; i <= Unit; ++i)
        if (MLabel* label = form.Label1[i]) label->raise();

    form.SetTopmost(true);
    form.show();
    // Painting comes after show().
    PaintBandBackground(form, kWidth, kHeight, 0);
    PaintSkinPicture(form, SkinForm().Image1(SkinLogo), 275, 3, 111, 38);
    if (picture) PaintSkinPicture(form, QImage(look.PicturePath), 10, 46, 75, 80);
    form.raise();
    form.activateWindow();
    // Selecting all and focusing lets typed digits replace the shown number at once.
    if (MTextBox* box = form.Text1[MinutesBox]) {
        box->selectAll();
        box->setFocus();
    }
}

}  // namespace mv
