/*
 * Opens lists of file names, parsed from free text, against two indexed drives and checks which
 * raws answer them and how surely. The folder holding more of the listed names than the others
 * counts as the shoot: its raws are likely, while files elsewhere that merely share a name are
 * name matches. The fixture writes the files and lets the first scan end before a list is opened.
 * The model answers through its event loop, so the tests wait for it to be idle before they read
 * its items.
 */
#include <QTest>

#include "ModelFixture.h"
#include "support/PhotoDrive.h"

namespace tolvane::test {
namespace {

// Reasons as code() spells them, compared with the tail of the strings matches() builds.
constexpr char sameShoot[] = "sameShoot";
constexpr char listedName[] = "listedName";

// A wedding on a card, and an archive disk on which the same camera's
// counter, wrapped since, gave three of the list's numbers to photographs
// of other years; every raw of that camera has one size.
class ListSearchTest : public ModelTest {
 protected:
  void SetUp() override {
    for (const char* name : {"DSC_4401.NEF", "DSC_4417.NEF", "DSC_4420.NEF", "DSC_4431.NEF"})
      writeFile(drivePath("card") + "/2023-06-12 Wedding/" + name, raw("2023:06:12 15:00:00"));
    writeFile(drivePath("archive") + "/2019/2019-03-02/DSC_4401.NEF", raw("2019:03:02 10:00:00"));
    writeFile(drivePath("archive") + "/2021/2021-08-30/DSC_4417.NEF", raw("2021:08:30 10:00:00"));
    // Gives this day a second listed number beside 4417, which lets it tie with the wedding when a
    // list names few files.
    writeFile(drivePath("archive") + "/2021/2021-08-30/DSC_5000.NEF", raw("2021:08:30 10:01:00"));
    // Files and volumes are in place before start(), so the first scan finds them all.
    platform.setVolumes({local("card"), local("archive")});
    start();
    ASSERT_TRUE(waitIdle());
  }

  void mount(std::vector<Volume> volumes) {
    platform.setVolumes(std::move(volumes));
    // The model may still be idle from before the event, so the wait also asks for a discovery
    // beyond this count.
    const int before = platform.discoveries();
    platform.sendEvent({VolumeEvent::mounted, ""});
    ASSERT_TRUE(waitFor([&] { return platform.discoveries() > before && model->idle(); }));
  }

  // The reference points into the model's own list, so fetch it anew after opening another list.
  const Item& item(std::size_t i) const { return model->items().at(i); }

  // Each match of an item as "sureness drive/relative: reason".
  std::vector<std::string> matches(std::size_t i) const {
    // Keeps the order of the answer, so the tests check ranking too; front() needs every match to
    // have at least one copy.
    std::vector<std::string> out;
    for (const Match& m : item(i).answer.matches)
      out.push_back(std::string(m.sureness == Sureness::likely ? "likely "
                                : m.sureness == Sureness::name ? "name "
                                                               : "sure ") +
                    m.copies.front().driveID + "/" + m.copies.front().relative + ": " + code(m.reason));
    return out;
  }
};

TEST_F(ListSearchTest, TheShootsRawComesFirstAndLikelyTheWrappedCountersFollowAsNameMatches) {
  // The greeting gives no items, and commas, semicolons, quotes, spaces and line breaks all part
  // names. The wedding holds four of the six names, the 2021 day two and the 2019 day one, so the
  // wedding is the shoot.
  model->openList(
      NameList::parse("Hi! My picks:\nDSC_4401.jpg, DSC_4417.jpg; \"DSC_4420.jpg\"\nDSC_5000.jpg 4431 DSC_9999.jpg")
          .names);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(model->items().size(), 6u);
  EXPECT_EQ(model->selected(), item(0).id);
  EXPECT_EQ(item(0).name(), "DSC_4401.jpg");
  EXPECT_EQ(item(3).name(), "DSC_5000.jpg");
  // A bare number stays as it was written, yet finds DSC_4431.NEF below.
  EXPECT_EQ(item(4).name(), "4431");
  for (const Item& one : model->items()) EXPECT_EQ(one.state, Item::State::done) << one.name();

  EXPECT_EQ(matches(0), (std::vector<std::string>{
                            std::string("likely card/2023-06-12 Wedding/DSC_4401.NEF: ") + sameShoot,
                            std::string("name archive/2019/2019-03-02/DSC_4401.NEF: ") + listedName,
                        }));
  EXPECT_EQ(matches(1), (std::vector<std::string>{
                            std::string("likely card/2023-06-12 Wedding/DSC_4417.NEF: ") + sameShoot,
                            std::string("name archive/2021/2021-08-30/DSC_4417.NEF: ") + listedName,
                        }));
  // Found once: likely in the shoot, a name match elsewhere.
  EXPECT_EQ(matches(2),
            (std::vector<std::string>{std::string("likely card/2023-06-12 Wedding/DSC_4420.NEF: ") + sameShoot}));
  // This name is in the archive but not in the shoot, so it gets no likely match.
  EXPECT_EQ(matches(3),
            (std::vector<std::string>{std::string("name archive/2021/2021-08-30/DSC_5000.NEF: ") + listedName}));
  EXPECT_EQ(matches(4),
            (std::vector<std::string>{std::string("likely card/2023-06-12 Wedding/DSC_4431.NEF: ") + sameShoot}));
  EXPECT_TRUE(item(5).answer.matches.empty());

  // Name matches don't count as found: 4401, 4417, 4420 and 4431 are likely, 5000 has a name match
  // and 9999 nothing, hence 4, 1 and 1.
  EXPECT_EQ(model->foundCount(), 4);
  EXPECT_EQ(model->listCounts(), (Model::ListCounts{4, 1, 1}));
  // Nothing from a list is ever sure, so a list is searched again as drives change.
  for (const Item& one : model->items()) EXPECT_FALSE(one.settled()) << one.name();
}

TEST_F(ListSearchTest, WithTheCardAwayTheShootStaysOnItAndComesBackWithIt) {
  model->openList(NameList::parse("DSC_4401 DSC_4417 DSC_4420").names);
  ASSERT_TRUE(waitIdle());
  mount({local("archive")});
  ASSERT_EQ(item(0).answer.matches.size(), 2u);
  // A copy, since the item's answer can be replaced when drives change.
  const Match shoot = item(0).answer.matches[0];
  EXPECT_EQ(shoot.sureness, Sureness::likely);
  EXPECT_EQ(shoot.copies.front().driveID, "card");
  // The index still remembers the raw on the absent card, but there is no path to open.
  EXPECT_FALSE(shoot.path());
  // The other photograph of the name, in reach, is not taken for the shoot's.
  EXPECT_EQ(item(0).answer.matches[1].sureness, Sureness::name);
  EXPECT_TRUE(item(0).answer.matches[1].path());

  mount({local("card"), local("archive")});
  ASSERT_TRUE(waitFor([&] { return item(0).answer.best()->path().has_value(); }));
  EXPECT_EQ(*item(0).answer.best()->path(), drivePath("card") + "/2023-06-12 Wedding/DSC_4401.NEF");
}

TEST_F(ListSearchTest, AsManyNamesInAnotherShootLeaveNoShoot) {
  // The wedding holds 4401 and 4417, the archive's day 4417 and 5000.
  model->openList(NameList::parse("DSC_4401.jpg DSC_4417.jpg DSC_5000.jpg").names);
  ASSERT_TRUE(waitIdle());
  // At two names each neither folder wins, so no match is likely, though all three names still
  // have a file somewhere.
  EXPECT_EQ(model->foundCount(), 0);
  EXPECT_EQ(model->listCounts(), (Model::ListCounts{0, 3, 0}));
}

TEST_F(ListSearchTest, TheShootsRawsAreCopiedOutAndANewDropReplacesTheList) {
  model->openList(NameList::parse("DSC_4401.jpg DSC_4417.jpg DSC_4420.jpg DSC_5000.jpg").names);
  ASSERT_TRUE(waitIdle());
  std::filesystem::create_directories(dir / "out");
  model->copyOut(dir / "out");
  // Waits for the message as well as the end of the copying, as the checks below read it.
  ASSERT_TRUE(waitFor([&] { return !model->copying() && model->message(); }));
  EXPECT_EQ(model->message()->kind, Message::Kind::copied);
  // Three likely raws are copied; DSC_5000 has a name match alone and stays behind.
  EXPECT_EQ(model->message()->report, (CopyReport{3, 0, {}, 0, {}}));
  // The archive's 4401 and 4417 carry other capture times, so comparing contents shows that the
  // wedding's files were taken.
  for (const char* name : {"DSC_4401.NEF", "DSC_4417.NEF", "DSC_4420.NEF"})
    EXPECT_EQ(readFile(dir / ("out/" + std::string(name))),
              readFile(drivePath("card") + "/2023-06-12 Wedding/" + name));
  EXPECT_FALSE(std::filesystem::exists(dir / "out/DSC_5000.NEF"));
  model->setMessage(std::nullopt);

  writeFile(dir / "export/DSC_4401.jpg", exported("2023:06:12 15:00:00"));
  // Opening a picture drops the four listed items, so the list's counts return to zero.
  model->open({dir / "export/DSC_4401.jpg"});
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(model->items().size(), 1u);
  EXPECT_FALSE(item(0).listed);
  EXPECT_EQ(model->listCounts(), Model::ListCounts{});
}

}  // namespace
}  // namespace tolvane::test
