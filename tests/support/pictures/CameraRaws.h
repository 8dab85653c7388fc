#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "samples/PhotoBytes.h"

namespace tolvane::test {

// The raw kinds of the cameras most photographers use, each laid out as its
// cameras write it: where the header, the previews and the small thumbnail
// lie. Only the sensor data is a placeholder of a few bytes.
enum class RawKind { nef, dng, cr2, arw, pef, raf, cr3, orf, rw2 };

struct RawKindFacts {
  RawKind kind;
  const char* extension;  // as cameras name the files
  // The smallest picture the kind carries, which prints are made from.
  int smallWidth, smallHeight;
  bool smallRgb;  // uncompressed 8-bit RGB, else a JPEG
};

// Every kind above, with what its cameras write:
// - NEF: a 160-pixel uncompressed RGB thumbnail in IFD0, the full-size
//   JPEG in the first sub-IFD;
// - DNG: a 256-pixel uncompressed RGB thumbnail in IFD0, a JPEG preview in a
//   sub-IFD;
// - CR2: a JPEG in IFD0 (a strip), a 160 x 120 JPEG thumbnail in IFD1 and a
//   16-bit RGB picture in IFD2 (linear colours, not for showing);
// - ARW: the JPEG preview in IFD0, a 160 x 120 JPEG thumbnail in IFD1;
// - PEF: a 160 x 120 JPEG thumbnail in IFD1, the full-size JPEG in IFD2;
// - RAF: the embedded JPEG, whose Exif block holds a 160 x 120 thumbnail;
// - CR3: the THMB box's 160 x 120 JPEG and the PRVW box's preview;
// - ORF: Olympus' maker note holding a 160 x 120 JPEG thumbnail (tag
//   0x0100) and, in its camera settings, the JPEG preview;
// - RW2: the JPEG Panasonic keeps in IFD0's tag 0x002E, whose Exif block
//   holds a 160 x 120 thumbnail.
// Thumbnails of 160 x 120 keep the picture's 3:2 inside black bands above
// and below, as cameras draw them.
const std::vector<RawKindFacts>& rawKinds();

// The bytes of a raw of `kind` whose previews show `scene`, the larger ones
// at `previewSide` pixels on the long side (cameras write 1,616 to the
// sensor's full size; what matters is that they are far larger than the
// thumbnail), with the capture facts `facts` where the kind's cameras put
// them.
std::string cameraRaw(RawKind kind, const QImage& scene, const PhotoBytes::Facts& facts, int previewSide = 1620);

// The 160 x 120 picture of `scene` that cameras keep as a JPEG thumbnail:
// the scene scaled into it, black bands filling the rest.
QImage boxedThumbnail(const QImage& scene);

}  // namespace tolvane::test
