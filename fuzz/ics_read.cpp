// The calendar file reader on any bytes a file could hold. It never crashes
// and either refuses the file or takes its events; the events it takes,
// written out as a calendar file and read again, come back the same, with
// the same UIDs, so a second import of an export changes nothing.
#include <QDateTime>
#include <QHash>

#include "FuzzSupport.h"
#include "interchange/IcsEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<mv::IcsEvent> events;
    mv::ExchangeReport report;
    const bool taken = mv::ParseIcs(mvfuzz::Bytes(data, size), events, report);
    FUZZ_CHECK(taken == report.Ok());
    if (!taken) return 0;

    std::vector<mv::EventRecord> records;
    QHash<qint32, QString> uids;
    for (const mv::IcsEvent& e : events) {
        records.push_back(e.event);
        records.back().key = static_cast<qint32>(records.size());
        if (!e.uid.isEmpty()) uids.insert(records.back().key, e.uid);
    }
    const QDateTime stamp(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    std::vector<mv::IcsEvent> again;
    mv::ExchangeReport second;
    FUZZ_CHECK(mv::ParseIcs(mv::EventsToIcs(records, uids, stamp), again, second));
    FUZZ_CHECK(again.size() == events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        FUZZ_CHECK(again[i].event.SameAs(events[i].event));
        if (!events[i].uid.isEmpty()) FUZZ_CHECK(again[i].uid == events[i].uid);
    }
    return 0;
}
