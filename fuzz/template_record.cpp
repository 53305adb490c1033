// The template record reader on any text a template line could hold (UTF-8;
// byte 127 separates the fields): the field reader agrees with the whole
// split, the stacking list reads into ranks counting down from 1, and the
// calendar window takes the record's look without a fault.
#include <QApplication>
#include <QSize>
#include <QStringList>

#include "FuzzSupport.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "core/CalendarObjects.h"
#include "core/CalendarWindow.h"
#include "forms/RunControlProc.h"
#include "storage/MurvaneDBProc.h"
#include "templates/TemplateRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_template_record";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the run
    mv::ResetApp();
    mv::App().ProgramFolder = mvfuzz::ScratchFolder();
    mv::App().ShownDate = QDate(2026, 1, 15);
    mv::SetScreenSizeForTests(QSize(1920, 1080));
    mv::InitScreenMetrics();
    mv::ResetCalendarState();
    mv::BuildCalendarWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qint64 offset = 1 + static_cast<qint64>(size) * 7;
    const QString line = mv::MakeLocatedLine(offset, text.size(), text);

    FUZZ_CHECK(mv::LocatedOffset(line) == offset);
    FUZZ_CHECK(mv::LocatedLength(line) == text.size());
    const QStringList fields = mv::TemplateFields(line);
    FUZZ_CHECK(fields == text.split(mv::kFieldSeparator));
    for (int f = -1; f <= mv::tf::Count + 1; ++f) FUZZ_CHECK(mv::TemplateField(line, f) == fields.value(f));

    QStringList entries;
    for (int i = 0; i < mv::tf::StackEntries; ++i) entries.append(mv::TemplateField(line, mv::tf::StackFirst + i));
    int rank = 1;
    for (const mv::ObjectRank& r : mv::ReadStackingList(entries)) {
        FUZZ_CHECK(r.Object > 0 && r.Rank == rank--);
    }

    mv::App().TemplateLines = {line};
    mv::App().CurrentTemplateIndex = 0;
    mv::ApplyTemplate();
    FUZZ_CHECK(mv::App().CurrentTemplateName == fields.value(mv::tf::Name));
    return 0;
}
