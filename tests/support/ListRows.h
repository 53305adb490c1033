#pragma once
// The rows of an open list (the calendar's menu, a pick list) as the user
// reads them, for tests that click a row by its text.

#include <QString>

#include "forms/Controls.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"

namespace mvtest {

// The visible row of the open list that reads `text`; null when none does.
inline mv::MLabel* ShownRow(const mv::MenuClass& list, const QString& text) {
    if (!list.moFrm) return nullptr;
    for (int i : list.moFrm->Label1.Indexes())
        if (mv::MLabel* cell = list.moFrm->Label1[i]; cell && !cell->isHidden() && cell->Caption().trimmed() == text)
            return cell;
    return nullptr;
}

}  // namespace mvtest
