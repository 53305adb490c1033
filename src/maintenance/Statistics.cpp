/*
 * Shows the statistics dialog and runs its two maintenance actions. ShowStatistics reuses one
 * TForm held in the module state: it unloads and rebuilds the form's controls, reads the six table
 * counts from a short-lived database object, and parks the focus in Text1 0 so that Esc arrives as
 * a key event. StatisticsHandler sends button clicks to RewriteBooks, PurgeAllData or
 * CloseStatistics. RewriteBooks adds two progress labels to the open dialog for the length of the
 * rewrite, and closes the dialog when it ends.
 */
#include "maintenance/Statistics.h"

#include <QPointer>
#include <QTimer>
#include <array>

#include "base/AppState.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/MBIBFormModal.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "maintenance/MaintenanceHooks.h"
#include "storage/Books.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

constexpr double kWidth = 470, kHeight = 290;
constexpr Colour kButtonFace = Rgb(140, 166, 107);
const QString kFont = QStringLiteral("MS SANS SERIF");

// Picture buttons and labels of the dialog.
enum : int { RewriteButton = 1, PurgeButton = 2, CloseButton = 3, TitleButton = 4 };
// Caption i and its value share row i. Captions are numbered from 1 and values from 11, so the six
// rows use labels 1 to 6 and 11 to 16.
enum : int { FirstCaption = 1, FirstValue = 11, PercentLabel = 21, PhaseLabel = 22 };

struct CountedTable {
    const char* label;
    const char* table;
};
// The order here is the order of the rows on screen and of StatisticsLabels().
constexpr std::array<CountedTable, 6> kCounted{{{"Total Events", "TBL1"},
                                                {"Total Notes", "TBL2"},
                                                {"Total Visiting Cards", "TBL3"},
                                                {"Total Groups", "TBL6"},
                                                {"Total Ledgers", "TBL4"},
                                                {"Total Vouchers", "TBL5"}}};

struct StatisticsState {
    QPointer<TForm> form;
    // Deleting through data() copes with a form that is already gone, because QPointer then yields
    // null.
    ~StatisticsState() { delete form.data(); }
};

StatisticsState& State() { return Module<StatisticsState>(); }

const ColourScheme& Scheme1() { return App().ColorSchemes[1]; }

void PaintButton(TForm& form, int index, bool down) {
    // Released buttons pass 1 in the fifth argument and pressed ones pass 0. A button index with
    // no control is skipped.
    if (MPicture* button = form.MVButPicture1[index])
        DrawPictureButton(button, kButtonFace, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                          App().Scheme().ButtonStyle, down ? 0 : 1, index, form, 0, 0, 0);
}

void BuildButton(TForm& form, int index, double left, double top, double width, const QString& caption) {
    CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top,
                         .Width = width, .Height = 16, .Text = caption, .ForeColor = kBlack, .BackColor = kButtonFace,
                         .FontName = kFont, .FontSize = 8, .Alignment = 2, .FontStyle = QStringLiteral("1")});
    PaintButton(form, index, false);
}

void BuildLabel(TForm& form, int index, double left, double top, double width, double height, const QString& text,
                int fontSize) {
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = width,
                         .Height = height, .Text = text, .ForeColor = Scheme1().ForeColor,
                         .BackColor = Scheme1().BackColor, .FontName = kFont, .FontSize = fontSize});
}

bool RecordListOpen() { return RunHook(TheMaintenanceHooks().RecordListOpen); }

// Hidden at once; unloaded once the event being handled is over, since the
// close may come from one of the dialog's own buttons.
void CloseStatistics() {
    TForm* form = State().form;
    if (!form) return;
    form->hide();
    // Using the form as the timer's context ties the callback to the form's lifetime. The
    // visibility check keeps a form that ShowStatistics reopened in the meantime from being
    // unloaded.
    QTimer::singleShot(0, form, [form] {
        if (!form->isVisible()) form->Unload();
    });
}

// The two labels that show how far the rewrite has come, in scheme 1's colours.
class RewriteProgressLabels {
public:
    // A null form, which StatisticsForm() returns when the dialog is hidden, makes both the
    // constructor and the destructor do nothing.
    explicit RewriteProgressLabels(TForm* form) : form_(form) {
        if (!form_) return;
        BuildLabel(*form_, PercentLabel, 240, 220, 90, 24, QString(), 12);
        BuildLabel(*form_, PhaseLabel, 120, 225, 90, 14, QString(), 10);
    }
    // The destructor removes both labels, so a rebuilt or reused form starts without them.
    ~RewriteProgressLabels() {
        if (!form_) return;
        form_->Label1.Unload(PercentLabel);
        form_->Label1.Unload(PhaseLabel);
    }
    RewriteProgressLabels(const RewriteProgressLabels&) = delete;
    RewriteProgressLabels& operator=(const RewriteProgressLabels&) = delete;

    // Repaints a label only when its text changes: a book of many ledgers
    // moves the percentage a hundred times, not once per ledger.
    void Show(int phase, qint64 done, qint64 total) {
        Set(PhaseLabel, QStringLiteral("Book %1 of 2 :").arg(phase));
        // The percentage is rounded to the nearest whole number. For example, 2 of 3 gives (400 +
        // 3) / 6 = 67, and 1 of 3 gives 203 / 6 = 33. A total of 0 shows 0%.
        const qint64 percent = total > 0 ? (done * 200 + total) / (total * 2) : 0;
        Set(PercentLabel, QString::number(percent) + u'%');
    }

private:
    void Set(int index, const QString& text) {
        MLabel* label = form_ ? form_->Label1[index] : nullptr;
        if (!label || label->Caption() == text) return;
        label->SetCaption(text);
        label->repaint();
    }
    QPointer<TForm> form_;
};

}  // namespace

QStringList StatisticsLabels() {
    QStringList labels;
    for (const CountedTable& c : kCounted) labels << QLatin1String(c.label);
    return labels;
}

TForm* StatisticsForm() {
    TForm* form = State().form;
    // A form that has been hidden but not yet unloaded counts as closed.
    return form && form->isVisible() ? form : nullptr;
}

void ShowStatistics() {
    QPointer<TForm>& form = State().form;
    // The TForm is created only once. Later calls rebuild the controls of the same object.
    if (!form) form = new TForm();
    // Unloading first removes the previous build's controls, including any progress labels, before
    // the dialog is built again.
    form->Unload();
    form->EnsureLoaded();
    form->Tag = QString::number(dlg::Statistics);
    form->setWindowTitle(QString());
    form->SetBackColor(Scheme1().BackColor);
    PlaceForm(*form, 90, 115, kWidth, kHeight);

    CreateControl(*form, {.Kind = ControlKind::Shape1, .Index = 1, .Width = kWidth, .Height = 289});
    BuildButton(*form, TitleButton, 0, 0, kWidth, QStringLiteral("Tolvenmark Murvane Statistics"));
    // The counts come from a database object of the dialog's own, let go at once.
    std::array<qint32, kCounted.size()> counts{};
    // If the database cannot be opened, every count stays 0 and the dialog still opens.
    if (auto db = OpenEventDatabase())
        for (size_t row = 0; row < kCounted.size(); ++row)
            counts[row] = CountRecords(db.get(), QLatin1String(kCounted[row].table), QString());
    for (int row = 0; row < static_cast<int>(kCounted.size()); ++row) {
        // Rows are 30 apart starting at 40, so the six rows sit at 40 to 190, above the etched
        // line at 245.
        const double top = 40 + 30 * row;
        BuildLabel(*form, FirstCaption + row, 90, top, 120, 16, QLatin1String(kCounted[row].label), 10);
        // Wide enough for a count of millions on a small screen.
        BuildLabel(*form, FirstValue + row, 250, top, 80, 16, QStringLiteral(": ") + QString::number(counts[row]), 10);
    }
    DrawEtchedLine(*form, 1, 1, 245, 471, 0);
    BuildButton(*form, RewriteButton, 155, 265, 90, QStringLiteral("Rewrite Books"));
    BuildButton(*form, PurgeButton, 245, 265, 90, QStringLiteral("Purge All Data"));
    BuildButton(*form, CloseButton, 335, 265, 60, QStringLiteral("Close"));
    // The border is raised after every control has been built, so it stays on top.
    form->Shape1[1]->raise();

    form->SetTopmost(App().Settings.AlwaysOnTop == 1);
    form->show();
    PaintSkinPicture(*form, SkinForm().Image1(SkinLogo), 5, 251, 111, 38);
    form->raise();
    form->activateWindow();
    form->Text1[0]->setFocus();  // the dialog's keys arrive through the parked box
}

void StatisticsHandler(TForm& form, FormEvent& e) {
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        // Only Esc is acted on. Other keys reach the parked box and have no effect.
        if (e.KeyCode == key::Escape) CloseStatistics();
        break;
    case ev::MVButPicture1MouseDown:
    case ev::MVButPicture1MouseUp:
        if (e.Index != TitleButton) PaintButton(form, e.Index, e.EventCode == ev::MVButPicture1MouseDown);
        break;
    case ev::MVButPicture1Click:
        switch (e.Index) {
        case RewriteButton: RewriteBooks(); break;
        case PurgeButton: PurgeAllData(); break;
        case CloseButton: CloseStatistics(); break;
        default: break;
        }
        break;
    default:
        break;
    }
}

void RewriteBooks() {
    // The rewrite is refused while the record list is open.
    if (RecordListOpen()) {
        ShowNotice(kCloseAllWindows);
        return;
    }
    if (!ShowMessageBox({.Title = QStringLiteral("Rewrite Books"), .Width = 250,
                         .Message = QStringLiteral("Really Want To Rewrite All Books?"), .Buttons = BoxButtons::YesNo,
                         .DefaultButton = 1}))
        return;
    QString error;
    bool rewritten = false;
    {
        // The labels live in this block, so they are removed before CloseStatistics hides the
        // dialog, whether or not the rewrite succeeded.
        RewriteProgressLabels labels(StatisticsForm());
        // The phase label shows "Book 1 of 2" and 0% before the database is opened.
        labels.Show(1, 0, 0);
        // Opening says why itself when the file cannot be opened.
        if (auto db = OpenEventDatabase()) {
            // The callback repaints the labels as the rewrite reports its phase and progress. The
            // nullptr argument is passed as it stands.
            rewritten = RewriteBooksTotals(
                db.get(), [&labels](int phase, qint64 done, qint64 total) { labels.Show(phase, done, total); }, nullptr,
                &error);
            if (!rewritten)
                ShowNotice(QStringLiteral("Could Not Rewrite Books\n") +
                           HyphenateLongText(QStringLiteral("Error : ") + error) +
                           QStringLiteral("\nEvery Balance Is As It Was."));
        }
    }
    // The dialog closes after every confirmed rewrite, including a failed one or one whose
    // database did not open.
    CloseStatistics();
}

void PurgeAllData() {
    // The list view, or an editor, holds the file open: it cannot be replaced under them.
    if (DatabaseInUse()) {
        ShowNotice(kCloseAllWindows);
        return;
    }
    // The question passes 1 and 250 exactly as the rewrite's question passes its default button
    // and width.
    if (!AskDeleteQuestion(QStringLiteral("Really Want To Purge All Data?"), QStringLiteral("Purge Data"), 1, 250))
        return;
    QString error;
    if (PurgeEventDatabase(&error))
        ShowNotice(QStringLiteral("Data Successfully Purged."));
    else
        ShowNotice(QStringLiteral("Could Not Purge Data\n") + HyphenateLongText(QStringLiteral("Error : ") + error));
}

}  // namespace mv
