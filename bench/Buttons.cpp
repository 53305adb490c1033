// Speed of painting picture buttons: a face from the cached gradient strip
// (what every button after the first costs) against a fresh rendering, and a
// whole button bar of twelve buttons as a dialog paints it when it is built.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "forms/PictureButton.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"

namespace {

constexpr mv::Colour kScheme1 = mv::Rgb(250, 210, 172);

struct Bar {
    mv::TForm form;
    explicit Bar(int buttons) {
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
        mv::App().ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        for (int i = 1; i <= buttons; ++i)
            mv::CreateControl(form, {.Kind = mv::ControlKind::MVButPicture1, .Index = i, .Left = 10 + (i - 1) % 6 * 70.0,
                                     .Top = 10 + (i - 1) / 6 * 20.0, .Width = 60, .Height = 16, .Text = "Accept",
                                     .BackColor = kScheme1, .FontName = "MS SANS SERIF", .FontSize = 8, .Alignment = 2,
                                     .FontStyle = "1"});
    }
    void Paint(int index, int rerender) {
        mv::DrawPictureButton(form.MVButPicture1[index], kScheme1, "UP", 1, rerender, index, form, 1, 0, 0);
    }
};

void BM_PictureButtonFromCachedStrip(benchmark::State& state) {
    Bar bar(1);
    bar.Paint(1, 1);
    for (auto _ : state) bar.Paint(1, 0);
}
BENCHMARK(BM_PictureButtonFromCachedStrip);

void BM_PictureButtonRendered(benchmark::State& state) {
    Bar bar(1);
    for (auto _ : state) bar.Paint(1, 1);
}
BENCHMARK(BM_PictureButtonRendered);

void BM_ButtonBarOfTwelve(benchmark::State& state) {
    Bar bar(12);
    for (auto _ : state)
        for (int i = 1; i <= 12; ++i) bar.Paint(i, i == 1);  // the first renders, the rest reuse
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_ButtonBarOfTwelve);

}  // namespace

int main(int argc, char** argv) {
    benchdata::DefaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
