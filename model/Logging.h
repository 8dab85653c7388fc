#pragma once

#include <QLoggingCategory>

// Qt's category "tolvane": the failures the program passes over without
// telling the user (see base/Log.h), at the info level, so quiet unless the
// environment switches it on: QT_LOGGING_RULES="tolvane.info=true".
Q_DECLARE_LOGGING_CATEGORY(tolvaneLog)

namespace tolvane::Logging {

// Routes the core's failures (base/Log.h) into the category. Any thread;
// the first call counts.
void start();

}  // namespace tolvane::Logging
