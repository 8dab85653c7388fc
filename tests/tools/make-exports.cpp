// make-exports DIR: the pictures scripts/package tries an installed package
// with. DIR/home/Pictures/2023 holds six raws (DNGs whose previews show six
// generated scenes), and DIR/exports the third scene as a photographer
// shared it, without a name or a capture time to go on: shared.tif,
// shared.webp, and shared.jpg for heif-enc to make shared.heic of. Writing
// TIFF and WebP needs Qt's image-format plugins.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>

#include "support/TempDir.h"
#include "support/pictures/Lookalikes.h"
#include "support/pictures/Pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-exports DIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the scenes' words need fonts
  using namespace tolvane::test;
  const std::string dir = argv[1];
  for (unsigned seed = 0; seed < 6; ++seed)
    writeFile(dir + "/home/Pictures/2023/DSCF" + std::to_string(2000 + seed) + ".DNG", rawOfScene(seed));
  const std::string jpeg = sharedScene(2);
  writeFile(dir + "/exports/shared.jpg", jpeg);
  const QImage shared = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()));
  for (const char* format : {"tif", "webp"}) {
    const std::string bytes = encoded(shared, format, 90);
    if (bytes.empty()) {
      std::fprintf(stderr, "make-exports: Qt cannot write %s here\n", format);
      return 1;
    }
    writeFile(dir + "/exports/shared." + format, bytes);
  }
  return 0;
}
