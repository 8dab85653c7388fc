#include <libraw/libraw.h>
#include <unistd.h>

#include <QBuffer>
#include <QTransform>
#include <memory>
#include <optional>

#include "capture/ByteReader.h"
#include "pictures/Decoders.h"
#include "prints/Previews.h"

namespace tolvane::Decoders {

namespace {

using Made = std::unique_ptr<libraw_processed_image_t, decltype(&LibRaw::dcraw_clear_mem)>;

// The raw file as LibRaw reads it, remembering whether a read ran past its
// end. LibRaw does not check: a preview or sensor data cut short by a
// damaged file would be filled out with whatever its buffer held.
class Stream : public LibRaw_file_datastream {
 public:
  using LibRaw_file_datastream::LibRaw_file_datastream;
  int read(void* into, size_t size, size_t count) override {
    const int got = LibRaw_file_datastream::read(into, size, count);
    if (got < 0 || static_cast<size_t>(got) < count) cutShort = true;
    return got;
  }

  bool cutShort = false;
};

// An 8-bit RGB copy of a bitmap that LibRaw made: grey or RGB, 8 or 16 bits
// a sample (the high byte is kept).
QImage bitmap(const libraw_processed_image_t& made) {
  const int colors = made.colors, step = made.bits / 8;
  if ((colors != 1 && colors != 3) || (step != 1 && step != 2)) return {};
  const std::size_t needed = std::size_t(made.width) * made.height * colors * step;
  if (made.width == 0 || made.height == 0 || made.data_size < needed) return {};
  QImage image(made.width, made.height, QImage::Format_RGB888);
  if (image.isNull()) return {};
  const unsigned char* from = made.data;
  // LibRaw writes 16-bit samples in the machine's order.
  const int high = step == 2 && QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0;
  for (int y = 0; y < made.height; ++y) {
    uchar* to = image.scanLine(y);
    for (int x = 0; x < made.width; ++x, from += colors * step)
      for (int c = 0; c < 3; ++c) *to++ = from[(colors == 1 ? 0 : c) * step + high];
  }
  return image;
}

// The picture turned upright by the raw's orientation code (0 upright,
// 3 upside down, 5 turned left, 6 turned right; cameras write no others).
QImage upright(const QImage& image, int flip) {
  switch (flip) {
    case 3:
      return image.transformed(QTransform().rotate(180));
    case 5:
      return image.transformed(QTransform().rotate(270));
    case 6:
      return image.transformed(QTransform().rotate(90));
    default:
      return image;
  }
}

// The embedded preview LibRaw chose (the largest it found), scaled while
// decoding when it is a JPEG. The raw's own orientation decides how it is
// turned: the preview's copy of it is not always kept up to date.
QImage preview(LibRaw& raw, int size) {
  int error = 0;
  Made made(raw.dcraw_make_mem_thumb(&error), &LibRaw::dcraw_clear_mem);
  if (!made) return {};
  QImage image;
  if (made->type == LIBRAW_IMAGE_JPEG) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(made->data), int(made->data_size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    image = qt(buffer, size, false);
  } else if (made->type == LIBRAW_IMAGE_BITMAP) {
    image = fitted(bitmap(*made), size);
  }
  return upright(image, raw.imgdata.sizes.flip);
}

// For a raw without a preview: the sensor data at half size (each 2x2
// block of the colour filter becomes one pixel, so there is no
// demosaicing), already turned upright by LibRaw.
QImage halfSize(LibRaw& raw, Stream& file, int size) {
  raw.imgdata.params.half_size = 1;
  raw.imgdata.params.use_camera_wb = 1;
  file.cutShort = false;
  if (raw.unpack() != LIBRAW_SUCCESS || file.cutShort || raw.dcraw_process() != LIBRAW_SUCCESS) return {};
  int error = 0;
  Made made(raw.dcraw_make_mem_image(&error), &LibRaw::dcraw_clear_mem);
  if (!made || made->type != LIBRAW_IMAGE_BITMAP) return {};
  return fitted(bitmap(*made), size);
}

// The picture turned upright by a TIFF orientation code (1 upright, 3 upside
// down, 6 and 8 turned, 2, 4, 5 and 7 mirrored as well).
QImage turned(const QImage& image, int orientation) {
  const bool mirrored = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
  const QImage flipped = mirrored ? image.mirrored(true, false) : image;
  switch (orientation) {
    case 3:
    case 4:
      return flipped.transformed(QTransform().rotate(180));
    case 5:
    case 8:
      return flipped.transformed(QTransform().rotate(270));
    case 6:
    case 7:
      return flipped.transformed(QTransform().rotate(90));
    default:
      return flipped;
  }
}

// The bytes of a preview found in the file, or nothing when they cannot be
// read whole.
std::optional<QByteArray> bytesOf(ByteReader& reader, const Previews::Preview& found) {
  QByteArray bytes(static_cast<qsizetype>(found.length), Qt::Uninitialized);
  for (std::int64_t done = 0; done < found.length;) {
    const ssize_t got = ::pread(reader.descriptor(), bytes.data() + done, found.length - done, found.offset + done);
    if (got <= 0) return std::nullopt;
    done += got;
  }
  return bytes;
}

// The largest JPEG preview found in the file without LibRaw, for a raw that
// LibRaw refuses or cannot read to its end; else its uncompressed RGB
// thumbnail, which is all a raw whose JPEG previews are cut short or
// damaged still shows (NEFs and DNGs keep one in their first IFD). Turned
// as the raw says.
QImage embedded(const std::string& path, int size) {
  const auto reader = ByteReader::open(path);
  if (!reader) return {};
  QImage image;
  if (const std::optional<Previews::Preview> jpeg = Previews::largest(*reader)) {
    if (std::optional<QByteArray> bytes = bytesOf(*reader, *jpeg)) {
      QBuffer buffer(&*bytes);
      buffer.open(QIODevice::ReadOnly);
      image = qt(buffer, size, false);
      if (!image.isNull()) return turned(image, jpeg->orientation);
    }
  }
  const std::optional<Previews::Preview> small = Previews::smallest(*reader);
  if (!small || !small->rgb) return {};
  const std::optional<QByteArray> pixels = bytesOf(*reader, *small);
  if (!pixels) return {};
  const QImage view(reinterpret_cast<const uchar*>(pixels->constData()), small->width, small->height, 3 * small->width,
                    QImage::Format_RGB888);
  // `view` borrows `pixels`: what is kept is a copy.
  const QImage fit = fitted(view, size);
  return turned(fit.constBits() == view.constBits() ? view.copy() : fit, small->orientation);
}

// What LibRaw makes of the raw: its preview, or its sensor data at half
// size when it has none; a null image when it cannot read the file.
QImage decoded(const std::string& path, int size) {
  // Made first so that it outlives LibRaw's object, which reads it to the end.
  Stream file(path.c_str());
  // LibRaw's object is large; one a call keeps this safe on any thread.
  auto raw = std::make_unique<LibRaw>();
  if (!file.valid() || raw->open_datastream(&file) != LIBRAW_SUCCESS) return {};
  file.cutShort = false;
  const int thumb = raw->unpack_thumb();
  if (thumb == LIBRAW_SUCCESS) return file.cutShort ? QImage() : preview(*raw, size);
  // A preview that is there but unreadable means a damaged file: decoding
  // the rest of it would be slow and no better.
  if (thumb != LIBRAW_NO_THUMBNAIL && thumb != LIBRAW_UNSUPPORTED_THUMBNAIL) return {};
  return halfSize(*raw, file, size);
}

}  // namespace

QImage raw(const std::string& path, int size) {
  const QImage made = decoded(path, size);
  return made.isNull() ? embedded(path, size) : made;
}

}  // namespace tolvane::Decoders
