/*
 * Writes a scan outcome as its case's name, with the values that done and failed carry; it stands
 * in Scanner's own namespace because GoogleTest finds PrintTo by argument-dependent lookup.
 */
#pragma once

#include <ostream>

#include "drives/Scanner.h"

namespace tolvane {

// How GoogleTest shows a scan's outcome in a failure.
inline void PrintTo(const Scanner::Outcome& o, std::ostream* os) {
  switch (o.is()) {
    case Scanner::Outcome::Case::done:
      *os << "done(" << o.unread() << ")";
      break;
    case Scanner::Outcome::Case::failed:
      *os << "failed(" << o.trouble().code() << " " << o.trouble().path << " " << o.trouble().error << " "
          << o.trouble().detail << ")";
      break;
    case Scanner::Outcome::Case::cancelled:
      *os << "cancelled";
      break;
    case Scanner::Outcome::Case::unplugged:
      *os << "unplugged";
      break;
  }
}

}  // namespace tolvane
