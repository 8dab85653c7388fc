// Capture facts per second: our header reader against Exiv2 reading the same
// files into the same five fields, one thread each, over 20,000 files (the
// sample camera files and synthetic raws copied many times, page cache warm).
// Also reports the bytes each reads per file, from the process's I/O counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture/FallbackReader.h"
#include "capture/PhotoHeader.h"
#include "samples/PhotoBytes.h"

namespace {

namespace fs = std::filesystem;
namespace pb = tolvane::PhotoBytes;
constexpr int fileCount = 20000;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes this process has read through system calls so far.
std::int64_t bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// Raw-like files whose headers are synthetic, each with some image data.
std::vector<std::string> syntheticRaws() {
  const pb::Facts facts{"FUJIFILM", "X-T3", "Digital Camera X-T3 Ver3.00", "", "2024:05:06 07:08:09", "25"};
  const std::string data(32768, '\x5A');
  return {pb::tiff(facts, pb::Order::little) + data, pb::tiff(facts, pb::Order::big) + data,
          pb::raf(pb::cameraJpeg(facts) + data), pb::isoMedia(facts),
          pb::jpeg({pb::exifSegment(facts), pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", "DSCF7522.RAF"}})),
                    pb::segment(0xE2, data.substr(0, 30000))})};
}

// The originals: synthetic raws and the sample files. With `datedOnly`, just
// those whose own headers hold a capture time, so the image-properties
// reader never runs for them.
std::vector<std::string> originals(bool datedOnly) {
  std::vector<std::string> out = syntheticRaws();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(fs::path(TOLVANE_SAMPLES), ignored)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".md" || ext == ".tsv") continue;
    std::string bytes = readAll(entry.path());
    tolvane::ByteReader reader(bytes);
    const auto shot = tolvane::PhotoHeader::read(reader);
    if (!datedOnly || (shot && !shot->captured.empty())) out.push_back(std::move(bytes));
  }
  return out;
}

const fs::path folder = fs::temp_directory_path() / "tolvane-header-bench";

// 20,000 copies of the originals, read once so the page cache holds them.
std::vector<std::string> copies(bool datedOnly) {
  const std::vector<std::string> sources = originals(datedOnly);
  const fs::path into = folder / (datedOnly ? "dated" : "all");
  fs::create_directories(into);
  std::vector<std::string> out;
  for (int i = 0; i < fileCount; ++i) {
    out.push_back((into / ("f" + std::to_string(i))).string());
    std::ofstream(out.back(), std::ios::binary) << sources[static_cast<std::size_t>(i) % sources.size()];
  }
  for (const std::string& path : out) readAll(path);
  return out;
}

const std::vector<std::string>& files(bool datedOnly) {
  static const std::vector<std::string> all = copies(false), dated = copies(true);
  return datedOnly ? dated : all;
}

double ourRate[2], exiv2Rate[2];  // by state.range(0): all files, dated only

// Runs `read` on every file per iteration; `read` says whether it found a
// capture time.
template <typename Read>
void measure(benchmark::State& state, Read read, double* rates) {
  const auto& paths = files(state.range(0) == 1);
  std::int64_t dated = 0, before = bytesRead();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const std::string& path : paths) dated += read(path);
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  const double passes = static_cast<double>(state.iterations());
  state.counters["files/s"] = benchmark::Counter(passes * fileCount, benchmark::Counter::kIsRate);
  state.counters["bytes/file"] = static_cast<double>(bytesRead() - before) / (passes * fileCount);
  state.counters["dated"] = static_cast<double>(dated) / passes;
  rates[state.range(0)] = passes * fileCount / seconds.count();
}

void Ours(benchmark::State& state) {
  measure(
      state,
      [](const std::string& path) {
        const auto shot = tolvane::PhotoHeader::read(path);
        return shot && !shot->captured.empty();
      },
      ourRate);
}

// Exiv2 as the image-properties reader uses it, on the same descriptor checks.
void Exiv2(benchmark::State& state) {
  measure(
      state,
      [](const std::string& path) {
        const auto reader = tolvane::ByteReader::open(path);
        const auto properties = reader ? tolvane::FallbackReader::exiv2(*reader).value : std::nullopt;
        return properties && properties->dateTimeOriginal.has_value();
      },
      exiv2Rate);
}

BENCHMARK(Ours)->ArgName("datedOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(Exiv2)->ArgName("datedOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  std::printf("%d files of %zu originals, %zu of them dated by their own headers, in %s\n", fileCount,
              originals(false).size(), originals(true).size(), folder.c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int datedOnly : {0, 1}) {
    if (exiv2Rate[datedOnly] > 0)
      std::printf("ours / Exiv2, %s: %.1fx (%.0f vs %.0f files/s)\n", datedOnly ? "dated files only" : "all files",
                  ourRate[datedOnly] / exiv2Rate[datedOnly], ourRate[datedOnly], exiv2Rate[datedOnly]);
  }
  fs::remove_all(folder, ignored);
  return 0;
}
