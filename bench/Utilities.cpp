// Speed of the shared utilities on list-sized inputs: the line sort behind
// the template, font and record lists, amounts for display, typed dates, and
// the line codec on a template-sized line.
#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include "base/DVCodec.h"
#include "base/DateParse.h"
#include "base/StdProc.h"

namespace {

// Builds `count` lines of four fields, each ending in the character 127, from a fixed seed so
// every run sorts the same input; for i = 2 the line begins "601", then "250", then "Template "
// with a random number below 1,000,000.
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
        // Sorted on a fresh copy each round, since sorting the same list again would time an
        // already sorted input.
        QStringList copy = lines;
        mv::SortLines(copy, 15, 2, mv::SortText, 0);
        benchmark::DoNotOptimize(copy);
    }
    // One item per line sorted, so the 1,000 and 100,000 cases can be compared per line.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLinesTextByField)->Arg(1000)->Arg(100000);

void BM_SortLinesDates(benchmark::State& state) {
    QRandomGenerator random(9);
    QStringList lines;
    // Seed 9 gives the same 10,000 dates on each run, spread over 9,000 days from 1 January 2000
    // and written as `DateText` shows them.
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
    // The result goes through `DoNotOptimize` so the call on a constant input is not dropped.
    for (auto _ : state) benchmark::DoNotOptimize(mv::FormatAmount(QStringLiteral("-1234567.5")));
}
BENCHMARK(BM_FormatAmount);

void BM_ParseUserDate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mv::ParseUserDate(QStringLiteral("March 15, 2026")));
}
BENCHMARK(BM_ParseUserDate);

// A line of about 2,000 characters, as a template's: 0 plain, 1 with its six
// picture paths under /home/josé/, 2 all CJK.
QString TemplateSizedLine(int kind) {
    const QString path = kind == 1 ? QStringLiteral("/home/jos\u00E9/IMAGES/Autumn.png") : QStringLiteral("/home/jose/IMAGES/Autumn.png");
    QString line;
    // Pieces are added until the line reaches 2,000 characters: kind 2 adds four characters a
    // piece and stops at exactly 500 pieces. Kinds 0 and 1 both put the path at every fortieth
    // piece and differ only in its "é".
    for (int i = 0; line.size() < 2000; ++i)
        line += (kind == 2 ? QStringLiteral("\u65E5\u672C\u8A9E") : i % 40 == 0 ? path : QString::number(i * 7)) + QChar(127);
    return line;
}

void BM_DVEncodeTemplateLine(benchmark::State& state) {
    const QString line = TemplateSizedLine(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(mv::DVEncode(line));
    // The count is in QString characters, so a CJK line and an ASCII line of equal size count
    // alike.
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_DVEncodeTemplateLine)->Arg(0)->Arg(1)->Arg(2);

void BM_DVDecodeTemplateLine(benchmark::State& state) {
    const QString encoded = mv::DVEncode(TemplateSizedLine(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(mv::DVDecode(encoded));
    // Counted on the encoded text, whose size depends on the kind.
    state.SetBytesProcessed(state.iterations() * encoded.size());
}
BENCHMARK(BM_DVDecodeTemplateLine)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Fixes the default locale so that machines with other locales run these benchmarks under the
    // same one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
