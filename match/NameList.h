#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// A client's selection as the photographer gets it back from a gallery: file
// names or frame numbers pasted from a mail or a web page ("DSC_4401.jpg,
// DSC_4417.jpg", "4401 4417 4420"), or a gallery's CSV file with a header
// row. A plain value; `parse` is a pure function of its text, safe from any
// thread, and never fails: what it cannot read it reports.
struct NameList {
  // One name of the list.
  struct Name {
    std::string written;            // as the list has it, without quotes or separators around it
    std::vector<std::string> keys;  // the frame-number keys of its stem (FrameKey::parse)
    // The digits when the name is a frame counter alone ("4401", "4401.jpg"),
    // which may follow any camera's letters; empty otherwise.
    std::string number;

    bool operator==(const Name&) const = default;
  };

  // A line of the text that holds no name.
  struct Unread {
    std::size_t line = 0;  // counted from 1
    std::string text;      // the line, without its line end and the spaces around it

    bool operator==(const Unread&) const = default;
  };

  std::vector<Name> names;     // in the order of the text, each name once
  std::vector<Unread> unread;  // in the order of the text

  // The names in `text` (UTF-8; a byte order mark is passed over), separated
  // by commas, semicolons, spaces, tabs or line ends ("\n", "\r\n" or "\r"),
  // each with or without an extension, in double quotes or not. When the
  // first line is a header row that names a column of file names ("File
  // Name", "Filename", "Image"...), the text is read as a table separated by
  // the commas, semicolons or tabs of that row, and only that column is read.
  // A name written twice (in any case, with or without its extension) counts
  // once, at its first place. A line that holds no name is reported in
  // `unread`; empty lines and the header row are not.
  static NameList parse(std::string_view text);
};

}  // namespace tolvane
