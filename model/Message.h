#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// What one copy-out did: files newly copied and checked, files that were
// already in the folder, one line "NAME: why" per file that failed, in the
// order the files were copied, the files not copied because the copy-out was
// stopped, one line "NAME as OTHER NAME" per file that is in the folder
// under another name, and the raws it could not reach. Plain value; any
// thread.
struct CopyReport {
  // Found raws that lie only on one drive that is away: its name, whether
  // it is a share, and how many.
  struct Away {
    std::string drive;
    bool network = false;
    int raws = 0;
    bool operator==(const Away&) const = default;
  };

  int copied = 0;
  int already = 0;
  std::vector<std::string> failures;
  int notReached = 0;
  std::vector<std::string> renamed;
  std::vector<Away> away{};

  // The report as the user reads it: "N copied and checked.", then
  // " N already there." when any were, " Stopped; N not copied." when it was
  // stopped, the drives to fetch (`fetch`), then " N failed:" and the first
  // five failures on lines of their own, then a line "N under other names:"
  // and the first five of those.
  std::string text() const;

  // What to do for the raws on drives that are away: "Plug in CARD for 2
  // raws.", "Connect NAS for 1 raw.", several joined ("Plug in CARD for 2
  // raws and connect NAS for 1 raw."); with `more`, "for 2 more".
  static std::string fetch(const std::vector<Away>& away, bool more);

  bool operator==(const CopyReport&) const = default;
};

// One message for the user, which the window shows in an alert and a front
// end without a window prints. `kind` says whether something went wrong (an
// error: a file or folder that would not open, a share that would not
// connect, a copy-out with failures) or the user is only told something.
// A copy-out's message carries its report, so a front end can decide from
// the counts rather than from the text. Plain value; any thread.
struct Message {
  enum class Kind { error, information };

  Kind kind = Kind::error;
  std::string text;
  std::optional<CopyReport> report;  // present for the message that ends a copy-out

  static Message error(std::string text) { return Message{Kind::error, std::move(text), std::nullopt}; }
  static Message information(std::string text) { return Message{Kind::information, std::move(text), std::nullopt}; }
  // An error when any file failed, information otherwise.
  static Message copied(CopyReport report) {
    const Kind kind = report.failures.empty() ? Kind::information : Kind::error;
    std::string text = report.text();
    return Message{kind, std::move(text), std::move(report)};
  }

  bool operator==(const Message&) const = default;
};

}  // namespace tolvane
