#include <algorithm>

#include "base/Unicode.h"
#include "match/FinderSteps.h"

namespace tolvane {

namespace {

// A camera model text reduced to its uppercase letters and numbers, so that
// case, spaces and punctuation do not matter.
std::string m(std::string_view model) { return Unicode::lettersAndNumbers(Unicode::upper(model)); }

// Models agree when either is unknown, or one ends with the other (a maker's
// name in front of the model still agrees with the bare model).
bool modelsAgree(std::string_view a, std::string_view b) {
  const std::string x = m(a);
  const std::string y = m(b);
  return x.empty() || y.empty() || x.ends_with(y) || y.ends_with(x);
}

}  // namespace

bool FinderSteps::dng(std::string_view name) { return Unicode::lower(name).ends_with(".dng"); }

bool FinderSteps::small(const FileRow& row) { return row.size <= 3'999'999 && dng(row.name); }

bool FinderSteps::sameFraction(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const char x = i < a.size() ? a[i] : '0';
    const char y = i < b.size() ? b[i] : '0';
    if (x != y) return false;
  }
  return true;
}

std::optional<Hit> FinderSteps::weigh(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                                      const std::vector<std::string>& keys) {
  const bool sameKey = !row.key.empty() && std::find(keys.begin(), keys.end(), row.key) != keys.end();
  const std::string captured = row.captured.value_or("");

  if (shot.valid() && !captured.empty()) {
    if (!modelsAgree(shot.model, row.model)) return std::nullopt;
    if (captured == shot.captured) {
      if (sameKey) return Hit{row, Sureness::sure, Reason::sameTime, true};
      const std::string jpegFraction = Unicode::numbers(shot.subsec);
      const std::string rowFraction = Unicode::numbers(row.subsec);
      if (jpegFraction.empty() || rowFraction.empty()) return Hit{row, Sureness::likely, Reason::sameSecond, false};
      if (sameFraction(jpegFraction, rowFraction)) return Hit{row, Sureness::sure, Reason::sameFraction, false};
      return std::nullopt;
    }
    if (!sameKey) return std::nullopt;
    // A clock set to the wrong time zone moves every capture time by whole hours.
    const auto jpegSeconds = shot.seconds();
    const auto rowSeconds = Shot::seconds(captured);
    std::int64_t shift = 0;
    if (!jpegSeconds || !rowSeconds || __builtin_sub_overflow(*jpegSeconds, *rowSeconds, &shift)) return std::nullopt;
    if (shift < -maxClockShift || shift > maxClockShift || shift % 3600 != 0) return std::nullopt;
    const std::int64_t hours = (shift < 0 ? -shift : shift) / 3600;
    return Hit{row, Sureness::likely, Reason::clockMoved, true, hours};
  }

  if (!sameKey) return std::nullopt;

  // Only the frame number and the days are left to go on.
  const std::int64_t jpegDay = shot.valid() ? shot.day() : nameDay;
  const Reason fallback = shot.valid() ? Reason::noTime : Reason::noJpegTime;
  if (jpegDay < 1 || (row.day < 1 && captured.empty())) return Hit{row, Sureness::name, fallback, true};
  if (captured.empty()) {
    if (row.day == jpegDay) return Hit{row, Sureness::likely, Reason::sameDayNoTime, true};
    return Hit{row, Sureness::name, fallback, true};
  }
  Shot rowShot;
  rowShot.captured = captured;
  if (rowShot.day() == jpegDay) return Hit{row, Sureness::likely, Reason::sameDay, true};
  return std::nullopt;
}

std::optional<Hit> FinderSteps::hit(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                                    const std::vector<std::string>& keys, const std::vector<std::string>& ownKeys) {
  std::optional<Hit> found = weigh(row, shot, nameDay, keys);
  if (!found) return found;
  // Only the raw name the export keeps led here: its own name has no such frame number.
  if (found->sameName && std::find(ownKeys.begin(), ownKeys.end(), row.key) == ownKeys.end()) {
    found->reason = Reason::rawName;
    found->hours = 0;
  }
  if (small(row)) {
    found->smallDng = true;
    if (found->sure == Sureness::sure) found->sure = Sureness::likely;
  }
  if (found->sure == Sureness::name && otherMaker(shot.make, row.name)) found->reason = Reason::otherMaker;
  return found;
}

std::optional<Hit> FinderSteps::hit(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                                    const std::vector<std::string>& keys) {
  return hit(row, shot, nameDay, keys, keys);
}

}  // namespace tolvane
