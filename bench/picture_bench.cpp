// Previews and copies, each beside the slow way it replaces:
// - Picture::load(path, 512) of raws with embedded previews, against a full
//   LibRaw decode of the same files (then scaled to 512);
// - Picture::load(path, 512) of 24-megapixel JPEGs, decoded scaled, against
//   a full decode then a scale;
// - Copier::copy of 2 GB of files into a folder, against `cp` then `cmp` of
//   each file.
// Raws come from the shared sample files when they are there, and from
// synthetic 24-megapixel DNGs. Run from the build folder:
//   bench/picture_bench --benchmark_filter=Raw|Jpeg|Copy
#include <benchmark/benchmark.h>
#include <libraw/libraw.h>

#include <QGuiApplication>
#include <QImageReader>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "copying/Copier.h"
#include "pictures/Picture.h"
#include "support/Dng.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "support/pictures/Pictures.h"

namespace tolvane {
namespace {

constexpr int previewSize = 512;
constexpr std::size_t copyFiles = 20;
constexpr std::size_t copyFileBytes = 100 * 1000 * 1000;  // 20 of them make 2 GB

// The files every benchmark reads, made once.
struct Fixtures {
  test::TempDir dir;
  std::vector<std::pair<std::string, std::string>> raws;   // label, path
  std::vector<std::pair<std::string, std::string>> jpegs;  // label, path
  std::vector<std::string> copySources;

  Fixtures() {
    const QImage shot = test::scene(6000, 4000, 7);
    // Cameras embed a screen-sized preview (Sony, Fujifilm) or a full-sized
    // one (Canon, Nikon); the sensor data is 24 megapixels either way.
    for (const QSize preview : {QSize(1616, 1080), QSize(6000, 4000)}) {
      const QImage scaled = shot.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const std::string path = dir / ("synthetic-" + std::to_string(preview.width()) + ".dng");
      test::writeFile(
          path, test::dngWithPreview(test::encoded(scaled, "JPG", 90), preview.width(), preview.height(), 6000, 4000));
      raws.emplace_back("synthetic 24 MP, " + std::to_string(preview.width()) + " px preview", path);
    }
    const std::filesystem::path samples(TOLVANE_SAMPLES);
    for (const char* name : {"FujiFilm.raf", "CanonRaw.cr2", "CanonRaw.cr3", "Nikon.nef", "DNG.dng"})
      if (!Picture::load((samples / name).string(), previewSize).isNull())
        raws.emplace_back(std::string("sample ") + name, (samples / name).string());

    // Decoding at an eighth of the size skips most of the work, but not the
    // entropy decoding of every coefficient: the more detail, the less it saves.
    const QImage soft = test::scene(1500, 1000, 7).scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const auto& [label, picture] : {std::pair{"grainy", shot}, std::pair{"smooth", soft}}) {
      jpegs.emplace_back(std::string("24 MP, ") + label, dir / (std::string(label) + ".jpg"));
      test::writeFile(jpegs.back().second, test::encoded(picture, "JPG", 90));
    }
  }

  // 2 GB of incompressible files, made the first time they are asked for.
  const std::vector<std::string>& sources() {
    std::mt19937_64 random(42);
    for (std::size_t i = copySources.size(); i < copyFiles; ++i) {
      std::string bytes(copyFileBytes, '\0');
      for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        const std::uint64_t v = random();
        std::memcpy(bytes.data() + at, &v, 8);
      }
      copySources.push_back(dir / ("card/DSCF" + std::to_string(7500 + i) + ".RAF"));
      test::writeFile(copySources.back(), bytes);
    }
    return copySources;
  }
};

// Removed with everything in them when the program ends.
Fixtures& fixtures() {
  static Fixtures made;
  return made;
}

// Whether LibRaw can decode the file in full: the sample files are cut
// down to their headers and previews.
bool decodable(const std::string& path) {
  auto raw = std::make_unique<LibRaw>();
  return raw->open_file(path.c_str()) == LIBRAW_SUCCESS && raw->unpack() == LIBRAW_SUCCESS;
}

void loadPreview(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    QImage preview = Picture::load(path, previewSize);
    if (preview.isNull()) state.SkipWithError("no preview");
    benchmark::DoNotOptimize(preview);
  }
}

// What a program without the preview path does: decode the sensor data in
// full (demosaicing, colour), then scale.
void decodeRawInFull(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
        raw->dcraw_process() != LIBRAW_SUCCESS) {
      state.SkipWithError("LibRaw could not decode it");
      break;
    }
    int error = 0;
    libraw_processed_image_t* made = raw->dcraw_make_mem_image(&error);
    if (!made) {
      state.SkipWithError("LibRaw made no image");
      break;
    }
    const QImage full(made->data, made->width, made->height, made->width * 3, QImage::Format_RGB888);
    QImage small = full.scaled(previewSize, previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(small);
    LibRaw::dcraw_clear_mem(made);
  }
}

void decodeJpegInFull(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    QImage small = reader.read().scaled(previewSize, previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(small);
  }
}

void copyOut(benchmark::State& state, bool withCopier) {
  const std::vector<std::string>& sources = fixtures().sources();
  const std::string out = fixtures().dir / "out";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    state.ResumeTiming();
    for (const std::string& source : sources) {
      if (withCopier) {
        Copier::copy(source, out);
        continue;
      }
      const std::string copy = out + "/" + std::filesystem::path(source).filename().string();
      if (test::run({"/bin/cp", source, copy}).status != 0 || test::run({"/usr/bin/cmp", source, copy}).status != 0)
        state.SkipWithError("cp or cmp failed");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * copyFiles * copyFileBytes));
  std::filesystem::remove_all(out);
}

void registerAll() {
  for (const auto& [label, path] : fixtures().raws) {
    benchmark::RegisterBenchmark(("Raw/Picture::load/" + label).c_str(), loadPreview, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (decodable(path))
      benchmark::RegisterBenchmark(("Raw/full LibRaw decode/" + label).c_str(), decodeRawInFull, path)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  for (const auto& [label, path] : fixtures().jpegs) {
    benchmark::RegisterBenchmark(("Jpeg/Picture::load/" + label).c_str(), loadPreview, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Jpeg/full decode then scale/" + label).c_str(), decodeJpegInFull, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("Copy/Copier::copy/2 GB", copyOut, true)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::RegisterBenchmark("Copy/cp then cmp/2 GB", copyOut, false)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(2);
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  // The generated pictures draw text, which needs a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  tolvane::registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
