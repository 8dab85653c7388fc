#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// The components of a URL (scheme://user:password@host:port/path?query#fragment)
// as written, percent-escapes and letter case kept, so that a URL put back
// together from them reads as it was given. Parsing is strict: a character
// that a URL may not hold where it stands (a space, a second "@", a byte
// outside ASCII, a broken escape) makes the whole text not a URL. Plain value;
// any thread.
struct Url {
  std::string scheme;                   // empty for a relative reference
  std::optional<std::string> user;      // present when "@" ends the user part
  std::optional<std::string> password;  // present when ":" splits the user part
  std::optional<std::string> host;      // present exactly when "//" starts an authority
  std::optional<std::string> port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // The components of `text`, or none when it is not a URL.
  static std::optional<Url> parse(std::string_view text);

  // The URL written out from its components.
  std::string str() const;

  // The text of a component with its percent-escapes turned back into bytes.
  static std::string decode(std::string_view component);

  // Which component a text is escaped for by `encode`.
  enum class Part { user, host, path };
  // `text` with every byte that may not stand in that component written as a
  // percent-escape, so that any bytes make a valid component.
  static std::string encode(std::string_view text, Part part);

  bool operator==(const Url&) const = default;
};

}  // namespace tolvane
