#include <libheif/heif.h>

#include <memory>

#include "pictures/Decoders.h"

namespace tolvane::Decoders {

namespace {

template <class T, void (*release)(T*)>
struct Releaser {
  void operator()(T* p) const { release(p); }
};
using Context = std::unique_ptr<heif_context, Releaser<heif_context, heif_context_free>>;
using Handle = std::unique_ptr<heif_image_handle, Releaser<const heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Releaser<const heif_image, heif_image_release>>;

// libheif wants one initialisation before any thread uses it; it lasts as
// long as the process.
void initialiseOnce() {
  static const heif_error initialised = heif_init(nullptr);
  (void)initialised;
}

}  // namespace

QImage heic(const std::string& path, int size) {
  initialiseOnce();
  Context context(heif_context_alloc());
  if (!context || heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok) return {};
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) return {};
  Handle handle(primary);
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
  // Decoding applies the file's rotation, mirroring and cropping.
  heif_image* decoded = nullptr;
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
          .code != heif_error_Ok)
    return {};
  Image image(decoded);
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!pixels || width <= 0 || height <= 0) return {};
  const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // `view` borrows libheif's pixels, which go with `image`: keep a copy.
  const QImage small = fitted(view, size);
  return small.constBits() == view.constBits() ? view.copy() : small;
}

}  // namespace tolvane::Decoders
