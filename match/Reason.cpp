/*
 * Maps each Reason to a string literal spelled like its enumerator, so the returned pointer stays
 * valid for the whole run and must not be freed.
 */
#include "match/Reason.h"

namespace tolvane {

const char* code(Reason reason) {
  switch (reason) {
    case Reason::sameTime:
      return "sameTime";
    case Reason::sameFraction:
      return "sameFraction";
    case Reason::sameSecond:
      return "sameSecond";
    case Reason::clockMoved:
      return "clockMoved";
    case Reason::sameDay:
      return "sameDay";
    case Reason::sameDayNoTime:
      return "sameDayNoTime";
    case Reason::noTime:
      return "noTime";
    case Reason::noJpegTime:
      return "noJpegTime";
    case Reason::rawName:
      return "rawName";
    case Reason::otherMaker:
      return "otherMaker";
    case Reason::looksAlike:
      return "looksAlike";
    case Reason::sameShoot:
      return "sameShoot";
    case Reason::listedName:
      return "listedName";
  }
  // Reached only by a value that is no enumerator, such as a cast integer.
  return "noTime";
}

}  // namespace tolvane
