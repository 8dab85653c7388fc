#pragma once

#include <ostream>

#include "capture/Shot.h"

namespace tolvane {

// Shows a Shot's six fields in test failures.
inline void PrintTo(const Shot& shot, std::ostream* os) {
  *os << "Shot{\"" << shot.captured << "\", \"" << shot.subsec << "\", \"" << shot.make << "\", \"" << shot.model
      << "\", \"" << shot.software << "\", \"" << shot.rawName << "\"}";
}

}  // namespace tolvane
