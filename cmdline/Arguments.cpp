/*
 * Sorts a command's arguments in one pass into flags, option values and operands, and answers
 * lookups from those; absolute() puts the working directory in front of a relative path.
 */
#include "cmdline/Arguments.h"

#include <unistd.h>

namespace tolvane::cli {

Arguments::Arguments(const std::vector<std::string>& args, const std::set<std::string>& flags,
                     const std::set<std::string>& valued) {
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is shorter than 2 and so counts as an operand, which find-list needs for stdin.
    if (!options || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (flags.count(arg)) {
      flags_.insert(arg);
    } else if (valued.count(arg)) {
      if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
      // The next argument is taken whatever it looks like: "--index --text" makes "--text" the
      // value.
      values_[arg].push_back(args[++i]);
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
}

std::vector<std::string> Arguments::values(const std::string& name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::vector<std::string>{} : found->second;
}

std::string Arguments::value(const std::string& name, const std::string& fallback) const {
  auto found = values_.find(name);
  // An entry is made only along with its first value, so back() has something to return.
  return found == values_.end() ? fallback : found->second.back();
}

}  // namespace tolvane::cli

namespace tolvane::cli {

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string here(4096, '\0');
  if (!getcwd(here.data(), here.size())) return path;
  here.resize(std::char_traits<char>::length(here.c_str()));
  // At the root, "a" becomes "/a" and not "//a".
  return (here == "/" ? "" : here) + "/" + path;
}

}  // namespace tolvane::cli
