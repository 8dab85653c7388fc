#include "base/Unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tolvane::Unicode {

namespace {

bool ascii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

icu::UnicodeString utf16(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

// The characters of `utf8` whose general category is in `categories` (a
// mask of U_GC_*_MASK values: letters, numbers or both). ASCII bytes are
// judged without ICU: their only letters are A-Z and a-z, their only numbers 0-9.
std::string keep(std::string_view utf8, uint32_t categories) {
  const bool letters = (categories & U_GC_L_MASK) != 0;
  std::string out;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    if (bytes[i] < 0x80) {
      const char c = static_cast<char>(bytes[i++]);
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if ((c >= '0' && c <= '9') || (letters && letter)) out.push_back(c);
      continue;
    }
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && (U_GET_GC_MASK(c) & categories) != 0) out.append(utf8.substr(start, i - start));
  }
  return out;
}

// `utf8` in upper case when `up`, else in lower case, by the root locale's
// rules; ASCII is mapped without ICU.
std::string inCase(std::string_view utf8, bool up) {
  std::string out;
  if (ascii(utf8)) {
    out.assign(utf8);
    const char from = up ? 'a' : 'A', to = up ? 'A' : 'a';
    for (char& c : out)
      if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
    return out;
  }
  icu::UnicodeString text = utf16(utf8);
  (up ? text.toUpper(icu::Locale::getRoot()) : text.toLower(icu::Locale::getRoot())).toUTF8String(out);
  return out;
}

}  // namespace

std::string upper(std::string_view utf8) { return inCase(utf8, true); }

std::string lower(std::string_view utf8) { return inCase(utf8, false); }

std::string lettersAndNumbers(std::string_view utf8) { return keep(utf8, U_GC_L_MASK | U_GC_N_MASK); }

std::string numbers(std::string_view utf8) { return keep(utf8, U_GC_N_MASK); }

std::weak_ordering compare(std::string_view a, std::string_view b) {
  // ASCII is its own canonical decomposition, and byte order is code point order.
  if (ascii(a) && ascii(b)) return a <=> b;
  icu::UnicodeString left = utf16(a);
  icu::UnicodeString right = utf16(b);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // Without the normalisation data the texts are still ordered by code point.
  if (U_SUCCESS(status)) {
    icu::UnicodeString l = nfd->normalize(left, status);
    icu::UnicodeString r = nfd->normalize(right, status);
    if (U_SUCCESS(status)) {
      left = std::move(l);
      right = std::move(r);
    }
  }
  // UTF-16 code unit order differs from code point order above U+FFFF.
  return left.compareCodePointOrder(right) <=> 0;
}

std::string repair(std::string_view utf8) {
  if (ascii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) out += "\xEF\xBF\xBD";
    else out.append(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  return out;
}

}  // namespace tolvane::Unicode
