// How fast the calendar window gets its shape and turns to another month on
// a 1920 x 1080 screen, with the shipped templates.
//   BM_RegionOfFullScreenCalendar/0: a window of 1920 x 1080 pixels with an
//     opaque background picture (one run per row, rounded corners)
//   BM_RegionOfFullScreenCalendar/1: the same window with only text and grid
//     on the see-through colour (many short runs)
//   BM_MonthChange: "Classic Grid" at its own size: the layout of the next
//     month and a new shape, as the month arrows do
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "app/DialogModules.h"
#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/DataFolder.h"
#include "core/TemplateRecord.h"
#include "base/Clock.h"
#include "forms/Fonts.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "templates/TemplateProc.h"

namespace {

using namespace mv;

QTemporaryDir* g_data = nullptr;

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    g_data = new QTemporaryDir();
    AppState& app = App();
    app.ProgramFolder = g_data->path() + "/";
    SetScreenSizeForTests(QSize(1920, 1080));
    InitScreenMetrics();
    app.ColorSchemes[0] = {kSilver, 1, kBlack};
    app.ColorSchemes[1] = {Rgb(250, 210, 172), 1, kBlack};
    app.ShownDate = QDate(2026, 3, 18);
    const QString assets = ShippedAssetsFolder();
    SeedDataFolder(app.ProgramFolder, assets);
    LoadTemplates();
    BuildCalendarWindow();
}

void UseTemplate(const QString& name) {
    AppState& app = App();
    for (int i = 0; i < app.TemplateLines.size(); ++i)
        if (TemplateField(app.TemplateLines[i], tf::Name) == name) app.CurrentTemplateIndex = i;
    ApplyTemplate();
}

// "Classic Grid" over the whole screen; with `seeThrough` its background
// picture is hidden and a grid drawn, leaving text and lines on silver.
void FullScreenCalendar(bool seeThrough) {
    Prepare();
    AppState& app = App();
    UseTemplate("Classic Grid");
    QStringList fields = TemplateFields(app.TemplateLines[app.CurrentTemplateIndex]);
    fields[tf::Left] = "0";
    fields[tf::Top] = "0";
    fields[tf::Width] = "640";
    fields[tf::Height] = "480";
    const int background = ObjectFieldOffset(obj::Background1);
    fields[background + imf::Width] = "640";
    fields[background + imf::Height] = "480";
    if (seeThrough) fields[background + imf::Visible] = "0";
    // Bigger cells, so that the grid fills the screen.
    for (int object : {obj::Sunday, obj::Saturday, obj::Today, obj::FirstDay}) {
        fields[ObjectFieldOffset(object) + lf::Width] = "80";
        fields[ObjectFieldOffset(object) + lf::Height] = "50";
    }
    app.TemplateLines[app.CurrentTemplateIndex] = MakeLocatedLine(1, 0, fields.join(QChar(127)));
    ApplyTemplate();
}

void BM_RegionOfFullScreenCalendar(benchmark::State& state) {
    FullScreenCalendar(state.range(0) == 1);
    TForm& window = *CalendarForm();
    for (auto _ : state) {
        ClearWindowRegion();
        BuildWindowRegion();
        benchmark::DoNotOptimize(window.Shape().rectCount());
    }
    state.counters["width"] = window.width();
    state.counters["height"] = window.height();
    state.counters["rectangles"] = window.Shape().rectCount();
}
BENCHMARK(BM_RegionOfFullScreenCalendar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MonthChange(benchmark::State& state) {
    Prepare();
    LoadTemplates();  // the template as shipped, not stretched over the screen
    UseTemplate("Classic Grid");
    AppState& app = App();
    for (auto _ : state) {
        app.ShownDate = app.ShownDate.addMonths(1);
        RefreshMonth();
    }
    state.counters["width"] = CalendarForm()->width();
    state.counters["height"] = CalendarForm()->height();
}
BENCHMARK(BM_MonthChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchdata::DefaultToOffscreen();
    QApplication app(argc, argv);
    mv::InstallFontSubstitutions();
    mv::SetModuleInstaller(mv::InstallDialogModules);  // seeding writes the templates through a hook
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
