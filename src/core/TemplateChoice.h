#pragma once
// Which template the calendar starts with: the one named in the settings,
// else the first, else none; or, when the settings ask for it, one drawn at
// random. No widgets; Main (MainMVProc.h) calls these.

#include <QStringList>
#include <functional>

namespace mv {

// Index of the first located template line whose name (located field 2),
// trimmed, equals `name` trimmed without regard to case. No match: 0 when
// the list holds a template, -1 when its element 0 is blank.
int FindTemplateIndex(const QStringList& templateLines, const QString& name);

// How many extra draws the random choice makes: the seconds of the time
// divided by 4, rounded half to even (0 to 15).
int RandomDrawCount(int seconds);

// The random choice: `draw` is called n + 1 times (n from the seconds),
// each time reseeding and returning r with 0 <= r < 1; the index is the
// whole part of highestIndex * r of the last draw. Multiplying by the
// highest index rather than the count means the last template is never
// drawn. A result below 0 or above highestIndex becomes 1.
int ChooseRandomTemplate(int highestIndex, int seconds, const std::function<double()>& draw);

// One draw of the program's generator, reseeded from the clock seam.
double ReseededDraw();

}  // namespace mv
