#pragma once
// A calendar on a pinned 1920 x 1080 screen (ScaleX 3, ScaleY 2.25) in a
// fresh data folder, the fake clock on Thursday 15 January 2026, 10:00, and
// templates written from short JSON descriptions. Shared by the calendar
// and the template tests.

#include <QDir>
#include <QFile>
#include <QSize>

#include "core/CalendarWindow.h"
#include "core/TemplateRecord.h"
#include "base/Clock.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "storage/MurvaneDBProc.h"
#include "support/TestSupport.h"
#include "templates/TemplateProc.h"
#include "templates/TemplateSource.h"

namespace mvtest {

class CalendarFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests(QSize(1920, 1080));
        mv::InitScreenMetrics();
        mv::AppState& app = mv::App();
        app.ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        app.ColorSchemes[1] = {mv::Rgb(250, 210, 172), 1, mv::kBlack};
        app.ShownDate = clock().Now().date();
    }
    void TearDown() override {
        delete mv::CalendarForm();
        mv::SetScreenSizeForTests(QSize());
        AppFixture::TearDown();
    }

    mv::TForm& Window() { return *mv::CalendarForm(); }
    mv::MLabel& Label(int index) { return *mv::CalendarLabel(index); }
    bool Shown(int index) { return !mv::CalendarControl(index)->isHidden(); }

    void ShowMonth(int year, int month) {
        mv::App().ShownDate = QDate(year, month, 1);
        mv::LayoutMonth();
    }

    // The 234 fields of a template described in JSON (pictures in IMAGES/).
    QStringList Fields(const QByteArray& json) {
        QString error;
        const auto fields = mv::TemplateFieldsFromJson(json, dataDir() + "IMAGES/", &error);
        EXPECT_TRUE(fields.has_value()) << error.toStdString();
        return fields.value_or(QStringList());
    }

    // Makes the template described in JSON the only one and applies it.
    void UseTemplate(const QByteArray& json) {
        mv::App().TemplateLines = {mv::MakeLocatedLine(1, 0, mv::JoinFields(Fields(json)))};
        mv::App().CurrentTemplateIndex = 0;
        mv::ApplyTemplate();
    }

    QString TemplateFile() { return dataDir() + "Tmplt.mvf"; }

    // Appends templates to Tmplt.mvf (created when missing).
    void WriteTemplates(const std::vector<QStringList>& templates) {
        if (!QFile::exists(TemplateFile())) {
            QFile f(TemplateFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (const QStringList& t : templates) ASSERT_TRUE(mv::AppendLine(TemplateFile(), mv::JoinFields(t), "DV"));
    }

    // A plain visible grid: white day numbers on the see-through colour,
    // headings in a row from (20, 40), cells 30 x 16 design pixels.
    static QByteArray GridJson(const QString& name, const QString& extra = QString()) {
        return QStringLiteral(R"({
          "name": "%1", "window": [100, 50, 260, 180], "showGrid": 1, "gridColor": "#404040",
          "updateDays": 1 %2,
          "stacking": [12, 4, 10, 11, 1, 2, 3],
          "labels": {
            "1":  {"rect": [20, 10, 80, 16], "font": "ARIAL", "size": 12, "style": "100", "fore": "#ffffff"},
            "2":  {"rect": [110, 10, 50, 16], "font": "ARIAL", "size": 12, "fore": "#ffffff"},
            "3":  {"rect": [170, 10, 80, 16], "fore": "#ffffff"},
            "4":  {"rect": [20, 40, 30, 16], "style": "100", "align": 2, "fore": "#ff0000", "back": "#202020", "backStyle": 1},
            "10": {"rect": [20, 40, 30, 16], "align": 2, "fore": "#ffffff", "back": "#303030", "backStyle": 1},
            "11": {"rect": [20, 40, 30, 16], "align": 2, "fore": "#000000", "back": "#ffff00", "backStyle": 1},
            "12": {"rect": [20, 40, 30, 16], "font": "DejaVu Sans", "size": 9, "align": 0, "fore": "#e0e0e0", "back": "#101010", "backStyle": 1}
          }
        })")
            .arg(name, extra)
            .toUtf8();
    }
};

}  // namespace mvtest
