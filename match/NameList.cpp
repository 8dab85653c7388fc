#include "match/NameList.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "base/FrameKey.h"
#include "base/Unicode.h"

namespace tolvane {

namespace {

// The lines of a text without their ends; "\r\n", "\n" and a lone "\r"
// (old Mac files) each end one.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// What may stand around a name in running text and is never part of it:
// quotes of every kind, brackets, bullets, and the punctuation that ends a
// sentence or opens a list ("Favourites: 4401, 4417.").
constexpr std::string_view around[]{"\"",     "'",      "`",      "(",      ")",      "[",      "]",     "{", "}",
                                    "<",      ">",      "*",      "#",      ":",      "!",      "?",     ".", "\u201C",
                                    "\u201D", "\u2018", "\u2019", "\u00AB", "\u00BB", "\u2026", "\u2022"};

std::string_view bare(std::string_view token) {
  for (bool more = true; more && !token.empty();) {
    more = false;
    for (const std::string_view mark : around) {
      if (token.starts_with(mark)) token.remove_prefix(mark.size()), more = true;
      if (token.ends_with(mark)) token.remove_suffix(mark.size()), more = true;
    }
  }
  return token;
}

// The separators between names: a comma, a semicolon, a space or a tab (and
// the no-break space that web pages put between words). Bytes they take.
std::size_t separatorAt(std::string_view text, std::size_t i) {
  if (text[i] == ',' || text[i] == ';' || blank(text[i])) return 1;
  if (text.substr(i, 2) == "\u00A0") return 2;
  return 0;
}

// The text of a field in double quotes that starts at `i`, a doubled quote
// standing for one; `i` ends after the closing quote (or at the end).
std::string quoted(std::string_view text, std::size_t& i) {
  std::string out;
  for (++i; i < text.size(); ++i) {
    if (text[i] != '"') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      ++i;
      break;
    }
  }
  return out;
}

// The words of a piece of text between separators; a word in double quotes
// may hold separators.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::size_t skip = separatorAt(text, i)) {
      i += skip;
      continue;
    }
    if (text[i] == '"') {
      out.push_back(quoted(text, i));
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !separatorAt(text, end)) ++end;
    out.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// A camera's letters written apart from the counter ("DSC 4401", "IMG 1234.jpg")
// are one name: a word of one to five capital letters before a word that
// starts with a digit is joined to it by a space.
std::vector<std::string> joined(std::vector<std::string> list) {
  const auto letters = [](const std::string& w) {
    return !w.empty() && w.size() <= 5 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  };
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string word(bare(list[i]));
    if (letters(word) && i + 1 < list.size()) {
      const std::string next(bare(list[i + 1]));
      if (!next.empty() && next[0] >= '0' && next[0] <= '9') {
        out.push_back(word + " " + next);
        ++i;
        continue;
      }
    }
    out.push_back(list[i]);
  }
  return out;
}

bool digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name without its extension, when it has one: one to five letters and
// digits, at least one a letter, after the last dot (".jpg", ".NEF", ".CR3").
std::string stemOf(std::string_view written) {
  const FrameKey::Split split = FrameKey::split(written);
  const std::string& ext = split.ext;
  const bool isExt = !ext.empty() && ext.size() <= 5 && std::all_of(ext.begin(), ext.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }) && !digits(ext);
  return isExt ? split.stem : std::string(written);
}

// The name a word gives, with the text that tells it from the others of the
// list, or nothing when it holds no frame number.
std::optional<std::pair<NameList::Name, std::string>> nameOf(std::string_view word) {
  const std::string_view written = bare(word);
  if (written.empty()) return std::nullopt;
  const std::string stem = stemOf(written);
  NameList::Name name{std::string(written), FrameKey::parse(stem).keys, {}};
  // A counter alone, years included: FrameKey takes "2015" in a file name
  // for a year, but on a list it is frame 2015.
  if (digits(stem) && stem.size() >= 4 && stem.size() <= 8) name.number = stem;
  if (name.keys.empty() && name.number.empty()) return std::nullopt;
  return std::pair{std::move(name), Unicode::upper(stem)};
}

// The fields of one row of a table, split at `delimiter` ('\0': the row is
// one field), a field in double quotes keeping the delimiters inside it.
std::vector<std::string> fields(std::string_view row, char delimiter) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (true) {
    while (i < row.size() && blank(row[i]) && row[i] != delimiter) ++i;
    std::string field;
    if (i < row.size() && row[i] == '"') field = quoted(row, i);
    while (i < row.size() && row[i] != delimiter) field += row[i++];
    out.push_back(std::string(trimmed(field)));
    if (i >= row.size() || delimiter == '\0') return out;
    ++i;
  }
}

// The delimiter of a header row: whichever of comma, semicolon and tab it
// holds most often outside quotes; '\0' for none.
char delimiterOf(std::string_view row) {
  std::array<std::pair<char, int>, 3> counts{{{',', 0}, {';', 0}, {'\t', 0}}};
  bool inQuotes = false;
  for (const char c : row) {
    if (c == '"') inQuotes = !inQuotes;
    for (auto& [mark, count] : counts)
      if (!inQuotes && c == mark) ++count;
  }
  const auto most =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return most->second > 0 ? most->first : '\0';
}

// The column of file names that a header row names, when it is one: the
// first heading that speaks of a file ("File Name", "Filename",
// "Dateiname"), else the first that names a picture ("Name", "Image",
// "Photo", "Bild"...). A row that holds a name is no header.
std::optional<std::size_t> namesColumn(const std::vector<std::string>& headings) {
  static const std::unordered_set<std::string> fileWords{"file",  "files",   "filename",  "filenames",
                                                         "datei", "dateien", "dateiname", "dateinamen"};
  static const std::unordered_set<std::string> pictureWords{
      "name",    "names",    "image", "images", "imagename", "photo",  "photos",   "photoname",
      "picture", "pictures", "foto",  "fotos",  "bild",      "bilder", "original", "originalname"};
  std::optional<std::size_t> file, picture;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (nameOf(headings[i])) return std::nullopt;
    // The heading's words in lowercase ASCII letters, and all of them run together.
    std::vector<std::string> plain{""};
    std::string together;
    for (const char c : headings[i]) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        plain.back() += static_cast<char>(c | 0x20);
        together += static_cast<char>(c | 0x20);
      } else if (!plain.back().empty()) {
        plain.emplace_back();
      }
    }
    if (!file && std::any_of(plain.begin(), plain.end(), [](const std::string& w) { return fileWords.count(w) > 0; }))
      file = i;
    if (!picture && pictureWords.count(together)) picture = i;
  }
  return file ? file : picture;
}

// The words of a table's cell: the cell is one name, unless it holds
// several between commas, semicolons or tabs (only a quoted cell can).
std::vector<std::string> cellWords(const std::string& cell) {
  if (cell.find_first_of(",;\t") == std::string::npos) return {cell};
  return joined(words(cell));
}

}  // namespace

NameList NameList::parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<std::string_view> lines = linesOf(text);

  // A header row, when the first line that is not empty is one.
  std::size_t first = 0;
  while (first < lines.size() && trimmed(lines[first]).empty()) ++first;
  char delimiter = '\0';
  std::optional<std::size_t> column;
  if (first < lines.size()) {
    delimiter = delimiterOf(lines[first]);
    column = namesColumn(fields(lines[first], delimiter));
  }

  NameList list;
  std::unordered_set<std::string> seen;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = trimmed(lines[n]);
    if (line.empty() || (column && n == first)) continue;
    std::vector<std::string> found;
    if (column) {
      const std::vector<std::string> cells = fields(line, delimiter);
      if (*column < cells.size()) found = cellWords(cells[*column]);
    } else {
      found = joined(words(line));
    }
    bool named = false;
    for (const std::string& word : found) {
      auto name = nameOf(word);
      if (!name) continue;
      named = true;
      if (seen.insert(name->second).second) list.names.push_back(std::move(name->first));
    }
    if (!named) list.unread.push_back({n + 1, std::string(line)});
  }
  return list;
}

}  // namespace tolvane
