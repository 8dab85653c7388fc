/*
 * Builds the sample photographs together with the facts that reading them back should give. Bytes
 * and expected Shot come from the same Facts value, so changing a sample changes both. The list is
 * made on the first call of ownSamples() and shared by reference afterwards.
 */
#include "selfcheck/OwnSamples.h"

#include "samples/PhotoBytes.h"

namespace tolvane::SelfCheck {

namespace pb = PhotoBytes;

namespace {

// What a camera writes: maker, model, firmware, capture time and fraction.
pb::Facts camera(const char* make, const char* model, const char* software, const char* captured, const char* subsec) {
  // The main IFD's date stays empty and is not written, so the EXIF IFD is the only source of the
  // capture time.
  return {make, model, software, "", captured, subsec};
}

Shot shotOf(const pb::Facts& facts, const std::string& rawName = "") {
  return {facts.dateTimeOriginal, facts.subsec, facts.make, facts.model, facts.software, rawName};
}

std::vector<OwnSample> make() {
  const pb::Facts fuji = camera("FUJIFILM", "X-T3", "Digital Camera X-T3 Ver3.00", "2020:03:12 14:05:09", "41");
  const pb::Facts pairShot = camera("FUJIFILM", "X-T3", "Digital Camera X-T3 Ver3.00", "2020:03:12 14:07:33", "25");
  // Only the software differs from the raw's facts; maker, model, time and fraction stay equal, as
  // the pair needs.
  pb::Facts edited = pairShot;
  edited.software = "Adobe Photoshop Lightroom Classic 12.0 (Macintosh)";
  const pb::Facts nikon = camera("NIKON CORPORATION", "NIKON D850", "Ver.1.10", "2019:07:01 09:30:00", "50");
  const pb::Facts canon = camera("Canon", "Canon EOS R5", "", "2021:06:05 18:00:01", "07");

  const std::string exported =
      pb::jpeg({pb::exifSegment(edited), pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", pairedRawName}}))});
  return {
      {"DSCF0001.JPG", pb::cameraJpeg(fuji), shotOf(fuji)},
      {exportedName, exported, shotOf(edited, pairedRawName)},
      {"DSC_0042.NEF", pb::tiff(nikon), shotOf(nikon)},
      {pairedRawName, pb::raf(pb::cameraJpeg(pairShot)), shotOf(pairShot)},
      {"IMG_0007.CR3", pb::isoMedia(canon), shotOf(canon)},
  };
}

}  // namespace

const std::vector<OwnSample>& ownSamples() {
  // A local static is initialised once, even when several threads make the first call together.
  static const std::vector<OwnSample> samples = make();
  return samples;
}

}  // namespace tolvane::SelfCheck
