// Finds the smallest embedded preview of arbitrary bytes held in memory and
// prints it, exactly as look by picture does with a file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "prints/Previews.h"
#include "prints/PrintMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvane::ByteReader reader(std::string(reinterpret_cast<const char*>(data), size));
  const auto preview = tolvane::Previews::smallest(reader);
  if (!preview) return 0;
  // A preview found lies inside the bytes.
  if (preview->offset < 0 || preview->length <= 0) __builtin_trap();
  if (const auto bytes = reader.bytes(preview->offset, preview->length))
    tolvane::PrintMaker::ofJpeg(*bytes, preview->orientation);
  return 0;
}
