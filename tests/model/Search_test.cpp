#include <QTest>
#include <filesystem>

#include "ModelFixture.h"

namespace tolvane::test {
namespace {

class SearchTest : public ModelTest {
 protected:
  void SetUp() override {
    start();
    ASSERT_TRUE(waitIdle());
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const Item& item : model->items()) out.push_back(item.path);
    return out;
  }

  // Opens the paths and waits until the drop has been walked and searched.
  void drop(const std::vector<std::string>& given) {
    model->open(given);
    ASSERT_TRUE(waitIdle());
  }
};

TEST_F(SearchTest, OnlyRawsSayTheyAreRawsAndLeaveTheItemsAsTheyWere) {
  writeFile(dir / "a/IMG_0001.JPG", "x");
  writeFile(dir / "a/DSCF0001.RAF", "x");
  writeFile(dir / "raws/DSCF0002.raf", "x");
  drop({dir / "a/IMG_0001.JPG"});
  ASSERT_EQ(paths(), std::vector<std::string>{dir / "a/IMG_0001.JPG"});

  drop({dir / "a/DSCF0001.RAF"});
  EXPECT_EQ(model->message(), "That's already a raw. Drop the JPEG instead.");
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "a/IMG_0001.JPG"});

  // Raws inside a folder are not counted.
  drop({dir / "raws"});
  EXPECT_EQ(model->message(), "No pictures in there. Drop a JPEG.");
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "a/IMG_0001.JPG"});
}

TEST_F(SearchTest, ARawBesideAJpegIsPassedOverInSilence) {
  writeFile(dir / "DSCF0001.RAF", "x");
  writeFile(dir / "DSCF0001.jpeg", "x");
  drop({dir / "DSCF0001.RAF", dir / "DSCF0001.jpeg", dir / "missing.jpg", dir / "notes.txt"});
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "DSCF0001.jpeg"});
  EXPECT_FALSE(model->message());
}

TEST_F(SearchTest, FoldersGiveTheirPicturesWithoutHiddenOnesOrPackageContents) {
  for (const char* name : {"f/b.JPG", "f/a.png", "f/sub/c.HEIC", "f/d.Tiff", "f/e.webp", "f/g.psd", "f/h.heif",
                           "f/.hidden.jpg", "f/.hidden/i.jpg", "f/Photos.photoslibrary/originals/j.jpg",
                           "f/Tool.app/k.jpg", "f/l.RAF", "f/m.txt"})
    writeFile(dir / name, "x");
  drop({dir / "f"});
  EXPECT_EQ(paths(), (std::vector<std::string>{dir / "f/a.png", dir / "f/b.JPG", dir / "f/d.Tiff",
                                                dir / "f/e.webp", dir / "f/g.psd", dir / "f/h.heif",
                                                dir / "f/sub/c.HEIC"}));
  EXPECT_EQ(model->selected(), model->items().front().id);
  EXPECT_EQ(model->current()->path, dir / "f/a.png");
}

TEST_F(SearchTest, AFolderGivesAtMostTwoThousandPicturesAndFilesBesideItStillCount) {
  std::filesystem::create_directories(dir / "many");
  for (int i = 0; i < 5000; ++i) writeFile(dir / ("many/IMG_" + std::to_string(10000 + i) + ".JPG"), "");
  writeFile(dir / "zz.jpg", "x");
  drop({dir / "many", dir / "zz.jpg"});
  const std::vector<std::string> got = paths();
  ASSERT_EQ(got.size(), 2001u);
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  EXPECT_EQ(got.back(), dir / "zz.jpg");
}

TEST_F(SearchTest, TheSameJpegTwiceIsTwoItems) {
  writeFile(dir / "IMG_0001.JPG", "x");
  drop({dir / "IMG_0001.JPG", dir / "IMG_0001.JPG"});
  ASSERT_EQ(model->items().size(), 2u);
  EXPECT_NE(model->items()[0].id, model->items()[1].id);
  for (const Item& item : model->items()) EXPECT_EQ(item.state, Item::State::done);
}

TEST_F(SearchTest, ANewDropReplacesTheItemsAndClearEmptiesThem) {
  writeFile(dir / "one.jpg", "x");
  writeFile(dir / "two.jpg", "x");
  drop({dir / "one.jpg"});
  drop({dir / "two.jpg"});
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "two.jpg"});
  model->clear();
  EXPECT_TRUE(model->items().empty());
  EXPECT_FALSE(model->selected());
  EXPECT_FALSE(model->current());
}

TEST_F(SearchTest, CurrentIsTheSelectedItemOrElseTheFirst) {
  writeFile(dir / "one.jpg", "x");
  writeFile(dir / "two.jpg", "x");
  drop({dir / "one.jpg", dir / "two.jpg"});
  model->setSelected(model->items()[1].id);
  EXPECT_EQ(model->current()->path, dir / "two.jpg");
  model->setSelected(QUuid::createUuid());
  EXPECT_EQ(model->current()->path, dir / "one.jpg");
  model->setSelected(std::nullopt);
  EXPECT_EQ(model->current()->path, dir / "one.jpg");
}

}  // namespace
}  // namespace tolvane::test
