#include "core/TemplateChoice.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/StdProc.h"

namespace mv {

namespace {
// Field 2 of a located line: the template's name.
QString LocatedName(const QString& line) {
    const QStringList fields = line.split(QChar(127));
    return fields.size() > 2 ? fields[2] : QString();
}
}  // namespace

int FindTemplateIndex(const QStringList& templateLines, const QString& name) {
    const QString wanted = name.trimmed();
    for (int i = 0; i < templateLines.size(); ++i) {
        // A blank element is the empty list's placeholder, not a template.
        if (templateLines[i].trimmed().isEmpty()) continue;
        if (LocatedName(templateLines[i]).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    if (templateLines.isEmpty() || templateLines[0].trimmed().isEmpty()) return -1;
    return 0;
}

int RandomDrawCount(int seconds) { return static_cast<int>(RoundHalfEven(seconds / 4.0)); }

int ChooseRandomTemplate(int highestIndex, int seconds, const std::function<double()>& draw) {
    int index = 0;
    const int draws = RandomDrawCount(seconds) + 1;
    for (int i = 0; i < draws; ++i) index = static_cast<int>(std::floor(highestIndex * draw()));
    if (index < 0 || index > highestIndex) index = 1;
    return index;
}

double ReseededDraw() {
    const Clock& clock = TheClock();
    const auto ms = static_cast<quint64>(clock.Now().toMSecsSinceEpoch());
    const auto ticks = static_cast<quint64>(clock.TickCount());
    std::mt19937_64 generator(ms ^ (ticks << 24));
    // Some library versions can round a canonical draw up to exactly 1.
    return std::min(std::generate_canonical<double, 64>(generator), std::nextafter(1.0, 0.0));
}

}  // namespace mv
