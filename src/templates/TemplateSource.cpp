/*
 * Converts readable JSON template descriptions into template field lists and writes the shipped
 * set as a new template file. TemplateFieldsFromJson starts from tf::Count empty fields, fills the
 * window-wide settings, then fills each stored object from "images" or "labels" under its index,
 * and finally the stacking entries; any malformed required part fails the whole description.
 * WriteShippedTemplates converts every *.json of the assets' templates folder in name order and
 * appends each as one line to a scratch file. The scratch file replaces the target by rename only
 * when at least one template was written and no append failed. Unreadable or invalid descriptions
 * are logged and skipped.
 */
#include "templates/TemplateSource.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/CalendarObjects.h"
#include "core/TemplateRecord.h"
#include "base/Logging.h"
#include "base/StdProc.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SafeFile.h"

namespace mv {

namespace {

// The cast truncates toward zero, so 12.7 gives "12" and -3.5 gives "-3".
QString Num(double v) { return QString::number(static_cast<qint64>(v)); }

// "#rrggbb" (or a colour name) as red + 256 green + 65536 blue.
std::optional<QString> ColourField(const QJsonValue& v) {
    // A JSON number is taken as an already packed colour and only truncated.
    if (v.isDouble()) return Num(v.toDouble());
    // Any other value goes through QColor; what QColor cannot parse yields no value, and the
    // caller then fails the whole template.
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid()) return std::nullopt;
    return QString::number(Rgb(c.red(), c.green(), c.blue()));
}

// Writes left, top, width and height into four consecutive fields from `at`; anything but a
// four-entry array is refused, and entries that are not numbers become 0.
bool PutRect(QStringList& f, int at, const QJsonValue& v) {
    const QJsonArray r = v.toArray();
    if (r.size() != 4) return false;
    for (int i = 0; i < 4; ++i) f[at + i] = Num(r[i].toDouble());
    return true;
}

}  // namespace

std::optional<QStringList> TemplateFieldsFromJson(const QByteArray& json, const QString& imagesFolder,
                                                  QString* error) {
    // Every failure path sets `error` only when the caller passed one, and returns no fields.
    auto fail = [&](const QString& why) -> std::optional<QStringList> {
        if (error) *error = why;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (!doc.isObject()) return fail(QStringLiteral("not a JSON object: %1").arg(parse.errorString()));
    const QJsonObject t = doc.object();

    QStringList f;
    // Fields that nothing below sets stay empty strings.
    for (int i = 0; i < tf::Count; ++i) f.append(QString());
    f[tf::Name] = ProperCase(t.value("name").toString().trimmed());
    if (f[tf::Name].isEmpty()) return fail(QStringLiteral("no name"));
    if (!PutRect(f, tf::Left, t.value("window"))) return fail(QStringLiteral("window needs [left, top, width, height]"));
    // Integer settings missing from the description become 0 through toInt's default.
    f[tf::TemplateBorder] = Num(t.value("border").toInt());
    f[tf::ArrangeWeekDays] = Num(t.value("arrangeWeekDays").toInt());
    f[tf::ShowGrid] = Num(t.value("showGrid").toInt());
    // A missing gridColor counts as 0; one that is present but unparsable fails the template.
    const auto grid = ColourField(t.value("gridColor").isUndefined() ? QJsonValue(0) : t.value("gridColor"));
    if (!grid) return fail(QStringLiteral("gridColor is not a colour"));
    f[tf::GridBorderColor] = *grid;
    // Read once and copied into the UpdateDays field of every stored object, described or not.
    const QString updateDays = Num(t.value("updateDays").toInt());
    f[tf::CombineMonthYear] = Num(t.value("combineMonthYear").toInt());
    f[tf::ShortWeekDayName] = Num(t.value("shortWeekDayName").toInt());

    const QJsonObject labels = t.value("labels").toObject();
    const QJsonObject images = t.value("images").toObject();
    // The key is the index in decimal, so object 45 is looked up as "45" in the images or labels
    // object.
    for (int index : kStoredObjects) {
        const int at = ObjectFieldOffset(index);
        const QString key = QString::number(index);
        if (IsImageObject(index)) {
            const QJsonObject o = images.value(key).toObject();
            // An absent or empty description hides the object; only its Visible and UpdateDays
            // fields are set.
            if (o.isEmpty()) {
                f[at + imf::Visible] = "0";
                f[at + imf::UpdateDays] = updateDays;
                continue;
            }
            if (!PutRect(f, at + imf::Left, o.value("rect")))
                return fail(QStringLiteral("image %1: rect needs [left, top, width, height]").arg(index));
            f[at + imf::BorderStyle] = Num(o.value("border").toInt());
            f[at + imf::Transparent] = Num(o.value("transparent").toInt());
            // A described object is visible unless it says "visible": 0.
            f[at + imf::Visible] = Num(o.value("visible").toInt(1));
            f[at + imf::UpdateDays] = updateDays;
            const QString picture = o.value("picture").toString().trimmed();
            // The picture name is appended to imagesFolder as given, so "name.bmp" becomes
            // imagesFolder + "name.bmp"; a blank name leaves the field empty.
            f[at + imf::Picture] = picture.isEmpty() ? QString() : imagesFolder + picture;
            continue;
        }
        const QJsonObject o = labels.value(key).toObject();
        if (o.isEmpty()) {
            f[at + lf::Visible] = "0";
            f[at + lf::UpdateDays] = updateDays;
            continue;
        }
        if (!PutRect(f, at + lf::Left, o.value("rect")))
            return fail(QStringLiteral("label %1: rect needs [left, top, width, height]").arg(index));
        // Font defaults are ARIAL, size 8 and style "000" when the keys are missing.
        f[at + lf::FontName] = o.value("font").toString(QStringLiteral("ARIAL"));
        f[at + lf::FontSize] = Num(o.value("size").toInt(8));
        f[at + lf::FontStyle] = o.value("style").toString(QStringLiteral("000"));
        f[at + lf::Alignment] = Num(o.value("align").toInt());
        const auto fore = ColourField(o.value("fore").isUndefined() ? QJsonValue(0) : o.value("fore"));
        // A missing back colour falls back to the string "#c0c0c0", parsed like any given colour.
        const auto back = ColourField(o.value("back").isUndefined() ? QJsonValue("#c0c0c0") : o.value("back"));
        if (!fore || !back) return fail(QStringLiteral("label %1: fore or back is not a colour").arg(index));
        f[at + lf::ForeColor] = *fore;
        f[at + lf::BackColor] = *back;
        f[at + lf::BorderStyle] = Num(o.value("border").toInt());
        f[at + lf::BackStyle] = Num(o.value("backStyle").toInt());
        f[at + lf::Visible] = Num(o.value("visible").toInt(1));
        f[at + lf::UpdateDays] = updateDays;
        f[at + lf::Text] = o.value("text").toString();
    }

    const QJsonArray stacking = t.value("stacking").toArray();
    // More than tf::StackEntries entries fails; fewer leave the remaining stacking fields empty.
    if (stacking.size() > tf::StackEntries) return fail(QStringLiteral("more than 17 stacking entries"));
    for (int i = 0; i < stacking.size(); ++i) {
        const int object = stacking[i].toInt();
        // Positive indexes are zero-padded to two digits, 7 becoming "07" and 47 staying "47";
        // zero, negatives and non-integers give an empty field.
        f[tf::StackFirst + i] = object > 0 ? QStringLiteral("%1").arg(object, 2, 10, QChar('0')) : QString();
    }
    return f;
}

int WriteShippedTemplates(const QString& path, const QString& imagesFolder, const QString& assets, QString* error) {
    // The lines go to a scratch file first, which takes the template file's
    // place in one rename: a reader never sees half the templates.
    const QString scratch = path + QStringLiteral(".seed");
    QString why;
    int written = 0;
    // The scratch file is first created empty; if even that fails, nothing is written and 0 is
    // returned.
    if (!ReplaceFileAtomically(scratch, QByteArray(), nullptr, &why)) {
        if (error) *error = why;
        return 0;
    }
    QDir sources(PathInFolder(assets, QStringLiteral("templates")));
    // QDir::Name fixes the order in which the templates are appended.
    for (const QFileInfo& json : sources.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile in(json.filePath());
        if (!in.open(QIODevice::ReadOnly)) {
            qCInfo(lcTemplates) << "shipped template" << json.filePath() << "cannot be read:" << in.errorString();
            continue;
        }
        const auto fields = TemplateFieldsFromJson(in.readAll(), imagesFolder);
        if (!fields) {
            qCInfo(lcTemplates) << "shipped template" << json.filePath() << "is not a template description";
            continue;
        }
        // Some templates and not the others would pass for a seeded file for ever.
        if (!AppendLine(scratch, JoinFields(*fields), QStringLiteral("DV"))) {
            why = QStringLiteral("the template \"%1\" could not be written").arg(json.completeBaseName());
            written = 0;
            break;
        }
        ++written;
    }
    // On no templates or a failed rename the scratch file is removed and `path` is left as it was;
    // when every description was skipped, the error gets its own message.
    if (written == 0 || !RenameOver(scratch, path, &why)) {
        QFile::remove(scratch);
        if (error) *error = why.isEmpty() ? QStringLiteral("no shipped template could be read") : why;
        return 0;
    }
    return written;
}

}  // namespace mv
