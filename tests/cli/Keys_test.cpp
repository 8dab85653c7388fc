/*
 * Runs the program for what needs no index: the parsing of names by `keys`, and the handling of
 * help, version and bad arguments shared by the commands. `keys` works on the text of a name
 * alone, so no file of these names is made. Help goes to stdout with status 0, usage errors to
 * stderr with status 2, which lets a script tell an answer from a complaint.
 */
#include <gtest/gtest.h>

#include "support/Run.h"

namespace tolvane {
namespace {

// An empty `args` runs the program with no command at all, which is one of the usage errors below.
test::Ran cli(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TOLVANE_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run(argv);
}

TEST(CliKeys, OneLineOfJsonPerName) {
  // In the first name the eight leading digits become "day", DSCF7522 is the key, and "bare" is
  // false because the stem holds more than the key. dscf9997 is nothing but its key, so it is
  // bare, and the key comes out in capitals. "notes" has no key: an empty list, an empty "best"
  // and day 0.
  auto ran = cli({"keys", "20200312_DSCF7522-41.jpg", "dscf9997.dng", "notes"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(test::lines(ran.out),
            (std::vector<std::string>{
                R"({"name":"20200312_DSCF7522-41.jpg","stem":"20200312_DSCF7522-41","ext":"jpg",)"
                R"("keys":["DSCF7522"],"best":"DSCF7522","bare":false,"day":20200312})",
                R"({"name":"dscf9997.dng","stem":"dscf9997","ext":"dng","keys":["DSCF9997"],"best":"DSCF9997",)"
                R"("bare":true,"day":0})",
                R"({"name":"notes","stem":"notes","ext":"","keys":[],"best":"","bare":false,"day":0})"}));
}

TEST(CliKeys, NamesThatAreNotUtf8SurviveAsSurrogateEscapes) {
  auto ran = cli({"keys", "caf\xE9 \"1\".RAF"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_NE(ran.out.find(R"("name":"caf\udce9 \"1\".RAF")"), std::string::npos) << ran.out;
}

TEST(CliKeys, DashDashEndsTheOptions) {
  // Without the "--" this name would be read as an unknown option and refused, as --bogus is
  // below.
  auto ran = cli({"keys", "--", "--DSCF1234.RAF"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_NE(ran.out.find(R"("best":"DSCF1234")"), std::string::npos) << ran.out;
}

TEST(Cli, UsageErrorsExitWithStatusTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"nonsense"}, {"keys"}, {"keys", "--bogus", "a.jpg"}}) {
    auto ran = cli(args);
    EXPECT_EQ(ran.status, 2) << testing::PrintToString(args);
    // A script that reads stdout must not find the usage text where it expects JSON.
    EXPECT_TRUE(ran.out.empty());
    EXPECT_NE(ran.err.find("usage: tolvane-cli"), std::string::npos) << ran.err;
  }
}

// Each command's --help (or -h, wherever it stands among the options)
// prints that command's usage on stdout and does nothing else.
TEST(Cli, EachCommandGivesItsUsage) {
  // The places differ on purpose: help is asked for after another option, after a path, and before
  // a --to that lacks its value. It wins each time over what would otherwise be work or a usage
  // error.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"keys", "--help"}, "usage: tolvane-cli keys NAME..."},
      {{"drives", "-h"}, "usage: tolvane-cli drives [--index PATH]"},
      {{"header", "--help"}, "usage: tolvane-cli header FILE..."},
      {{"scan", "--force", "--help"}, "usage: tolvane-cli scan [--force] [--drive ID]... [--index PATH]\n"},
      {{"find", "a.jpg", "--help"},
       "usage: tolvane-cli find [--quick] [--text] [--drive ID]... [--index PATH] PATH...\n"},
      {{"look-harder", "--help"}, "usage: tolvane-cli look-harder [--text] [--drive ID]... [--index PATH] PATH...\n"},
      {{"look-by-picture", "--help"}, "usage: tolvane-cli look-by-picture [--text] [--index PATH] PATH...\n"},
      {{"find-list", "--help"}, "usage: tolvane-cli find-list [--text] [--drive ID]... [--index PATH] FILE|-\n"},
      {{"copy", "--help", "--to"}, "usage: tolvane-cli copy --to FOLDER [--index PATH] PATH... | --list FILE\n"},
      {{"connect", "--help"}, "usage: tolvane-cli connect [--index PATH] [ID]...\n"},
  };
  for (const auto& [args, usage] : cases) {
    auto ran = cli(args);
    EXPECT_EQ(ran.status, 0) << args[0] << ": " << ran.err;
    // Only the start is compared, as more help may follow the usage line.
    EXPECT_EQ(ran.out.rfind(usage, 0), 0u) << args[0] << ": " << ran.out;
    EXPECT_TRUE(ran.err.empty()) << args[0] << ": " << ran.err;
  }
  // After "--" it is a name like any other.
  auto name = cli({"keys", "--", "--help"});
  // Here the same word yields a JSON line, since options have ended.
  EXPECT_EQ(name.status, 0);
  EXPECT_EQ(name.out.rfind(R"({"name":"--help",)", 0), 0u) << name.out;
}

TEST(Cli, HelpAndVersion) {
  auto help = cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("keys NAME..."), std::string::npos);
  auto version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  // TOLVANE_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "tolvane-cli " TOLVANE_VERSION "\n");
}

}  // namespace
}  // namespace tolvane
