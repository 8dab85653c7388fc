// The whole road as a photographer takes it: a home folder of a few hundred
// photographs and, when the tests run as root, a plugged-in drive of more;
// the application started with exported JPEGs on its command line, reading
// both drives for the first time; every picture answered "Found it" with
// its own raw; then the raws copied out into a folder picked in the chooser,
// and the folder checked file by file against the originals.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "UiTest.h"
#include "base/FrameKey.h"
#include "base/Path.h"
#include "copying/Sidecars.h"
#include "model/Model.h"
#include "samples/PhotoBytes.h"
#include "support/Dng.h"
#include "support/SecondDrive.h"
#include "support/pictures/Pictures.h"
#include "tools/PhotoTree.h"
#include "ui/ElidedLabel.h"
#include "ui/Frame.h"
#include "ui/MainView.h"
#include "ui/ResultView.h"
#include "ui/Thumb.h"
#include "ui/Words.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

namespace fs = std::filesystem;
namespace pb = PhotoBytes;

// The picture a raw holds and its export shows: an evening sky.
QImage eveningSky(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, image.height());
  sky.setColorAt(0, QColor(40, 70, 130));
  sky.setColorAt(0.7, QColor(230, 150, 90));
  sky.setColorAt(1, QColor(60, 50, 45));
  painter.fillRect(image.rect(), sky);
  painter.end();
  return image;
}

// A JPEG of `picture` with these facts in its Exif, right after the start of image.
std::string withExif(const QImage& picture, const pb::Facts& facts) {
  const std::string jpeg = encoded(picture, "JPG", 85);
  return jpeg.substr(0, 2) + pb::exifSegment(facts) + jpeg.substr(2);
}

// What an editor exports from a raw: its picture, with the raw's camera and
// moment and the editor's name in its Exif.
std::string exportOf(const tools::MadeFile& raw) {
  return withExif(eveningSky(360, 240),
                  {raw.make, raw.model, "Adobe Photoshop Lightroom Classic 12.0 (Macintosh)", "", raw.captured, ""});
}

// `raw` written again with previews of `picture`, as its camera would have
// written it (a CR3 keeps the header it had), its size and time left as
// they were.
void givePreviews(const std::string& path, const tools::MadeFile& raw, const QImage& picture) {
  const pb::Facts facts{raw.make, raw.model, "", "", raw.captured, ""};
  const std::string ext = FrameKey::split(Path::last(raw.rel)).ext;
  if (ext == "cr3") return;
  // Every other raw of the tree is TIFF-based: written as a NEF is, which
  // the header reader and the previews read alike.
  writeFile(path, ext == "raf"
                      ? pb::raf(withExif(picture, facts))
                      : nef(raw.make, raw.model, raw.captured, rgbThumbnail(picture), encoded(picture, "JPG", 85)));
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(raw.size));  // its sensor data, as long as planned
  const struct timespec times[2] = {{raw.mtime, 0}, {raw.mtime, 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("can't set the time of " + path);
}

// Whether two files hold the same bytes, read a block at a time.
bool sameBytes(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::string p(1 << 20, '\0'), q(1 << 20, '\0');
  while (x && y) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() || p.compare(0, x.gcount(), q, 0, y.gcount()) != 0) return false;
  }
  return x.eof() && y.eof();
}

// A few raws of a generated tree: one of each kind it has first, then more
// from the middle of it.
std::vector<tools::MadeFile> someRaws(const tools::TreeReport& tree, std::size_t count) {
  std::vector<tools::MadeFile> raws;
  for (const tools::MadeFile& file : tree.files)
    if (file.what == tools::Made::raw && file.indexed) raws.push_back(file);
  std::vector<tools::MadeFile> picked;
  std::set<std::string> kinds, taken;
  for (const tools::MadeFile& raw : raws)
    if (picked.size() < count && kinds.insert(FrameKey::split(Path::last(raw.rel)).ext).second) {
      picked.push_back(raw);
      taken.insert(raw.rel);
    }
  for (std::size_t k = raws.size() / 2; k < raws.size() && picked.size() < count; ++k)
    if (taken.insert(raws[k].rel).second) picked.push_back(raws[k]);
  return picked;
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void fromTheCommandLineToCopiedRaws() {
    TempDir dir;
    const std::string home = dir / "home";
    tools::TreeShape homeShape;
    homeShape.seed = 19;
    homeShape.photos = 240;
    homeShape.folders = 8;
    homeShape.others = 60;
    homeShape.home = true;
    const tools::TreeReport homeTree = tools::makePhotoTree(home, homeShape, tools::withHeaders);

    // The raws each exported JPEG was made from, by the JPEG's path; no two
    // of the same name, so that each keeps its name in the copy folder.
    std::map<std::string, std::string> originals;
    std::set<std::string> names;
    auto exportFrom = [&](const std::string& root, const tools::TreeReport& tree, std::size_t count) {
      for (const tools::MadeFile& raw : someRaws(tree, count)) {
        if (!names.insert(Path::last(raw.rel)).second) continue;
        const std::string jpeg =
            home + "/Desktop/For the client/2024_" + FrameKey::split(Path::last(raw.rel)).stem + "-edit.jpg";
        writeFile(jpeg, exportOf(raw));
        givePreviews(root + "/" + raw.rel, raw, eveningSky(640, 427));
        originals[jpeg] = root + "/" + raw.rel;
      }
    };
    exportFrom(home, homeTree, 3);

    std::vector<Volume> volumes(1);
    volumes[0].path = "/";
    volumes[0].name = "Startup";
    volumes[0].local = true;
    volumes[0].rootFileSystem = true;
    SecondDrive second;
    if (!second.path().empty()) {
      tools::TreeShape driveShape;
      driveShape.seed = 20;
      driveShape.photos = 200;
      driveShape.folders = 6;
      driveShape.others = 30;
      exportFrom(second.path(), tools::makePhotoTree(second.path(), driveShape, tools::withHeaders), 2);
      volumes.push_back(localVolume(second.path(), "CARD-2024"));
    } else {
      qWarning("no second drive (mounting needs root): the home folder alone");
    }
    QVERIFY(originals.size() >= 3);

    // The startup disk is read from the home folder.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home));
    ScriptedDesktop platform;
    platform.setVolumes(volumes);
    {
      App app(platform, dir / "index.db");
      // The opening has tests of its own; here it would only cover the window.
      app.setPlaying(false);
      // As main() does with the files on its command line.
      std::vector<std::string> commandLine;
      for (const auto& [jpeg, raw] : originals) commandLine.push_back(jpeg);
      app.delegate().openFiles(commandLine);
      MainWindow* main = app.showMain();
      QVERIFY(QTest::qWaitForWindowExposed(main));

      Model& model = app.model();
      auto everyOneFound = [&] {
        if (model.items().size() != originals.size()) return false;
        for (const Item& item : model.items()) {
          const std::optional<Match> best = item.answer.best();
          if (item.state != Item::State::done || !best || best->sureness != Sureness::sure ||
              best->path() != originals.at(item.path))
            return false;
        }
        return true;
      };
      QVERIFY2(QTest::qWaitFor(everyOneFound, 120000), "not every exported JPEG found its raw");

      const std::optional<Item> shown = model.current();
      QVERIFY(shown);
      ResultView* result = main->view()->resultView();
      QVERIFY(result);
      QTRY_COMPARE_WITH_TIMEOUT(result->headline()->text(), QString("Found it"), 20000);
      QCOMPARE(result->raw()->name()->fullText().toStdString(), Path::last(originals.at(shown->path)));
      QVERIFY(QTest::qWaitFor([&] { return model.idle(); }, 60000));
      // As the user sees it once it has settled: both pictures loaded, the copies listed.
      QTRY_VERIFY_WITH_TIMEOUT(main->view()->resultView() && main->view()->resultView()->panel() &&
                                   main->view()->resultView()->raw()->thumb()->done() &&
                                   main->view()->resultView()->jpeg()->thumb()->done(),
                               20000);
      // The raw shows the picture its camera put in it.
      QVERIFY(!main->view()->resultView()->raw()->thumb()->image().isNull());
      screenshot(main, "end-to-end-found");

      // Copy the raws out, into a folder typed in the panel that is not there yet.
      const std::string out = home + "/Desktop/For the client raws";
      QAction* copy = nullptr;
      for (QAction* action : main->findChildren<QAction*>())
        if (action->text() == "Copy Raws to a Folder…") copy = action;
      QVERIFY(copy && copy->isEnabled());
      copy->trigger();
      QCOMPARE(chooseFolder(app, out),
               QString("Choose a folder for %1 raws. Nothing is overwritten.").arg(originals.size()));
      QTRY_VERIFY_WITH_TIMEOUT(!model.copying() && model.message(), 120000);
      const std::optional<CopyReport>& report = model.message()->report;
      QVERIFY2(report, qPrintable(Words::message(*model.message())));
      QCOMPARE(report->copied, static_cast<int>(originals.size()));
      QVERIFY(report->failures.empty());

      // File by file: each raw once with the editors' sidecars beside it, the
      // same bytes as their originals, nothing else.
      std::set<std::string> expected, landed;
      int sidecars = 0;
      for (const auto& [jpeg, raw] : originals) {
        expected.insert(Path::last(raw));
        QVERIFY2(sameBytes(raw, out + "/" + Path::last(raw)), raw.c_str());
        for (const std::string& sidecar : Sidecars::beside(raw)) {
          expected.insert(Path::last(sidecar));
          QVERIFY2(sameBytes(sidecar, out + "/" + Path::last(sidecar)), sidecar.c_str());
          ++sidecars;
        }
      }
      for (const fs::directory_entry& entry : fs::directory_iterator(out)) landed.insert(entry.path().filename());
      QCOMPARE(landed, expected);
      QCOMPARE(report->sidecars, sidecars);
      QVERIFY2(sidecars > 0, "no raw of the tree had a sidecar");
      model.setMessage(std::nullopt);

      // Once the home folder is read again the copies made there are copies
      // of their raws too, after the original, and say that they were copied
      // out; the raw is still the original. (A sure answer is settled: the
      // JPEGs are dropped again, as the next session would.)
      model.refresh(true);
      QVERIFY(QTest::qWaitFor([&] { return model.idle(); }, 60000));
      app.delegate().openFiles(commandLine);
      const std::string delivered = out + "/" + Path::last(originals.at(shown->path));
      auto deliveredLast = [&] {
        const std::optional<Item> item = model.current();
        const std::optional<Match> best = item ? item->answer.best() : std::nullopt;
        if (!best) return false;
        const std::vector<Copy>& copies = best->copies;
        return copies.size() >= 2 && copies.front().path == originals.at(shown->path) && copies.back().delivered &&
               copies.back().path == delivered;
      };
      QVERIFY2(QTest::qWaitFor(deliveredLast, 60000), "the delivered copy is not last, marked");
      QVERIFY(QTest::qWaitFor([&] { return model.idle(); }, 60000));
      QTRY_VERIFY_WITH_TIMEOUT(main->view()->resultView() && main->view()->resultView()->panel(), 20000);
      bool marked = false;
      for (QLabel* notes : main->view()->resultView()->panel()->findChildren<QLabel*>("notes"))
        marked = marked || notes->text().contains("Copied out");
      QVERIFY(marked);
      screenshot(main, "end-to-end-delivered");
    }
    qputenv("HOME", realHome);
  }
};

TOLVANE_UI_TEST_MAIN(EndToEndTest)
#include "EndToEnd_test.moc"
