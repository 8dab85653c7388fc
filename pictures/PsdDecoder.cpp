#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "pictures/Decoders.h"

// A Photoshop document (PSD, or PSB for large ones) is a header, a colour
// table, image resources, layers, and last the merged composite as planes
// of channels, raw or PackBits-compressed by row. The layers are never
// needed: the composite is what Photoshop itself shows as the flattened
// picture, and resource 1036 holds a small JPEG thumbnail of it.

namespace tolvane::Decoders {

namespace {

constexpr std::uint16_t thumbnailResource = 1036;
constexpr std::uint32_t thumbnailHeader = 28;             // format, sizes, then the JPEG
constexpr qint64 largestComposite = 256LL * 1024 * 1024;  // bytes of RGB, as Qt's readers allow

// Big-endian reading from a device; any short read leaves it failed.
class Reader {
 public:
  explicit Reader(QIODevice& device) : device(device) {}

  std::uint64_t number(int bytes) {
    std::uint64_t value = 0;
    const QByteArray got = read(bytes);
    for (char c : got) value = value << 8 | static_cast<unsigned char>(c);
    return value;
  }
  QByteArray read(qint64 count) {
    QByteArray got = device.read(count);
    if (got.size() != count) failed = true;
    return got;
  }
  void seek(qint64 at) {
    if (at < 0 || !device.seek(at)) failed = true;
  }
  // A count from the file may be anything: one that would take the
  // position past the largest offset fails the reader instead.
  void skip(std::uint64_t count) {
    const qint64 at = device.pos();
    if (at < 0 || count > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max() - at)) failed = true;
    else seek(at + static_cast<qint64>(count));
  }
  qint64 pos() const { return device.pos(); }

  bool failed = false;

 private:
  QIODevice& device;
};

struct Header {
  bool large = false;  // PSB: longer lengths in places
  int channels = 0, height = 0, width = 0, depth = 0, mode = 0;
};

// Unpacks one PackBits row into `out`; false when the data does not fit.
bool unpackBits(const QByteArray& packed, std::vector<unsigned char>& out) {
  std::size_t at = 0, filled = 0;
  const auto n = static_cast<std::size_t>(packed.size());
  while (at < n && filled < out.size()) {
    const int control = static_cast<signed char>(packed[at++]);
    if (control >= 0) {
      const auto count = static_cast<std::size_t>(control) + 1;
      if (at + count > n || filled + count > out.size()) return false;
      std::copy_n(packed.constData() + at, count, out.begin() + static_cast<std::ptrdiff_t>(filled));
      at += count;
      filled += count;
    } else if (control != -128) {
      const auto count = static_cast<std::size_t>(1 - control);
      if (at >= n || filled + count > out.size()) return false;
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(filled), count, static_cast<unsigned char>(packed[at++]));
      filled += count;
    }
  }
  return filled == out.size();
}

// The merged composite of an 8- or 16-bit greyscale or RGB document, whose
// image data starts at the reader's position; null for other forms.
QImage composite(Reader& in, const Header& h) {
  const bool rgb = h.mode == 3 && h.channels >= 3, grey = h.mode == 1 && h.channels >= 1;
  const int step = h.depth / 8;
  if ((!rgb && !grey) || (h.depth != 8 && h.depth != 16)) return {};
  if (qint64{h.width} * h.height * 3 > largestComposite) return {};
  const int compression = static_cast<int>(in.number(2));
  if (compression != 0 && compression != 1) return {};
  const int planes = rgb ? 3 : 1;
  const auto rowBytes = static_cast<std::size_t>(h.width) * step;

  // The packed size of every row of every channel comes first; only those
  // of the colour planes are needed.
  std::vector<std::uint64_t> packedSizes;
  if (compression == 1) {
    const int entry = h.large ? 4 : 2;
    for (int i = 0; i < planes * h.height && !in.failed; ++i) packedSizes.push_back(in.number(entry));
    in.skip(std::uint64_t(h.channels - planes) * h.height * entry);
  }
  QImage image(h.width, h.height, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
  if (in.failed || image.isNull()) return {};
  std::vector<unsigned char> row(rowBytes);
  for (int plane = 0; plane < planes; ++plane) {
    for (int y = 0; y < h.height; ++y) {
      if (compression == 0) {
        const QByteArray got = in.read(static_cast<qint64>(rowBytes));
        if (in.failed) return {};
        std::copy(got.begin(), got.end(), row.begin());
      } else if (!unpackBits(in.read(static_cast<qint64>(packedSizes[std::size_t(plane) * h.height + y])), row) ||
                 in.failed) {
        return {};
      }
      uchar* to = image.scanLine(y) + plane;
      // A 16-bit sample is big-endian: its first byte is the high one.
      for (int x = 0; x < h.width; ++x, to += planes) *to = row[std::size_t(x) * step];
    }
  }
  return image;
}

// The JPEG of the thumbnail resource, if the resources hold one.
std::optional<QByteArray> thumbnail(Reader& in, std::uint64_t length) {
  const qint64 end = in.pos() + static_cast<qint64>(length);
  std::optional<QByteArray> found;
  while (!in.failed && in.pos() + 12 <= end) {
    if (in.read(4) != "8BIM") break;
    const auto id = static_cast<std::uint16_t>(in.number(2));
    const auto nameLength = in.number(1);
    in.skip(nameLength + (nameLength % 2 == 0 ? 1 : 0));  // the name and its length byte pad to even
    const std::uint64_t size = in.number(4);
    const qint64 next = in.pos() + static_cast<qint64>(size + size % 2);
    if (id == thumbnailResource && size > thumbnailHeader) {
      in.skip(thumbnailHeader);
      found = in.read(static_cast<qint64>(size - thumbnailHeader));
    }
    in.seek(next);
  }
  in.seek(end);
  return in.failed ? std::nullopt : found;
}

}  // namespace

QImage psd(QIODevice& device, int size) {
  Reader in(device);
  if (in.read(4) != "8BPS") return {};
  Header h;
  const auto version = in.number(2);
  h.large = version == 2;
  in.skip(6);
  h.channels = static_cast<int>(in.number(2));
  h.height = static_cast<int>(in.number(4));
  h.width = static_cast<int>(in.number(4));
  h.depth = static_cast<int>(in.number(2));
  h.mode = static_cast<int>(in.number(2));
  if (in.failed || (version != 1 && version != 2) || h.channels < 1 || h.channels > 56 || h.width < 1 || h.height < 1 ||
      h.width > 300000 || h.height > 300000)
    return {};

  in.skip(in.number(4));  // the colour table
  const std::optional<QByteArray> jpeg = thumbnail(in, in.number(4));
  in.skip(in.number(h.large ? 8 : 4));  // layers and masks
  if (in.failed) return {};

  QImage small;
  if (jpeg) {
    QByteArray bytes = *jpeg;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    small = qt(buffer, size, false);
  }
  const bool bigEnough =
      !small.isNull() && std::max(small.width(), small.height()) >= std::min(size, std::max(h.width, h.height));
  if (bigEnough) return small;
  const QImage merged = fitted(composite(in, h), size);
  return merged.isNull() ? small : merged;
}

}  // namespace tolvane::Decoders
