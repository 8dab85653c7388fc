#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Run.h"
#include "support/Shares.h"
#include "support/TempDir.h"

namespace tolvane::test {

// tolvane-cli run as a user would, with the home folder `home` and the
// desktop's environment `env`, ended after two minutes at most.
inline Ran cli(const std::string& home, const std::vector<std::string>& env, const std::vector<std::string>& args) {
  std::vector<std::string> argv{TOLVANE_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> all = env;
  all.push_back("HOME=" + home);
  return runWithin(120, argv, all);
}

// The line of a JSON-lines text that holds `part`, or "".
inline std::string lineWith(const std::string& text, const std::string& part) {
  for (const std::string& line : lines(text))
    if (line.find(part) != std::string::npos) return line;
  return "";
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The rows of what an index holds of one drive, sorted, for comparing two
// reads of the same tree: its folders, and its files with everything a read
// stores of them.
std::vector<std::string> storedFolders(const std::string& index, const std::string& drive);
std::vector<std::string> storedFiles(const std::string& index, const std::string& drive);

// The rows only `a` holds, then those only `b` holds: the difference of two
// sorted lists, shown when two reads disagree.
std::string difference(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace tolvane::test
