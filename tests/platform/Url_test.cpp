#include "platform/core/Url.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(Url, SplitsEveryComponentAsWritten) {
  const auto url = Url::parse("SMB://Bob:se%2Fcret@NAS.local:445/My%20Photos/2020?x=1&y#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "SMB");
  EXPECT_EQ(url->user, "Bob");
  EXPECT_EQ(url->password, "se%2Fcret");
  EXPECT_EQ(url->host, "NAS.local");
  EXPECT_EQ(url->port, "445");
  EXPECT_EQ(url->path, "/My%20Photos/2020");
  EXPECT_EQ(url->query, "x=1&y");
  EXPECT_EQ(url->fragment, "top");
  EXPECT_EQ(url->str(), "SMB://Bob:se%2Fcret@NAS.local:445/My%20Photos/2020?x=1&y#top");
}

TEST(Url, ReadsAndWritesBackTheForms) {
  for (const char* text :
       {"smb://nas/photos", "nfs://nas/", "afp://nas", "smb://[fe80::1]:445/share", "smb://@nas/x", "file:///home/bob",
        "mailto:bob@example.org", "/just/a/path", "smb://bob;corp@nas/x", "smb://nas/a:b@c"}) {
    const auto url = Url::parse(text);
    ASSERT_TRUE(url) << text;
    EXPECT_EQ(url->str(), text);
  }
}

TEST(Url, RefusesTextThatIsNotAUrl) {
  for (const char* text : {"smb://nas/my photos", "smb://bob:p@ss@nas/x", "smb://nas/%zz", "smb://nas/50%",
                           "smb://nas:44a5/x", "smb://[fe80::1/x", "smb://[nas]/x", "1smb://nas/x",
                           "smb://n\xC3\xA4s/x", "smb://nas/x\n", "smb://nas/x#a#b"}) {
    EXPECT_FALSE(Url::parse(text)) << text;
  }
}

TEST(Url, KnowsWhetherThereIsAUserPasswordAndAuthority) {
  EXPECT_FALSE(Url::parse("smb://nas/x")->user);
  EXPECT_EQ(Url::parse("smb://:pw@nas/x")->user, "");
  EXPECT_FALSE(Url::parse("smb://bob@nas/x")->password);
  EXPECT_FALSE(Url::parse("smb:x")->host);
  EXPECT_EQ(Url::parse("smb://")->host, "");
}

TEST(Url, EncodeAndDecodeCarryAnyBytes) {
  const std::string bytes = "My Photos/caf\xE9 100%:@";
  EXPECT_EQ(Url::encode(bytes, Url::Part::path), "My%20Photos/caf%E9%20100%25:@");
  EXPECT_EQ(Url::encode("bob:x@corp", Url::Part::user), "bob%3Ax%40corp");
  EXPECT_EQ(Url::encode("nas/x:1", Url::Part::host), "nas%2Fx%3A1");
  EXPECT_EQ(Url::decode(Url::encode(bytes, Url::Part::path)), bytes);
  EXPECT_EQ(Url::decode("50%-off%2"), "50%-off%2");
}

}  // namespace
}  // namespace tolvane
