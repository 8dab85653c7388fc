/*
 * Forwards picture requests to a table of functions from a module loaded at run time. Each call
 * first asks module() for the table; without one, the answer carries the reason instead. The
 * caller's ByteReader is lent as plain pointers, and its bytes are pulled back through readInto
 * while the call runs.
 */
#include "capture/FallbackReader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "base/ModuleFolders.h"

namespace tolvane::FallbackReader {

namespace {

// The module's calls, loaded once for the process, or why they could not be.
struct Module {
  const ImageLibraries::Calls* calls = nullptr;
  std::string why;
};

const Module& module() {
  // A static's initializer runs once even when threads arrive together. Failure is kept too, so
  // later calls never search again.
  static const Module loaded = [] {
    Module found;
    for (const std::string& folder : moduleFolders()) {
      void* handle = dlopen((folder + ImageLibraries::file).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        // The first dlopen error outlasts later ones, but a module lacking the entry symbol
        // replaces it.
        if (found.why.empty()) found.why = dlerror();
        continue;
      }
      using Entry = const ImageLibraries::Calls* (*)();
      if (const auto entry = reinterpret_cast<Entry>(dlsym(handle, ImageLibraries::entry))) {
        // The handle stays open, since the table's functions live in the module.
        found.calls = entry();
        found.why.clear();
        return found;
      }
      found.why = folder + ImageLibraries::file + " is of another version (no " + ImageLibraries::entry + ")";
      dlclose(handle);
    }
    found.why = "the picture libraries could not be loaded: " + found.why;
    return found;
  }();
  return loaded;
}

bool readInto(void* reader, std::int64_t offset, std::size_t size, char* out) {
  auto& from = *static_cast<ByteReader*>(reader);
  while (size > 0) {
    // ByteReader refuses more than maxCount at once: 9,000,000 bytes go as 4,000,000 twice, then
    // 1,000,000.
    const std::size_t chunk = std::min<std::size_t>(size, ByteReader::maxCount);
    const auto bytes = from.bytes(offset, static_cast<std::int64_t>(chunk));
    if (!bytes) return false;
    std::memcpy(out, bytes->data(), chunk);
    out += chunk;
    size -= chunk;
    offset += static_cast<std::int64_t>(chunk);
  }
  return true;
}

ImageLibraries::Input input(ByteReader& reader) {
  // The contents pointer is never null: for a file it points to an empty string.
  return {&reader, readInto, reader.descriptor(), &reader.contents()};
}

template <typename T, typename Call>
Answer<T> ask(ByteReader& reader, Call call) {
  const Module& m = module();
  if (!m.calls) return {std::nullopt, m.why};
  return {(m.calls->*call)(input(reader)), {}};
}

}  // namespace

Answer<std::string> heifExif(ByteReader& reader) {
  return ask<std::string>(reader, &ImageLibraries::Calls::heifExif);
}

Answer<Properties> exiv2(ByteReader& reader) { return ask<Properties>(reader, &ImageLibraries::Calls::exiv2); }

Answer<Lightness> heifLightness(ByteReader& reader) {
  return ask<Lightness>(reader, &ImageLibraries::Calls::heifLightness);
}

Answer<bool> heifPicture(ByteReader& reader, const std::function<void(const ImageLibraries::Pixels&)>& take) {
  using Take = std::function<void(const ImageLibraries::Pixels&)>;
  const Module& m = module();
  if (!m.calls) return {std::nullopt, m.why};
  // Without captures the lambda converts to a plain function pointer, so `take` travels as the
  // context, its const restored before the call.
  const ImageLibraries::Taker taker{const_cast<Take*>(&take), [](void* context, const ImageLibraries::Pixels& pixels) {
                                      (*static_cast<const Take*>(context))(pixels);
                                    }};
  return {m.calls->heifPicture(input(reader), taker), {}};
}

}  // namespace tolvane::FallbackReader
