#pragma once
// The templates the program ships are kept readable, one JSON file each
// (assets/templates/*.json), and turned into template records when a new
// data folder is seeded. Widget-free.
//
// {
//   "name": "Classic Grid",
//   "window": [left, top, width, height],          design pixels of the 640 x 480 grid
//   "border": 0, "arrangeWeekDays": 0, "showGrid": 1, "gridColor": "#rrggbb",
//   "updateDays": 1, "combineMonthYear": 0, "shortWeekDayName": 0,
//   "stacking": [47, 12, 4, ...],                   object indexes from the back to the front
//   "labels": { "1": { "rect": [l, t, w, h], "font": "ARIAL", "size": 12, "style": "100",
//                      "align": 2, "fore": "#ffffff", "back": "#c0c0c0", "border": 0,
//                      "backStyle": 0, "visible": 1, "text": "" }, ... },
//   "images": { "45": { "rect": [l, t, w, h], "border": 0, "transparent": 1, "visible": 1,
//                       "picture": "name.bmp" }, ... }
// }
// A stored object that is not described is hidden.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace mv {

// The 234 fields of the template, picture names placed in `imagesFolder`
// (ending in "/"); nothing, with the reason in `error`, for a file that is
// not such a description.
std::optional<QStringList> TemplateFieldsFromJson(const QByteArray& json, const QString& imagesFolder,
                                                  QString* error = nullptr);

// The shipped templates of `assets`/templates as the lines of a new
// template file at `path`, written whole through a temporary file and a
// rename. Returns how many were written (0 on failure, with `error` set);
// descriptions that cannot be read are skipped.
int WriteShippedTemplates(const QString& path, const QString& imagesFolder, const QString& assets,
                          QString* error = nullptr);

}  // namespace mv
