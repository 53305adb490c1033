#include "base/Logging.h"

// Info and debug are off unless QT_LOGGING_RULES turns them on (skipped steps
// are logged as info); warnings are for what must not pass unseen.
Q_LOGGING_CATEGORY(lcBase, "murvane.base", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStorage, "murvane.storage", QtWarningMsg)
Q_LOGGING_CATEGORY(lcForms, "murvane.forms", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLists, "murvane.lists", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCore, "murvane.core", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTemplates, "murvane.templates", QtWarningMsg)
