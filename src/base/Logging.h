#pragma once
// One logging category per layer, for failures that are rightly silent for
// the user (a skipped seeding step, an unreadable line file, a database step
// that failed). Off by default; switch on with for example
//   QT_LOGGING_RULES="murvane.*.info=true"
// Each message names the file and the reason.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBase)
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
Q_DECLARE_LOGGING_CATEGORY(lcForms)
Q_DECLARE_LOGGING_CATEGORY(lcLists)
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcTemplates)
