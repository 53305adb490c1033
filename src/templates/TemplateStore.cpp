// Loading, saving and deleting templates in Tmplt.mvf and TemplateLines.
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/CalendarWindow.h"
#include "core/TemplateRecord.h"
#include "forms/MBIBFormModal.h"
#include "base/StdProc.h"
#include "forms/TForm.h"
#include "storage/MurvaneDBProc.h"
#include "templates/TemplateProc.h"

namespace mv {

namespace {

// The codec, the 200-character minimum and the name field are shared by every read and write of
// the template file.
const QString kCodec = QStringLiteral("DV");
constexpr int kMinimumLength = 200;
constexpr int kNotifyWidth = 240;
constexpr int kNameField = 2;  // of a located line

QString TemplateFile() { return ProgramFile(kTemplateFile); }

QString Whole(double v) { return QString::number(static_cast<qint64>(RoundHalfEven(v))); }

// Bold, underline and italic as three digits, so a bold italic font gives "101".
QString StyleDigits(const QFont& f) {
    return QString(f.bold() ? u'1' : u'0') + (f.underline() ? u'1' : u'0') + (f.italic() ? u'1' : u'0');
}

// Screen pixels are divided by the scale to design pixels: with ScaleX 2 an x of 300 is stored as
// 150.
void PutRect(QStringList& f, int first, const QRect& r) {
    const auto& s = App().Screen;
    f[first + 0] = Whole(r.x() / s.ScaleX);
    f[first + 1] = Whole(r.y() / s.ScaleY);
    f[first + 2] = Whole(r.width() / s.ScaleX);
    f[first + 3] = Whole(r.height() / s.ScaleY);
}

// A list whose first entry is blank counts as empty, as LoadTemplates always starts the list with
// one empty entry.
bool ListIsEmpty(const QStringList& list) { return list.isEmpty() || list[0].trimmed().isEmpty(); }

void Notice(const QString& text) { ShowNotice(text, kProgramTitle, kNotifyWidth); }

// An update cut short leaves an older version of a template live beside the
// newer; loading shows only the newer, and the next write retires the older.
void RetireSupersededTemplates(const QString& file) {
    RetireSupersededLines(file, kCodec, kMinimumLength, kNameField);
}

}  // namespace

void LoadTemplates() {
    QStringList& lines = App().TemplateLines;
    // The list is reset to one empty entry before the file is read into it.
    lines = QStringList{QString()};
    ReadLineFile(TemplateFile(), lines, 1, kCodec, kMinimumLength);
    // Of several live versions of one name only the newer is kept, then the list is sorted by
    // name, so indexes can change on every load.
    DropSupersededLines(lines, kNameField);
    SortLines(lines, 15, 2, SortText, 0);
}

QStringList CaptureTemplateFields(const QString& name) {
    QStringList f;
    for (int i = 0; i < tf::Count; ++i) f.append(QString());
    TForm* form = CalendarForm();
    // Without a calendar form the result is tf::Count empty fields.
    if (!form) return f;
    CalendarState& cal = Cal();
    const TemplateSettings& settings = cal.Settings;
    f[tf::Name] = ProperCase(name.trimmed());
    PutRect(f, tf::Left, form->geometry());
    f[tf::TemplateBorder] = QString::number(settings.TemplateBorder);
    f[tf::ArrangeWeekDays] = QString::number(settings.ArrangeWeekDays);
    f[tf::ShowGrid] = QString::number(settings.ShowGrid);
    f[tf::GridBorderColor] = QString::number(settings.GridBorderColor);
    const QString updateDays = QString::number(settings.UpdateDays);

    std::vector<ObjectRank> ranks;
    for (int index : kStoredObjects) {
        const int at = ObjectFieldOffset(index);
        CalendarObject& entry = cal.Objects[static_cast<size_t>(index)];
        // This changes the calendar's own rank, not a copy; every stored object gets a rank even
        // when its widget is missing and its fields stay empty.
        if (entry.ZRank == 0) entry.ZRank = 1;
        ranks.push_back({index, entry.ZRank});
        if (IsImageObject(index)) {
            MImage* image = form->Image1[index];
            if (!image) continue;
            PutRect(f, at, image->geometry());
            f[at + imf::BorderStyle] = QString::number(image->BorderStyle());
            f[at + imf::Transparent] = QString::number(image->Transparent);
            f[at + imf::Visible] = image->isHidden() ? "0" : "1";
            f[at + imf::UpdateDays] = updateDays;
            f[at + imf::Picture] = image->Tag;
            continue;
        }
        MLabel* label = form->Label1[index];
        if (!label) continue;
        const QFont& font = label->font();
        PutRect(f, at, label->geometry());
        f[at + lf::FontName] = font.family();
        f[at + lf::FontSize] = QString::number(StoredFontSize(font.pointSizeF()));
        f[at + lf::FontStyle] = StyleDigits(font);
        f[at + lf::Alignment] = QString::number(label->Alignment());
        f[at + lf::ForeColor] = QString::number(label->ForeColor());
        f[at + lf::BackColor] = QString::number(label->BackColor());
        f[at + lf::BorderStyle] = QString::number(label->BorderStyle());
        f[at + lf::BackStyle] = QString::number(label->BackStyle());
        f[at + lf::Visible] = label->isHidden() ? "0" : "1";
        f[at + lf::UpdateDays] = updateDays;
        // Text is stored only for the heading and the foot line; other labels keep an empty text
        // field.
        if (index == obj::Heading || index == obj::FootLine) f[at + lf::Text] = label->Caption();
    }
    f[tf::CombineMonthYear] = QString::number(settings.CombineMonthYear);
    f[tf::ShortWeekDayName] = QString::number(settings.ShortWeekDayName);
    const QStringList stacking = BuildStackingList(ranks);
    // Stacking entries beyond the built list come out empty through value().
    for (int i = 0; i < tf::StackEntries; ++i) f[tf::StackFirst + i] = stacking.value(i);
    return f;
}

void SaveTemplate(int mode, int quiet) {
    AppState& app = App();
    const QString file = TemplateFile();
    // A missing template file is created empty, which then forces an add below.
    if (!FileExists(file)) {
        QFile create(file);
        if (!create.open(QIODevice::WriteOnly)) return;
    }
    const int current = app.CurrentTemplateIndex;
    // An empty file or a current index outside TemplateLines turns any save into an add and clears
    // the current name, so the name prompt opens blank.
    if (QFileInfo(file).size() == 0 || current < 0 || current >= app.TemplateLines.size()) {
        mode = SaveAdd;
        app.Settings.CurrentTemplateName.clear();
    }
    const bool alter = mode != SaveAdd;
    const QString action = alter ? QStringLiteral("Alter") : QStringLiteral("Add");
    // Only a quiet alter skips the confirmation.
    if (!(alter && quiet == 1) &&
        !AskSaveQuestion(QStringLiteral("Do You Really Want To %1 This Template ?").arg(action), kProgramTitle, 0,
                         kNotifyWidth))
        return;

    QString name;
    if (alter && quiet == 1 && !app.Settings.CurrentTemplateName.isEmpty()) {
        name = app.Settings.CurrentTemplateName;
    } else {
        for (;;) {
            name = ShowInputBox({.EntryWidth = 350, .Prompt = QStringLiteral("Enter Template Name "),
                                 .DefaultText = app.Settings.CurrentTemplateName, .MaxLength = 50});
            if (name.trimmed().isEmpty()) {
                // A blank name ends the save unless it was confirmed with key 13; then a notice is
                // shown and the name asked again.
                if (app.IBLastKey != 13) return;
                Notice(QStringLiteral("Blank Template Name Not Allowed"));
                continue;
            }
            // An alter may keep its own name; any other name must not already be field 2 of a
            // template, and an alter under a new name becomes the current name.
            if (alter && name.trimmed().compare(app.Settings.CurrentTemplateName.trimmed(), Qt::CaseInsensitive) == 0)
                break;
            if (!ListHasFieldValue(app.TemplateLines, name, 2)) {
                if (alter) app.Settings.CurrentTemplateName = ProperCase(name.trimmed());
                break;
            }
            Notice(QStringLiteral("Duplicate Template Name Not Allowed\n") + name);
        }
    }

    const QStringList fields = CaptureTemplateFields(name);
    if (!FieldsCanBeStored(fields)) return;
    const QString text = JoinFields(fields).trimmed();
    // Older live versions are retired before the write, so at most one version per name remains
    // after it.
    RetireSupersededTemplates(file);
    if (!alter) {
        // An offset below 1 means the append failed and nothing in memory changes; the new line
        // goes at the end, unsorted until the next load, and becomes the current template.
        const qint64 offset = AppendLine(file, text, kCodec);
        if (offset < 1) return;
        AppendToList(app.TemplateLines, MakeLocatedLine(offset, text.size(), text));
        app.CurrentTemplateIndex = static_cast<int>(app.TemplateLines.size()) - 1;
        app.Settings.CurrentTemplateName = ProperCase(name.trimmed());
        return;
    }
    const QString& old = app.TemplateLines[app.CurrentTemplateIndex];
    // The line is rewritten at its old offset and length; the returned offset replaces the located
    // line in place.
    const qint64 offset = UpdateLine(file, LocatedOffset(old), LocatedLength(old), text, kCodec);
    if (offset < 1) {
        Notice(QStringLiteral("Could Not Alter This Template."));
        return;
    }
    app.TemplateLines[app.CurrentTemplateIndex] = MakeLocatedLine(offset, text.size(), text);
}

int DeleteTemplate(int row) {
    AppState& app = App();
    QStringList& lines = app.TemplateLines;
    // Nothing is asked or deleted for an empty list or a row outside it.
    if (ListIsEmpty(lines) || row < 0 || row >= lines.size()) return 0;
    if (!AskDeleteQuestion(QStringLiteral("Do You Really Want To Delete This Template ?"), kProgramTitle, 1,
                           kNotifyWidth))
        return 0;
    const QString file = TemplateFile();
    if (!FileExists(file)) return 0;
    RetireSupersededTemplates(file);
    // The line is found in the file by the offset kept in its located line.
    if (DeleteLine(file, LocatedOffset(lines[row])) != 1) {
        Notice(QStringLiteral("Could Not Delete This Template."));
        return 0;
    }
    RemoveFromList(lines, row);
    // The current name is cleared whichever template was deleted.
    app.Settings.CurrentTemplateName.clear();
    // Keep the index on the template it named, so that a later "Save" never
    // writes over a different template; the deleted one is no longer there.
    if (row == app.CurrentTemplateIndex) app.CurrentTemplateIndex = -1;
    else if (row < app.CurrentTemplateIndex) --app.CurrentTemplateIndex;
    return 1;
}

}  // namespace mv
