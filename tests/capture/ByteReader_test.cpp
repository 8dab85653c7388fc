#include "capture/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "capture/PhotoHeader.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Bytes whose value tells their offset apart across pages.
std::string patterned(std::size_t size) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 65536) & 0xFF);
  return out;
}

struct Range {
  std::int64_t offset;
  std::int64_t count;
  bool given;
};

TEST(ByteReaderTest, GivesRangesAcrossPagesAndNothingPastTheEnd) {
  test::TempDir dir;
  const std::string contents = patterned(3 * 65536 + 100);
  test::writeFile(dir / "f", contents);
  const auto file = ByteReader::open(dir / "f");
  const auto ranges = ByteReader::open(dir / "f", ByteReader::Use::ranges);
  ASSERT_TRUE(file && ranges);
  ByteReader memory(contents);
  const std::int64_t size = static_cast<std::int64_t>(contents.size());
  for (const Range& r : std::vector<Range>{{0, 16, true},
                                           {65530, 12, true},         // across one page boundary
                                           {10, 3 * 65536, true},     // across three
                                           {size - 4, 4, true},       // up to the last byte
                                           {size - 4, 5, false},      // one byte short
                                           {100, size - 100, true},   // a long run up to the last byte
                                           {100, size - 99, false},   // a long run one byte short
                                           {size, 0, true},           // nothing, at the end
                                           {size + 70000, 1, false},  // a page past the end
                                           {-1, 4, false},
                                           {0, -1, false},
                                           {0, 4000001, false},
                                           {INT64_MAX - 2, 4, false}}) {
    for (ByteReader* reader : {file.get(), ranges.get(), &memory}) {
      const auto got = reader->bytes(r.offset, r.count);
      ASSERT_EQ(got.has_value(), r.given) << r.offset << " " << r.count;
      if (got) {
        EXPECT_EQ(*got, contents.substr(static_cast<std::size_t>(r.offset), static_cast<std::size_t>(r.count)));
      }
    }
  }
  EXPECT_EQ(file->bytes(0, 4000000), std::nullopt);  // the cap is allowed but this file is shorter
  EXPECT_EQ(memory.bytes(0, 0), std::string());
  for (ByteReader* reader : {file.get(), ranges.get(), &memory})
    EXPECT_FALSE(reader->failed()) << "an end of the file or a refused range is no failed read";
}

// A read the system fails (EIO, as from a drive pulled out mid-read) is told
// apart from the end of the file. The process's own memory, read as a file,
// fails the same way where nothing is mapped: a page with bytes, then one
// without.
TEST(ByteReaderTest, AReadTheSystemFailsIsToldApartFromTheEnd) {
  constexpr std::size_t page = ByteReader::pageSize;
  void* const mapped = mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* const at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(mapped) + page - 1) / page * page);
  const std::string contents = patterned(page);
  contents.copy(at, page);
  ASSERT_EQ(munmap(at + page, page), 0);
  const auto offset = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(at));

  const auto within = ByteReader::open("/proc/self/mem");
  ASSERT_TRUE(within) << "this process's memory cannot be read as a file";
  EXPECT_EQ(within->bytes(offset + 10, 100), contents.substr(10, 100));
  EXPECT_FALSE(within->failed());
  EXPECT_EQ(within->bytes(offset + page - 4, 8), std::nullopt);
  EXPECT_TRUE(within->failed());

  const auto run = ByteReader::open("/proc/self/mem");
  EXPECT_EQ(run->bytes(offset, 2 * page), std::nullopt);  // one long read, part of it failing
  EXPECT_TRUE(run->failed());
  munmap(mapped, 4 * page);
}

TEST(ByteReaderTest, CacheIsEmptiedWhenItHoldsMoreThanSixtyFourPages) {
  test::TempDir dir;
  const std::string path = dir / "f";
  test::writeFile(path, std::string(70 * 65536, 'a'));
  const auto reader = ByteReader::open(path);
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->bytes(0, 1), "a");
  // The file changes under the reader; page 0 stays as first read while cached.
  test::writeFile(path, std::string(70 * 65536, 'b'));
  for (int page = 1; page <= 64; ++page) ASSERT_EQ(reader->bytes(page * 65536, 1), "b");
  EXPECT_EQ(reader->bytes(0, 1), "a") << "65 pages are kept";
  ASSERT_EQ(reader->bytes(65 * 65536, 1), "b");  // the 66th page empties the cache
  EXPECT_EQ(reader->bytes(0, 1), "b");
}

// Readers one after another on a thread take over the pages of those
// closed before: each still gives its own file's bytes and nothing past its
// end, whatever the file before held, from a file, a client or memory.
TEST(ByteReaderTest, AReaderAfterAnotherGivesOnlyItsOwnBytes) {
  test::TempDir dir;
  const std::string before = patterned(3 * 65536);
  test::writeFile(dir / "before", before);
  test::writeFile(dir / "short", "0123456789");
  test::writeFile(dir / "after", std::string(65536 + 20, 'z'));
  for (int round = 0; round < 2; ++round) {
    {
      const auto full = ByteReader::open(dir / "before", ByteReader::Use::ranges);
      ASSERT_TRUE(full);
      for (int page = 0; page < 3; ++page) ASSERT_EQ(full->bytes(page * 65536, 8), before.substr(page * 65536, 8));
    }
    const auto small = ByteReader::open(dir / "short", ByteReader::Use::ranges);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->bytes(0, 10), "0123456789");
    EXPECT_EQ(small->bytes(5, 6), std::nullopt);
    EXPECT_EQ(small->bytes(10, 1), std::nullopt);
    EXPECT_EQ(small->window(), std::nullopt);
    ByteReader client(ByteReader::Source{[](char* into, std::int64_t count, std::int64_t offset) -> std::int64_t {
                                           if (offset >= 3) return 0;
                                           const std::int64_t n = std::min<std::int64_t>(count, 3 - offset);
                                           std::fill(into, into + n, 'c');
                                           return n;
                                         },
                                         [] { return std::int64_t{3}; }},
                      "client");
    EXPECT_EQ(client.bytes(0, 3), "ccc");
    EXPECT_EQ(client.bytes(2, 2), std::nullopt);
    const auto after = ByteReader::open(dir / "after");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->bytes(65530, 26), std::string(26, 'z'));
    EXPECT_EQ(after->bytes(65530, 27), std::nullopt);
  }
}

TEST(ByteReaderTest, OnlyRegularFilesGetAReaderAndNoneBlocks) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  test::writeFile(dir / "folder/x", "");

  // A plain open of the FIFO would wait for a writer forever; /dev/zero
  // would give zeros without end.
  for (const std::string& path : {dir / "fifo", socketPath, std::string("/dev/zero"), std::string("/dev/null"),
                                  dir / "folder", dir / "missing"}) {
    EXPECT_FALSE(ByteReader::open(path)) << path;
    EXPECT_EQ(PhotoHeader::read(path), std::nullopt) << path;
  }
  close(listener);
}

}  // namespace
}  // namespace tolvane
