/*
 * Edits reminder events in TBL1 by filling in the steps of RecordEditor: a description, a reminder
 * type, a 12-hour time in three boxes, a sound, a picture and a date. The reminder type steers the
 * rest of the form. NextBox and PreviousBox skip the time boxes or the media boxes according to
 * it, ValidateType resets the time for the types listed in kAtStartUp, and AfterSave asks for
 * today's reminders to be rescheduled for timed types. The type box is filled from an in-memory
 * pick list, which opens when the box is reached by Enter, when a key is typed in it, or when the
 * drop button is pressed. The list's events come back through EventEditorListEvent to
 * PickListChoose, PickListBack or PickListCancel. One editor kept in module state serves all the
 * free functions at the end, including GiveEventEditorDay, which puts a day into the open window.
 */
#include "organiser/EventEditor.h"

#include <QPointer>

#include "base/Colours.h"
#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/BrowseForFile.h"
#include "forms/ButtonProc.h"
#include "forms/DateDialogs.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/ListHooks.h"
#include "organiser/RecordEditor.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

using namespace eventeditor;

// These type texts are compared exactly, letter case included, in NextBox, PreviousBox, AfterSave
// and ValidateType; the "No" tests written with TrimUpper ignore case and surrounding blanks.
const QString kNo = QStringLiteral("No");
const QString kYesOnTime = QStringLiteral("Yes[On Time]");
const QString kDailyOnTime = QStringLiteral("Daily[On Time]");
const QString kHourly = QStringLiteral("Hourly");
constexpr Colour kListBase = Rgb(250, 210, 172);
constexpr Colour kListHighlight = Rgb(129, 220, 212);
// The pick list's screen position is set from these plus offsets near the type box.
constexpr double kEditorLeft = 1, kEditorTop = 71;

// The leading whole number of a text ("07" 7, "5pm" 5, "-3" -3), 0 for none.
qint64 LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    // A sign is accepted only as the first character after trimming.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    const qsizetype digits = i;
    while (i < t.size() && t[i].isDigit() && i - digits < 9) ++i;
    // No digits after the optional sign, as in "am" or "-", gives 0.
    if (i == digits) return 0;
    // The sign is included in the converted text, so "-3x" gives -3.
    return t.left(i).toLongLong();
}

// A time box's rule: the leading number as it reads, "00" for an empty box
// or a number outside 0..highest.
QString TimeBoxText(const QString& text, int highest) {
    // The empty case gives "00", while a text with no leading number gives "0": "ab" reads as 0,
    // which lies within range.
    if (text.isEmpty()) return QStringLiteral("00");
    const qint64 n = LeadingNumber(text);
    // For example, with a highest of 12, "07" becomes "7", while "13" and "-1" both become "00".
    return n < 0 || n > highest ? QStringLiteral("00") : QString::number(n);
}

class EventEditor final : public RecordEditor {
public:
    EventEditor() : RecordEditor(EventFrame()) {}

    void GiveDay(const QDate& day) {
        // Nothing happens while the editor is closed.
        if (!IsOpen()) return;
        SetDay(day);
        Form()->raise();
        Form()->activateWindow();
        FocusBox(Day);
    }

protected:
    int BoxCount() const override { return Day; }

    void BuildBoxes(TForm& form) override {
        BuildBox(form, {.Box = Description, .Caption = QStringLiteral("Event"), .CaptionLeft = 25, .CaptionTop = 51,
                        .Left = 90, .Top = 50, .Width = 520, .MaxLength = 5000});
        BuildBox(form, {.Box = ReminderType, .Caption = QStringLiteral("Reminder"), .CaptionLeft = 25,
                        .CaptionTop = 81, .Left = 90, .Top = 80, .Width = 130, .MaxLength = 20});
        // The box's ▼ drop button; OwnLabelButton opens the type list for this index.
        CreateButton(form, {.Set = ButtonSet::Set1, .Index = DropButton, .Left = 221, .Top = 80, .Width = 16,
                            .Height = 16, .Text = QString(QChar(0x25BC)), .ForeColor = kBlack, .BackColor = kSilver,
                            .FontName = kEditorFont, .FontSize = 6, .Alignment = 2});
        BuildBox(form, {.Box = Hour, .Caption = QStringLiteral("Time"), .CaptionLeft = 25, .CaptionTop = 121,
                        .Left = 90, .Top = 120, .Width = 20, .MaxLength = 2});
        BuildBox(form, {.Box = Minute, .Left = 120, .Top = 120, .Width = 20, .MaxLength = 2});
        BuildBox(form, {.Box = AmPm, .Left = 150, .Top = 120, .Width = 30, .MaxLength = 2, .Colon = false});
        BuildLabel(form, HourHead, 89, 108, 30, 12, QStringLiteral("Hour"), 8);
        BuildLabel(form, MinuteHead, 122, 108, 25, 12, QStringLiteral("Min"), 8);
        BuildLabel(form, AmPmHead, 150, 108, 35, 12, QStringLiteral("am/pm"), 8);
        BuildBox(form, {.Box = Sound, .Caption = QStringLiteral("Sound"), .CaptionLeft = 25, .CaptionTop = 151,
                        .Left = 90, .Top = 150, .Width = 390, .MaxLength = 150});
        BuildButton(form, BrowseSound, 481, 150, 50, 15, QStringLiteral("Browse"));
        BuildBox(form, {.Box = Picture, .Caption = QStringLiteral("Image"), .CaptionLeft = 25, .CaptionTop = 171,
                        .Left = 90, .Top = 170, .Width = 390, .MaxLength = 150});
        BuildButton(form, BrowsePicture, 481, 170, 50, 15, QStringLiteral("Browse"));
        CreateControl(form, {.Kind = ControlKind::Picture1, .Index = PictureBox, .Left = 545, .Top = 150,
                             .BackColor = BackColour()});
        if (MPicture* box = form.Picture1[PictureBox]) box->resize(75, 80);  // the picture cut to the box
        BuildBox(form, {.Box = Day, .Caption = QStringLiteral("Date"), .CaptionLeft = 25, .CaptionTop = 201,
                        .Left = 90, .Top = 200, .Width = 220, .MaxLength = 300});
        BuildButton(form, DateButton, 311, 200, 50, 15, QStringLiteral("Date"));
        // Both labels start empty: SetDay fills the weekday label and ShowReminderMark fills the
        // reminder mark.
        BuildLabel(form, Weekday, 90, 215, 60, 14, QString(), 8);
        BuildLabel(form, ReminderMark, 25, 192, 50, 10, QString(), 8);
        ShowPicture(QString());
    }

    // ---- the boxes' rules ----

    bool ValidateBox(int box, int keyCode) override {
        switch (box) {
        case Description:
            // A blank description is refused; any other description is rewritten in title case
            // before the focus moves on.
            if (BoxText(Description).trimmed().isEmpty()) {
                ShowNotice(QStringLiteral("You Must Enter Event Description"));
                return false;
            }
            SetBoxText(Description, TitleCase(BoxText(Description)));
            return true;
        case ReminderType:
            // The type box never refuses input; ValidateType corrects it instead.
            ValidateType();
            return true;
        case Hour:
            // The hour must lie in 0..12 and the minute in 0..59; anything else is replaced by
            // "00".
            SetBoxText(Hour, TimeBoxText(BoxText(Hour), 12));
            return true;
        case Minute:
            SetBoxText(Minute, TimeBoxText(BoxText(Minute), 59));
            return true;
        case AmPm:
            // The key that ended the box is passed on, so A or P can settle the half of the day.
            SetAmPm(keyCode);
            return true;
        case Sound:
        case Picture:
            // A path to a missing file is cleared, and so is any path while the reminder type
            // reads "No".
            if (!FileExists(BoxText(box)) || TrimUpper(BoxText(ReminderType)) == u"NO") SetBoxText(box, QString());
            if (box == Picture) ShowPicture(BoxText(Picture));
            return true;
        case Day: {
            // A date that cannot be parsed keeps the focus in the box; a parsed one is rewritten
            // in short form with its weekday.
            const auto day = ParseUserDate(BoxText(Day));
            if (!day) {
                ShowNotice(QStringLiteral("Invalid Date.\nPlease ReEnter Correct Date."));
                return false;
            }
            SetDay(*day);
            return true;
        }
        default:
            return true;
        }
    }

    // ---- records ----

    void ClearForNewRecord() override {
        // The reminder type and the date are not cleared here, so a new record keeps the previous
        // type.
        for (int box : {Description, Hour, Minute}) SetBoxText(box, QString());
        // With "No" the sound is emptied; with any other type an empty sound box gets the default
        // Remind.wav.
        if (TrimUpper(BoxText(ReminderType)) == u"NO") {
            SetBoxText(Sound, QString());
        } else if (BoxText(Sound).trimmed().isEmpty()) {
            SetBoxText(Sound, ProgramFile(QString::fromLatin1(kSoundFolder) + QStringLiteral("/Remind.wav")));
        }
        ShowReminderMark();
        SetBoxText(Picture, QString());
        ShowPicture(QString());
        // A new record takes the day the editor was opened with.
        SetDay(OpeningDay());
    }

    void ShowRecord(Recordset& records) override {
        SetDay(FieldAsDate(&records, QStringLiteral("FLD2")));
        const QTime time = records.Field(QStringLiteral("FLD7")).toTime();
        // FLD7 is shown on a 12-hour clock: 15:30 gives 3, 30, PM; 00:05 gives 0, 5, AM; 12:00
        // gives 12, PM; an invalid time gives 0, 0, AM.
        const int hour = time.isValid() ? time.hour() : 0;
        SetBoxText(Hour, QString::number(hour > 12 ? hour - 12 : hour));
        SetBoxText(Minute, QString::number(time.isValid() ? time.minute() : 0));
        SetBoxText(AmPm, hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        SetBoxText(Description, records.Field(QStringLiteral("FLD3")).toString());
        // FLD4 holds a numeric code that ReminderTypeText turns into the text shown in the box.
        SetBoxText(ReminderType, ReminderTypeText(FieldAsLong(&records, QStringLiteral("FLD4"))));
        const QString table = QStringLiteral("TBL1");
        SetBoxText(Sound, ResolveMediaPath(table, QStringLiteral("FLD5"), records.Field(QStringLiteral("FLD5")).toString()));
        SetBoxText(Picture,
                   ResolveMediaPath(table, QStringLiteral("FLD8"), records.Field(QStringLiteral("FLD8")).toString()));
        ShowPicture(BoxText(Picture));
        ShowReminderMark();
    }

    bool WriteFields(Recordset& records, bool adding) override {
        const auto day = ParseUserDate(BoxText(Day));
        // A date that cannot be parsed makes the save fail before any field is written; from there
        // the && chain stops at the first failing SetField.
        bool ok = day && records.SetField(QStringLiteral("FLD2"), DateText(*day));
        ok = ok && records.SetField(QStringLiteral("FLD7"),
                                    BoxText(Hour) + u':' + BoxText(Minute) + u' ' + BoxText(AmPm));
        ok = ok && records.SetField(QStringLiteral("FLD3"), BoxText(Description));
        ok = ok && records.SetField(QStringLiteral("FLD4"), ReminderTypeCode(BoxText(ReminderType)));
        ok = ok && records.SetField(QStringLiteral("FLD5"), MediaPathForStore(BoxText(Sound)));
        ok = ok && records.SetField(QStringLiteral("FLD8"), MediaPathForStore(BoxText(Picture)));
        // FLD6 is set to 0 only on a new record and is left as it is on an edit.
        if (adding) ok = ok && records.SetField(QStringLiteral("FLD6"), 0);
        return ok;
    }

    QStringList WrittenFields() const override {
        return {QStringLiteral("FLD2"), QStringLiteral("FLD3"), QStringLiteral("FLD4"), QStringLiteral("FLD5"),
                QStringLiteral("FLD7"), QStringLiteral("FLD8")};
    }
    QString SaveQuestion() const override { return QStringLiteral("Do You Really Want To Save This Event ?"); }
    QString DeleteQuestion() const override { return QStringLiteral("Do You Really Want To Delete This Event ?"); }
    QString DeleteDetail(Recordset& records) const override {
        return records.Field(QStringLiteral("FLD3")).toString().left(50);
    }

    void AfterSave() override {
        const QString type = BoxText(ReminderType);
        // Only the on-time and hourly types trigger the hook; the other types leave today's
        // schedule untouched.
        if (type == kYesOnTime || type == kHourly || type == kDailyOnTime)
            RunHook(TheListHooks().RescheduleTodaysReminders);
    }

    // ---- moving between the boxes ----

    // The time boxes are visited for a reminder at a time: all three for
    // "Yes" and "Daily" on time, the minute alone for "Hourly" (it comes
    // every hour at that minute); "No" skips sound and picture too.
    int NextBox(int from) const override {
        const QString type = BoxText(ReminderType);
        if (from == ReminderType) {
            if (type == kNo) return Day;
            if (type == kHourly) return Minute;
            if (!OnTime(type)) return Sound;
        }
        // Hourly also skips the am/pm box: Minute is followed directly by Sound.
        if (from == Minute && type == kHourly) return Sound;
        return from + 1;
    }

    // The mirror of NextBox: with Hourly, Sound leads back to Minute and then to ReminderType;
    // with any other type that is not on time, Sound leads straight back to ReminderType.
    int PreviousBox(int from) const override {
        const QString type = BoxText(ReminderType);
        if (type == kHourly) {
            if (from == Sound) return Minute;
            if (from == Minute || from == Hour) return ReminderType;
        } else if (from == Sound && !OnTime(type)) {
            return ReminderType;
        }
        // With "No", going back from the box after Picture returns to ReminderType, because
        // NextBox jumped from ReminderType straight to Day.
        if (from - 1 == Picture && type == kNo) return ReminderType;
        return from - 1;
    }

    void ArrivedByEnter(int box) override {
        // Reaching the type box by Enter opens its list at once.
        if (box == ReminderType) OpenTypeList();
    }

    bool PagingBox(int box) const override { return box != ReminderType; }

    bool OwnKey(FormEvent& e) override {
        const int k = e.KeyCode;
        // Shifted keys are left to the base class.
        if (e.Shift != 0) return false;
        // Any key from 33 to 122, except Up and Down, opens the type list.
        if (e.Index == ReminderType && k >= 33 && k <= 122 && k != key::Up && k != key::Down) {
            // Typing in the box opens the list; a letter or digit becomes its text.
            if (k >= key::D0) SetBoxText(ReminderType, QString(QChar(k)));
            // The key is consumed so it does not also reach the box.
            e.KeyCode = 0;
            OpenTypeList();
            return true;
        }
        // A or P in the am/pm box sets the half of the day at once, without waiting for the box to
        // be validated.
        if ((e.Index == AmPm || e.Index == Hour) && (k == 'A' || k == 'P')) {
            // A or P in the hour box settles the hour and the half of the day.
            if (e.Index == Hour) ValidateBox(Hour, k);
            SetAmPm(k);
            e.KeyCode = 0;
            return true;
        }
        return false;
    }

    void OwnButton(int index) override {
        RememberedFolders& folders = TheRememberedFolders();
        switch (index) {
        case BrowseSound: {
            FocusBox(Sound);
            const QString path = BrowseForFile(QStringLiteral("Select Sound File for Reminder"),
                                               QStringLiteral("(wav)|*.wav"), ProgramFile(QString::fromLatin1(kSoundFolder)),
                                               folders.Sound);
            // IsOpen is checked again because the editor may have closed while the file dialog was
            // open.
            if (!path.isEmpty() && IsOpen()) SetBoxText(Sound, path);
            break;
        }
        case BrowsePicture: {
            FocusBox(Picture);
            const QString path = BrowseForFile(QStringLiteral("Select Photo"),
                                               QStringLiteral("(Bmp,jpg,gif,ico)|*.bmp;*.jpg;*.jpeg;*.ico"),
                                               ProgramFile(QString::fromLatin1(kPhotoFolder)), folders.Photo);
            if (!path.isEmpty() && IsOpen()) {
                SetBoxText(Picture, path);
                ShowPicture(path);
            }
            break;
        }
        case DateButton: {
            FocusBox(Day);
            // The picker starts from the date in the box and opens at the given screen position.
            const QDate day = PickDate(BoxText(Day), 280, 190);
            // The editor may have closed while the picker was open.
            if (!IsOpen()) return;
            SetDay(day);
            Form()->activateWindow();
            FocusBox(Day);
            break;
        }
        default:
            break;
        }
    }

    void OwnLabelButton(int index) override {
        if (index == DropButton) OpenTypeList();
    }

    // ---- the reminder type list ----

    void PickListChoose() override {
        // The chosen text is read before the list is closed.
        const QString chosen = PickList().GetMenuLastPrompt();
        ClosePickList();
        if (!IsOpen()) return;
        SetBoxText(ReminderType, chosen);
        ShowReminderMark();
        Form()->activateWindow();
        // The choice is validated and the focus moves on just as if the user had pressed Return in
        // the box, so the type's box-skipping rules apply.
        ValidateBox(ReminderType, key::Return);
        MoveOnFrom(ReminderType, true);
    }

    void PickListBack() override {
        ClosePickList();
        if (!IsOpen()) return;
        Form()->activateWindow();
        // Back from the list leaves the type box for the box before it.
        FocusBox(PreviousBox(ReminderType));
    }

    void PickListCancel() override {
        ClosePickList();
        if (!IsOpen()) return;
        Form()->activateWindow();
        // Cancelling the list returns the focus to the type box.
        FocusBox(ReminderType);
    }

private:
    static EditorFrame EventFrame() {
        return {.Dialog = dlg::EventEditor, .Title = QStringLiteral("Manage Event"), .Back = 0, .FirstNavButton = Prev,
                .Height = 354, .Separators = {35, 245, 275}, .AcceptLeft = 248, .CloseLeft = 338, .ButtonsTop = 252,
                .KeyHelpTop = 277, .Table = QStringLiteral("TBL1")};
    }

    static bool OnTime(const QString& type) { return type == kYesOnTime || type == kDailyOnTime; }

    void ValidateType() {
        QString type = BoxText(ReminderType);
        // Any text whose code is 0, other than exactly "No", is replaced by "No".
        if (ReminderTypeCode(type) == 0 && type != kNo) {
            type = kNo;
            SetBoxText(ReminderType, type);
        }
        static const QStringList kAtStartUp = {QStringLiteral("Daily[On StartUp]"), QStringLiteral("On Date"),
                                               QStringLiteral("Weekly"),           QStringLiteral("Monthly"),
                                               QStringLiteral("Quarterly"),        QStringLiteral("Half-Yearly"),
                                               QStringLiteral("Yearly")};
        // The types in kAtStartUp ignore the time, so it is reset to 00:00 am.
        if (kAtStartUp.contains(type)) {
            SetBoxText(Hour, QStringLiteral("00"));
            SetBoxText(Minute, QStringLiteral("00"));
            SetBoxText(AmPm, QStringLiteral("am"));
        }
        ShowReminderMark();
    }

    // The am/pm rule: the hour decides at 0 and 12; else the A or P key;
    // else AM or PM as typed, anything else "pm".
    void SetAmPm(int keyCode) {
        // For example, hour "0" always gives "am" and hour "12" always gives "pm"; hour "7" with
        // no key keeps "Am" as typed, letter case included, and turns "x" into "pm".
        const qint64 hour = LeadingNumber(BoxText(Hour));
        const QString text = BoxText(AmPm);
        QString half;
        if (hour == 0) half = QStringLiteral("am");
        else if (hour == 12) half = QStringLiteral("pm");
        else if (keyCode == 'A') half = QStringLiteral("am");
        else if (keyCode == 'P') half = QStringLiteral("pm");
        else if (text.compare(u"AM", Qt::CaseInsensitive) == 0 || text.compare(u"PM", Qt::CaseInsensitive) == 0)
            half = text;
        else half = QStringLiteral("pm");
        SetBoxText(AmPm, half);
    }

    void SetDay(const QDate& day) {
        // The date box always shows the short form, whatever the user typed.
        SetBoxText(Day, ShortDateText(day));
        if (MLabel* weekday = Form() ? Form()->Label1[Weekday] : nullptr)
            weekday->SetCaption(day.isValid() ? WeekdayAbbrev(day).left(3) : QString());
    }

    void ShowReminderMark() {
        if (MLabel* mark = Form() ? Form()->Label1[ReminderMark] : nullptr)
            mark->SetCaption(TrimUpper(BoxText(ReminderType)) == u"NO" ? QString() : QStringLiteral("Reminder"));
    }

    void ShowPicture(const QString& path) { RecordEditor::ShowPicture(PictureBox, path, true); }

    void OpenTypeList() {
        // Any list already open is closed before a new one is built.
        ClosePickList();
        if (!IsOpen()) return;
        MenuClass& list = PickList();
        ListColours colours;
        DeriveListColours(ColourScheme{kListBase, 0, App().ColorSchemes[1].ForeColor}, colours);
        // The highlight and the prompt background share one fixed colour.
        colours.Highlight = colours.PromptBack = kListHighlight;
        QStringList rows;
        // One row per reminder code from 0 to 10, listed with code 5 before code 4.
        for (int code : {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10}) rows << ReminderTypeText(code);
        SetUpInMemoryList(list, ListLook(colours, 2),
                          {{.Width = 50, .Title = QStringLiteral("Reminder Type"), .DataType = FieldType::Text,
                            .FieldName = QStringLiteral("TYPE"), .RowForeColor = colours.Fore,
                            .RowBackColor = colours.Base}},
                          rows);
        GetMenuArgs args;
        // The list's events are sent to dialog EventEditorList.
        args.rfProcName = QString::number(dlg::EventEditorList);
        args.rfMenuLeft = kEditorLeft + 90;
        args.rfMenuTop = kEditorTop + 95;
        args.rfMenuWidth = 145;
        // The list is at least 240 high and grows when the rows need more room.
        args.rfMenuHeight = std::max(240, list.MenuHeightForRows(static_cast<int>(rows.size())));
        args.rfWantUserGetInputYN = 1;
        // The input line is placed from the editor's position plus offsets close to the type box's
        // own (90, 80).
        args.rfUserGILeft = kEditorLeft + 92;
        args.rfUserGITop = kEditorTop + 81;
        args.rfUserGIWidth = 127;
        args.rfUserGIHeight = GridY(14);
        args.rfWantBorderYN = 1;
        args.rfMenuBorderColor = colours.Shade;
        // The list starts with the box's current text as its search text.
        args.rfDefSearchStr = BoxText(ReminderType);
        args.rfUserGIForeColor = kWhite;
        args.rfUserGIBackColor = kTypeOverBack;
        args.rfShowMenuShadowYN = 0;
        list.GetMenu(args);
        // The list stays on top only when the AlwaysOnTop setting is 1.
        if (App().Settings.AlwaysOnTop == 1) list.ShowMenuFormONTOP();
        // The list is marked open before it takes the focus.
        MarkPickListOpen();
        list.SetFocus();
    }
};

struct EventEditorState {
    EventEditor editor;
};

EventEditor& Editor() { return Module<EventEditorState>().editor; }

}  // namespace

void ShowEventEditor(const QString& command, const QDate& day, qint64 key, Recordset& records) {
    // The command is matched after trimming and upper-casing; any other command does nothing.
    const QString c = command.trimmed().toUpper();
    if (c == u"EDITEVENT") {
        // Editing with an empty record set opens nothing.
        if (records.RecordCount() == 0) return;
        Editor().Open(&records, false, day, key);
    } else if (c == u"ADDEVENT") {
        Editor().Open(&records, true, day, key);
    }
}

bool EventEditorOpen() { return Editor().IsOpen(); }

bool RemoveEvent(Recordset& records) { return Editor().RemoveFromList(records); }

void GiveEventEditorDay(const QDate& day) { Editor().GiveDay(day); }

void CloseEventEditor() {
    if (Editor().Form()) Editor().Close();
}

void EventEditorEvent(TForm& form, FormEvent& e) { Editor().HandleEvent(form, e); }

// The type list's events go to the same editor that opened the list.
void EventEditorListEvent(TForm&, FormEvent& e) { Editor().PickListEvent(e); }

// Gives nullptr while the editor is closed.
TForm* EventEditorForm() { return Editor().IsOpen() ? Editor().Form() : nullptr; }

MenuClass& EventEditorTypeList() { return Editor().PickList(); }

}  // namespace mv
