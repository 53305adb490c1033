// Speed of the print preview on a document of 100 and of 10,000 lines: laying
// the document out, opening the preview, paging down, jumping to the end and
// back, and a thumb drag to the middle. The preview draws one screen page from
// the recording, never the document, so opening and paging should cost about
// the same on both sizes; laying out grows with the lines. At the end the
// ratios of the 10,000-line document against the 100-line one are printed
// (the aim for the preview is 2x). The printer is the program's own without a
// system printer (a PDF device), measured as the program measures it.
// Run: make bench, or build/bin/bench_printing [--benchmark_filter=...]
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "BenchData.h"
#include "app/DialogModules.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"
#include "forms/TForm.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"

namespace {

using namespace mv;

std::map<std::string, double>& Timings() {
    static std::map<std::string, double> t;
    return t;
}

// A day's list of `lines` rows in three columns, a page break where the page ends.
void Layout(int lines) {
    SetColumnRules(1);
    SetPrintMargins(0, 0, 0);
    BeginPrint();
    SetPrintColumn(1, 10, 60);
    SetPrintColumn(2, 70, 470);
    SetPrintColumn(3, 540, 104);
    double y = 1;
    for (int i = 0; i < lines; ++i) {
        if (y >= PrintPageBottom() - (PrintTextHeight() + 10 * PrintScaleY())) {
            PrintPageBreak(y);
            y = 1;
        }
        PrintItem({.X = 10, .Y = y, .Width = 60, .Height = 16, .Text = QStringLiteral("9:%1 AM").arg(i % 60),
                   .FontName = "ARIAL", .FontSize = 10});
        PrintItem({.X = 70, .Y = y, .Width = 470, .Height = 16, .Text = QStringLiteral("Event number %1").arg(i),
                   .FontName = "ARIAL", .FontSize = 10, .LineKind = SameLine});
        PrintItem({.X = 540, .Y = y, .Width = 104, .Height = 16, .Text = "Daily[On Time]", .FontName = "ARIAL",
                   .FontSize = 10, .LineKind = SameLine});
        y += PrintTextHeight() + 2;
    }
    EndPrint();
}

void Setup() {
    ResetApp();
    SetScreenSizeForTests({1024, 768});
    InitScreenMetrics();
    TheSeams().printer = std::make_unique<RealPrinter>(false);
}

// A fresh program with a document of `lines` laid out, shown in the preview.
void OpenPreview(int64_t lines) {
    Setup();
    Layout(static_cast<int>(lines));
    ShowPrintPreview(1, 71, 640, 354);
}

void Key(int code) {
    TForm* form = PrintPreviewForm();
    if (!form) return;
    FormEvent e{ev::Text1KeyDown, 0, 1, code, 0, 0, 0, 0, 0};
    RouteFormEvent(*form, e);
}

void BM_LayOut(benchmark::State& state) {
    Setup();
    for (auto _ : state) Layout(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayOut)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PreviewOpens(benchmark::State& state) {
    Setup();
    Layout(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ShowPrintPreview(1, 71, 640, 354);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewOpens)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PreviewPageDown(benchmark::State& state) {
    OpenPreview(state.range(0));
    for (auto _ : state) {
        Key(key::Next);
        if (PreviewNextLine() >= static_cast<int>(RecordedLines().size())) Key(key::Home);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewPageDown)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PreviewEndAndHome(benchmark::State& state) {
    OpenPreview(state.range(0));
    for (auto _ : state) {
        Key(key::End);
        Key(key::Home);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewEndAndHome)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PreviewThumbToTheMiddle(benchmark::State& state) {
    OpenPreview(state.range(0));
    TForm* form = PrintPreviewForm();
    MLabel* thumb = form ? form->Label2[1] : nullptr;
    if (!thumb) {
        state.SkipWithError("no vertical thumb");
        return;
    }
    const int top = thumb->y();
    const double half = (GridY(284) - thumb->height() - top) / 2.0;
    for (auto _ : state) {
        // Taken at its top edge, dragged half its track down, then back.
        for (double by : {half, -half}) {
            FormEvent down{ev::Label2MouseDown, 1, 1, 0, 0, 1, 1, 0, 0};
            RouteFormEvent(*form, down);
            FormEvent move{ev::Label2MouseMove, 1, 1, 0, 0, 1, 1 + by, 0, 0};
            RouteFormEvent(*form, move);
            FormEvent up{ev::Label2MouseUp, 1, 1, 0, 0, 1, 1 + by, 0, 0};
            RouteFormEvent(*form, up);
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewThumbToTheMiddle)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) Timings()[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchdata::DefaultToOffscreen();
    QApplication app(argc, argv);
    SetModuleInstaller(InstallDialogModules);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n10,000 lines against 100 (aim for the preview: 2x or less):\n");
    for (const char* name : {"BM_LayOut", "BM_PreviewOpens", "BM_PreviewPageDown", "BM_PreviewEndAndHome",
                             "BM_PreviewThumbToTheMiddle"}) {
        const auto small = Timings().find(std::string(name) + "/100");
        const auto large = Timings().find(std::string(name) + "/10000");
        if (small == Timings().end() || large == Timings().end() || small->second <= 0) continue;
        std::printf("  %-28s %8.3f ms  %8.3f ms  %6.2fx\n", name, small->second, large->second,
                    large->second / small->second);
    }
    ClosePrintPreview();
    ResetApp();
    return 0;
}
