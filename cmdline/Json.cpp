/*
 * Writes JSON straight into strings, with no tree of values in between: each add() turns its value
 * into JSON and field() appends it to the object's body. Text goes through escaped(), which asks
 * sequence() where valid UTF-8 ends and stray bytes begin, so any input bytes can be quoted.
 * quote() and printable() share that pass with different settings. raw() and array() take finished
 * JSON and don't check it.
 */
#include "cmdline/Json.h"

#include <cmath>
#include <cstdio>

namespace tolvane::Json {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none.
std::size_t sequence(std::string_view text, std::size_t i) {
  // char may be signed, and then bytes from 0x80 up would compare as negative numbers.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t len;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; that is why
  // the overlong test below skips length 2.
  if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is invalid, and this keeps the loop from reading
  // past it.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The lead byte alone doesn't rule these out: E0 80 80 decodes to 0, ED A0 80 to the surrogate
  // U+D800, and F4 90 80 80 to 0x110000.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return len;
}

// The text with its quote marks (when `quoted`), backslashes, control
// characters and invalid bytes escaped as a JSON string's are; C1 controls
// too when `c1` (a terminal may take U+009B for an escape sequence).
std::string escaped(std::string_view text, bool quoted, bool c1) {
  std::string out;
  char escape[8];
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t len = sequence(text, i);
    if (len == 0) {
      std::snprintf(escape, sizeof escape, "\\udc%02x", c);
      out += escape;
      ++i;
      continue;
    }
    const bool c1Control = len == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (c == '"' && quoted) out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c1 && c1Control) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
      out += escape;
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::string quote(std::string_view text) { return "\"" + escaped(text, true, false) + "\""; }

// Quote marks stay as they are, since the result isn't wrapped in any. Newlines are escaped, so
// the text stays on one line.
std::string printable(std::string_view text) { return escaped(text, false, true); }

// `json` must be a complete JSON value, as it goes in unescaped. A key added twice appears twice.
Object& Object::field(std::string_view key, std::string_view json) {
  if (!body.empty()) body += ",";
  body += quote(key);
  body += ":";
  body += json;
  return *this;
}

Object& Object::add(std::string_view key, std::string_view text) { return field(key, quote(text)); }
Object& Object::add(std::string_view key, std::int64_t number) { return field(key, std::to_string(number)); }
Object& Object::add(std::string_view key, bool flag) { return field(key, flag ? "true" : "false"); }
Object& Object::null(std::string_view key) { return field(key, "null"); }
Object& Object::raw(std::string_view key, std::string_view json) { return field(key, json); }

Object& Object::add(std::string_view key, double number) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(number)) return null(key);
  char text[32];
  // 17 significant digits are enough to read the same double back, at the price of 0.1 showing as
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", number);
  return field(key, text);
}

Object& Object::add(std::string_view key, const std::optional<std::string>& text) {
  return text ? add(key, *text) : null(key);
}

Object& Object::add(std::string_view key, const std::vector<std::string>& texts) {
  std::vector<std::string> quoted;
  quoted.reserve(texts.size());
  for (const std::string& t : texts) quoted.push_back(quote(t));
  return field(key, array(quoted));
}

// The elements must be JSON already, so strings have to be quoted first; no elements give "[]".
std::string array(const std::vector<std::string>& jsonValues) {
  std::string out = "[";
  for (std::size_t i = 0; i < jsonValues.size(); ++i) {
    if (i) out += ",";
    out += jsonValues[i];
  }
  return out + "]";
}

}  // namespace tolvane::Json
