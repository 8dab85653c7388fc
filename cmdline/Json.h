#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::Json {

// A JSON string literal of UTF-8 text. Bytes that are not valid UTF-8 (file
// names are bytes) are written as the lone surrogates \udc80 to \udcff, the
// "surrogate escape" form, so a reader can recover the exact bytes.
std::string quote(std::string_view text);

// Text for a terminal, one record per line: backslashes, control characters
// (C1 ones too) and invalid bytes escaped as `quote` escapes them, so that a
// file name cannot split a line or send the terminal an escape sequence.
std::string printable(std::string_view text);

// Builds one JSON object, fields in the order they are added.
class Object {
 public:
  Object& add(std::string_view key, std::string_view text);
  Object& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
  Object& add(std::string_view key, const std::string& text) { return add(key, std::string_view(text)); }
  Object& add(std::string_view key, std::int64_t number);
  Object& add(std::string_view key, int number) { return add(key, std::int64_t{number}); }
  Object& add(std::string_view key, double number);
  Object& add(std::string_view key, bool flag);
  Object& add(std::string_view key, const std::optional<std::string>& text);  // null when absent
  Object& add(std::string_view key, const std::vector<std::string>& texts);
  Object& null(std::string_view key);
  // A value that is already JSON: a nested object or array.
  Object& raw(std::string_view key, std::string_view json);

  std::string str() const { return "{" + body + "}"; }

 private:
  Object& field(std::string_view key, std::string_view json);
  std::string body;
};

// A JSON array of values that are already JSON.
std::string array(const std::vector<std::string>& jsonValues);

}  // namespace tolvane::Json
