// Speed of the shared utilities on list-sized inputs: the line sort behind
// the template, font and record lists, amounts for display, and typed dates.
#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include "base/DateParse.h"
#include "base/StdProc.h"

namespace {

QStringList LocatedLines(int count) {
    QRandomGenerator random(7);
    QStringList lines;
    const QChar sep(127);
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(i * 300 + 1) + sep + "250" + sep + "Template " +
                     QString::number(random.bounded(1000000)) + sep + "rest of the fields" + sep);
    return lines;
}

void BM_SortLinesTextByField(benchmark::State& state) {
    const QStringList lines = LocatedLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList copy = lines;
        mv::SortLines(copy, 15, 2, mv::SortText, 0);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLinesTextByField)->Arg(1000)->Arg(100000);

void BM_SortLinesDates(benchmark::State& state) {
    QRandomGenerator random(9);
    QStringList lines;
    for (int i = 0; i < state.range(0); ++i) lines.append(mv::DateText(QDate(2000, 1, 1).addDays(random.bounded(9000))));
    for (auto _ : state) {
        QStringList copy = lines;
        mv::SortLines(copy, 0, 0, mv::SortDate, 1);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLinesDates)->Arg(10000);

void BM_FormatAmount(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mv::FormatAmount(QStringLiteral("-1234567.5")));
}
BENCHMARK(BM_FormatAmount);

void BM_ParseUserDate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mv::ParseUserDate(QStringLiteral("March 15, 2026")));
}
BENCHMARK(BM_ParseUserDate);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
