#pragma once
// The visiting-card list of the record list view as the list benchmarks show
// it: names and phone numbers of the cards in name order, with a find box.

#include <QApplication>
#include <QKeyEvent>

#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "storage/Database.h"

namespace benchcards {

// Shows the list of `cards` (a recordset of TBL3, `count` records) for the owner.
inline void ShowCardList(mv::MenuClass& menu, mv::Recordset* cards, qint32 count, int owner) {
    mv::MenuCommonData look;
    look.rfMenuBackColor = mv::Rgb(225, 210, 142);
    look.rfPromptBackColor = mv::Rgb(255, 240, 172);
    look.rfVertiRowGap = 2;
    mv::SetUpRecordList(menu, mv::ListMode::Records, look,
                        {{.Width = 200, .Title = "Name", .FieldName = "FLD2", .RowBackColor = look.rfMenuBackColor},
                         {.Width = 220, .Title = "Ph No / Address / Email etc", .FieldName = "FLD3",
                          .RowBackColor = look.rfMenuBackColor}},
                        cards, "FLD2", count);
    mv::GetMenuArgs a;
    a.rfProcName = QString::number(owner);
    a.rfMenuLeft = 1;
    a.rfMenuTop = 100;
    a.rfMenuWidth = 640;
    a.rfMenuHeight = 300;
    a.rfWantUserGetInputYN = 1;
    a.rfUserGILeft = 4;
    a.rfUserGITop = 384;
    a.rfUserGIWidth = 193;
    a.rfUserGIHeight = 15;
    a.rfWantVertiLinesYN = 1;
    a.rfWantHorLinesYN = 1;
    a.rfMoveMouseOnSingleFldYN = 1;
    a.rfReturnStrOfFldName = "FLD2";
    menu.GetMenu(a);
}

// A letter typed into the list's find box, as the user types it.
inline void TypeIntoFindBox(mv::MenuClass& menu, QChar c) {
    QWidget* box = menu.FindBoxForm()->Text1[1];
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
}

}  // namespace benchcards
