#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::cli {

// Thrown by a command whose arguments are wrong; the front end prints the
// sentence and the usage on stderr and exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The arguments of one command: flags ("--quick"), options that take a value
// ("--index PATH", "--drive ID" given several times), and the operands. "--"
// ends the options. An unknown option or a missing value is a UsageError.
class Arguments {
 public:
  Arguments(const std::vector<std::string>& args, const std::set<std::string>& flags,
            const std::set<std::string>& valued = {});

  bool flag(const std::string& name) const { return flags_.count(name) > 0; }
  // Every value given for an option, in order.
  std::vector<std::string> values(const std::string& name) const;
  // The last value given for an option, or `fallback`.
  std::string value(const std::string& name, const std::string& fallback = {}) const;

  std::vector<std::string> operands;

 private:
  std::set<std::string> flags_;
  std::map<std::string, std::vector<std::string>> values_;
};

// The absolute form of a path given on the command line, its bytes unchanged.
std::string absolute(const std::string& path);

}  // namespace tolvane::cli
