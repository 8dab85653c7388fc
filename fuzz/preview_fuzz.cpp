// Finds the smallest embedded preview of arbitrary bytes held in memory and
// prints it, exactly as look by picture does with a file's bytes; and finds
// the largest, as the raw pane does for a raw LibRaw gives no picture of.
#include <cstddef>
#include <cstdint>
#include <string>

#include "prints/Previews.h"
#include "prints/PrintMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvane::ByteReader reader(std::string(reinterpret_cast<const char*>(data), size));
  // The largest lies whole inside the bytes.
  if (const auto largest = tolvane::Previews::largest(reader)) {
    if (largest->offset < 0 || largest->length <= 0 ||
        largest->offset + largest->length > static_cast<std::int64_t>(size))
      __builtin_trap();
  }
  const auto preview = tolvane::Previews::smallest(reader);
  if (!preview) return 0;
  // A preview found lies inside the bytes.
  if (preview->offset < 0 || preview->length <= 0) __builtin_trap();
  if (const auto bytes = reader.bytes(preview->offset, preview->length))
    tolvane::PrintMaker::ofJpeg(*bytes, preview->orientation);
  return 0;
}
