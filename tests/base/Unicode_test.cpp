#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(UnicodeTest, RepairReplacesEachInvalidSequence) {
  const std::pair<std::string, std::string> cases[] = {
      {"DSCF7522", "DSCF7522"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},                            // valid text stays
      {"caf\xE9", "caf\xEF\xBF\xBD"},                            // a Latin-1 byte
      {"\xE2\x82", "\xEF\xBF\xBD"},                              // a cut-off sequence
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Unicode::repair(in), out) << in;
}

}  // namespace
}  // namespace tolvane
