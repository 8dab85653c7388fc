// Runs the header reader on arbitrary bytes held in memory, exactly as it
// reads a file: our own parsing, then the image-properties reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/PhotoHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvane::ByteReader reader(std::string(reinterpret_cast<const char*>(data), size));
  const auto shot = tolvane::PhotoHeader::read(reader);
  // Whatever the bytes, a capture time that leaves the reader is valid.
  if (shot && !shot->captured.empty() && !shot->valid()) __builtin_trap();
  return 0;
}
