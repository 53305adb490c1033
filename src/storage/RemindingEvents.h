#pragma once
// The events of TBL1 whose reminder falls on a day, as the database answers:
// the day arithmetic of the kinds (RemindsOn) and the switch written in SQL
// over the index TBL1_FLD4_REMIND (type, day, switch, time), so a file of a
// million events is answered from the index alone, one reminder type and a
// stretch of days at a time, and only the reminding events come back (their
// number, type and minute), never whole records.
//
//     RemindingScan scan(type, today);
//     while (!scan.Done()) if (!ReadRemindingEvents(db, scan, found)) break;

#include <QDate>
#include <QString>
#include <vector>

namespace mv {

class Database;

struct RemindingEvent {
    qint32 Key = 0;    // FLD1
    int Type = 0;      // FLD4
    int Minute = -1;   // the reminder time (FLD7) as minutes after midnight; -1 without one
};

// Where a reading of one reminder type for one day stands.
class RemindingScan {
public:
    RemindingScan(int type, const QDate& day) : type_(type), day_(day) {}
    int Type() const { return type_; }
    bool Done() const { return done_; }

private:
    friend bool ReadRemindingEvents(Database* db, RemindingScan& scan, std::vector<RemindingEvent>& out, int stretch);
    int type_;
    QDate day_;
    QString from_;  // the next stretch starts on this stored day
    bool done_ = false;
};

inline constexpr int kRemindingStretch = 10000;
// Appends the events of the scan's reminder type (1..10) that remind on its
// day, from the next stretch of about `stretch` index entries:
// switched on (FLD6 not 1), dated on a day written as the layer writes days,
// on the days RemindsOn gives for the type, and for the time kinds ("Yes[On
// Time]", "Daily[On Time]", "Hourly") with a time of day. In no set order.
// False when the database could not answer (what was appended stays).
bool ReadRemindingEvents(Database* db, RemindingScan& scan, std::vector<RemindingEvent>& out,
                         int stretch = kRemindingStretch);

}  // namespace mv
