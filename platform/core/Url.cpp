#include "platform/core/Url.h"

namespace tolvane {

namespace {

bool alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool unreserved(char c) { return alpha(c) || digit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool subDelim(char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

// True when every character of `text` is one of `allowed` or a whole
// percent-escape.
template <class Allowed>
bool valid(std::string_view text, Allowed allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      if (i + 2 >= text.size() || !hex(text[i + 1]) || !hex(text[i + 2])) return false;
      i += 2;
    } else if (!allowed(text[i])) {
      return false;
    }
  }
  return true;
}

bool userChar(char c) { return unreserved(c) || subDelim(c); }
bool hostChar(char c) { return unreserved(c) || subDelim(c); }
bool pathChar(char c) { return unreserved(c) || subDelim(c) || c == ':' || c == '@' || c == '/'; }
bool queryChar(char c) { return pathChar(c) || c == '?'; }

// An IP literal between brackets: hex digits, dots and colons (IPv6 and IPv4
// inside it), or the future form "v" hex "." followed by plain characters.
bool ipLiteral(std::string_view inside) {
  if (inside.empty()) return false;
  const bool future = inside[0] == 'v' || inside[0] == 'V';
  for (char c : inside.substr(future ? 1 : 0)) {
    const bool allowed = future ? unreserved(c) || subDelim(c) || c == ':' : hex(c) || c == ':' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

bool parseAuthority(std::string_view authority, Url& url) {
  const std::size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    const std::size_t colon = userinfo.find(':');
    const std::string_view user = userinfo.substr(0, colon);
    if (!valid(user, userChar)) return false;
    url.user = std::string(user);
    if (colon != std::string_view::npos) {
      const std::string_view password = userinfo.substr(colon + 1);
      if (!valid(password, [](char c) { return userChar(c) || c == ':'; })) return false;
      url.password = std::string(password);
    }
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::optional<std::string_view> port;
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || !ipLiteral(authority.substr(1, close - 1))) return false;
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port = rest.substr(1);
    }
  } else {
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    if (!valid(host, hostChar)) return false;
  }
  if (port) {
    for (char c : *port)
      if (!digit(c)) return false;
    url.port = std::string(*port);
  }
  url.host = std::string(host);
  return true;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  Url url;
  // A scheme is letters, digits, "+", "-" and "." starting with a letter, up
  // to the first ":" that comes before any "/", "?" or "#".
  const std::size_t colon = text.find(':');
  const std::size_t firstEnd = text.find_first_of("/?#");
  if (colon != std::string_view::npos && colon < firstEnd) {
    const std::string_view scheme = text.substr(0, colon);
    if (scheme.empty() || !alpha(scheme[0])) return std::nullopt;
    for (char c : scheme)
      if (!alpha(c) && !digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    url.scheme = std::string(scheme);
    text.remove_prefix(colon + 1);
  }

  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view fragment = text.substr(hash + 1);
    if (!valid(fragment, queryChar)) return std::nullopt;
    url.fragment = std::string(fragment);
    text = text.substr(0, hash);
  }
  const std::size_t question = text.find('?');
  if (question != std::string_view::npos) {
    const std::string_view query = text.substr(question + 1);
    if (!valid(query, queryChar)) return std::nullopt;
    url.query = std::string(query);
    text = text.substr(0, question);
  }

  if (text.substr(0, 2) == "//") {
    text.remove_prefix(2);
    const std::size_t slash = text.find('/');
    if (!parseAuthority(text.substr(0, slash), url)) return std::nullopt;
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
  }
  if (!valid(text, pathChar)) return std::nullopt;
  url.path = std::string(text);
  return url;
}

std::string Url::str() const {
  std::string out;
  if (!scheme.empty()) out += scheme + ":";
  if (host) {
    out += "//";
    if (user) {
      out += *user;
      if (password) out += ":" + *password;
      out += "@";
    }
    out += *host;
    if (port) out += ":" + *port;
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::decode(std::string_view component) {
  std::string out;
  out.reserve(component.size());
  auto value = [](char c) { return digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i < component.size(); ++i) {
    if (component[i] == '%' && i + 2 < component.size() && hex(component[i + 1]) && hex(component[i + 2])) {
      out += static_cast<char>(value(component[i + 1]) * 16 + value(component[i + 2]));
      i += 2;
    } else {
      out += component[i];
    }
  }
  return out;
}

std::string Url::encode(std::string_view text, Part part) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const bool keep = part == Part::user ? userChar(c) : part == Part::host ? hostChar(c) : pathChar(c);
    if (keep) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out;
}

}  // namespace tolvane
