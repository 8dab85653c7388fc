#include "base/FrameKey.h"

#include <optional>

#include "base/Unicode.h"

namespace tolvane::FrameKey {

namespace {

bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool letter(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool separator(unsigned char c) { return c == ' ' || c == '-' || c == '.' || c == '_'; }

unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The decimal value of exactly `count` bytes from `start`, or nothing when the
// stretch runs outside the text or holds anything but ASCII digits.
std::optional<int> num(std::string_view s, std::size_t start, std::size_t count) {
  if (start + count > s.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = start; i < start + count; ++i) {
    if (!digit(at(s, i))) return std::nullopt;
    value = value * 10 + (at(s, i) - '0');
  }
  return value;
}

bool year(int y) { return y >= 1990 && y <= 2039; }
bool month(int m) { return m >= 1 && m <= 12; }
bool dayOfMonth(int d) { return d >= 1 && d <= 31; }

struct Date {
  std::int64_t day;
  std::size_t len;
};

// A date that starts at byte i, with the number of bytes it covers.
std::optional<Date> dateAt(std::string_view s, std::size_t i) {
  if (i > 0 && digit(at(s, i - 1))) return std::nullopt;
  auto endsAt = [&](std::size_t end) { return end >= s.size() || !digit(at(s, end)); };
  auto make = [](int y, int m, int d, std::size_t len) { return Date{y * 10000LL + m * 100 + d, len}; };

  // YYYYMMDD
  if (auto y = num(s, i, 4), m = num(s, i + 4, 2), d = num(s, i + 6, 2);
      y && m && d && endsAt(i + 8) && year(*y) && month(*m) && dayOfMonth(*d))
    return make(*y, *m, *d, 8);

  // Ten bytes with the same separator twice, not followed by a digit.
  auto sameSeparators = [&](std::size_t a, std::size_t b) {
    return b < s.size() && separator(at(s, a)) && at(s, a) == at(s, b) && endsAt(i + 10);
  };

  // YYYY s AA s BB: year-month-day, else year-day-month
  if (auto y = num(s, i, 4), a = num(s, i + 5, 2), b = num(s, i + 8, 2);
      y && a && b && sameSeparators(i + 4, i + 7) && year(*y)) {
    if (month(*a) && dayOfMonth(*b)) return make(*y, *a, *b, 10);
    if (month(*b) && dayOfMonth(*a)) return make(*y, *b, *a, 10);
  }

  // AA s BB s YYYY: day-month-year, else month-day-year
  if (auto a = num(s, i, 2), b = num(s, i + 3, 2), y = num(s, i + 6, 4);
      a && b && y && sameSeparators(i + 2, i + 5) && year(*y)) {
    if (month(*b) && dayOfMonth(*a)) return make(*y, *b, *a, 10);
    if (month(*a) && dayOfMonth(*b)) return make(*y, *a, *b, 10);
  }
  return std::nullopt;
}

}  // namespace

Split split(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {std::string(name), {}};
  return {std::string(name.substr(0, dot)), Unicode::lower(name.substr(dot + 1))};
}

std::int64_t day(std::string_view text) {
  if (text.size() < 8) return 0;
  for (std::size_t i = 0; i + 8 <= text.size(); ++i) {
    if (!digit(at(text, i))) continue;
    if (auto date = dateAt(text, i)) return date->day;
  }
  return 0;
}

Parsed parse(std::string_view original) {
  const std::string upper = Unicode::upper(original);
  const std::string_view s = upper;
  Parsed out;
  int bestRank = 0;
  std::size_t lead = 0;

  std::size_t i = 0;
  while (i < s.size()) {
    if (!digit(at(s, i))) {
      ++i;
      continue;
    }
    if (auto date = dateAt(s, i)) {
      if (i == lead) lead = i + date->len;
      i += date->len;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && digit(at(s, end))) ++end;
    const std::size_t run = end - i;
    if (run < 4 || run > 8) {
      i = end;
      continue;
    }

    std::size_t anchor = i;
    if (i >= 2 && separator(at(s, i - 1)) && letter(at(s, i - 2))) anchor = i - 1;
    std::size_t from = anchor;
    while (from > 0 && letter(at(s, from - 1))) --from;

    const std::string digits(s.substr(i, run));
    std::string key;
    int rank;
    if (from == anchor) {
      if (run == 4 && year(std::stoi(digits))) {
        i = end;
        continue;
      }
      key = digits;
      rank = 1;
    } else {
      key = std::string(s.substr(from, anchor - from)) + digits;
      rank = (key.size() == 7 || key.size() == 8) ? 3 : 2;
    }

    bool known = false;
    for (const std::string& k : out.keys) known = known || k == key;
    if (!known) out.keys.push_back(key);

    if (rank > bestRank) {
      bestRank = rank;
      out.best = key;
      if (rank < 3) {
        out.bare = false;
      } else {
        std::size_t p = lead;
        while (p < s.size() && separator(at(s, p))) ++p;
        out.bare = end == s.size() && p == from;
      }
    }
    i = end;
  }
  return out;
}

// Every raw format LibRaw opens that cameras write under an extension of its
// own (.tif is every other picture's too and stays out), with whose it is.
// The header reader takes no notice of the extension: most of these are TIFF
// structures, whose capture time and model it reads; RAF and CR3 have
// readers of their own, CRW and MRW are read by the image-properties reader;
// X3F, ARI and the bare sensor data of BAY, MDC and PXN carry nothing either
// reader knows, so those are found by their frame number alone.
const std::set<std::string, std::less<>>& rawExts() {
  static const std::set<std::string, std::less<>> exts{
      // The extensions the index has held from the start.
      "raf",                // Fujifilm
      "nef", "nrw",         // Nikon
      "arw", "sr2", "srf",  // Sony
      "cr2", "cr3", "crw",  // Canon
      "dng",                // anyone's
      "3fr", "fff",         // Hasselblad, Imacon
      "iiq",                // Phase One
      "orf",                // Olympus, OM System
      "rw2",                // Panasonic
      "rwl",                // Leica
      "pef",                // Pentax
      "srw",                // Samsung
      "x3f",                // Sigma
      "gpr",                // GoPro
      "mef",                // Mamiya
      "mos",                // Leaf
      "erf",                // Epson
      "kdc", "dcr",         // Kodak
      // Added later: an index made before holds none of these, so its folders
      // are listed again once (PhotoIndex).
      "mrw",                // Minolta, Konica Minolta
      "raw",                // Panasonic, Leica (Digilux, C-Lux)
      "ori",                // Olympus: the first frame of a high-resolution shot, an ORF
      "arq",                // Sony: a pixel-shift composite
      "k25", "dcs", "drf",  // Kodak: DC25, DCS bodies, Pro backs
      "mfw",                // Mamiya
      "ptx",                // Pentax Optio
      "cap",                // Phase One's older backs
      "ari",                // ARRI
      "bay",                // Casio
      "mdc",                // Minolta RD175
      "pxn",                // Logitech Fotoman
  };
  return exts;
}

const std::set<std::string, std::less<>>& jpegExts() {
  static const std::set<std::string, std::less<>> exts{"jpg", "jpeg"};
  return exts;
}

}  // namespace tolvane::FrameKey
