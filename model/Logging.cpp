/*
 * Passes the core's log lines on to Qt's logging.
 */
#include "model/Logging.h"

#include <mutex>

#include "base/Log.h"

Q_LOGGING_CATEGORY(tolvaneLog, "tolvane", QtWarningMsg)

namespace tolvane::Logging {

void start() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Without noquote, Qt would quote and escape the line.
    Log::route([](const std::string& line) { qCInfo(tolvaneLog).noquote() << QString::fromStdString(line); });
  });
}

}  // namespace tolvane::Logging
