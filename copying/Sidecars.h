#pragma once

#include <string>
#include <vector>

// The files that photo editors keep beside a raw for its edits and ratings:
// NAME.xmp (Lightroom, Capture One, digiKam), NAME.EXT.xmp (darktable),
// NAME.EXT.pp3 (RawTherapee), NAME.EXT.dop (DxO) and NAME.on1 (ON1), for a
// raw named NAME.EXT. They are never photographs and never indexed; a
// copy-out copies them with their raw.
namespace tolvane::Sidecars {

// The sidecars that lie beside the raw at `raw` (an absolute path), as full
// paths, one for each file: a suffix in upper case (NAME.XMP) is taken as
// well, and a file met under two spellings (on a file system that ignores
// case) once. Only regular files. Blocking; safe from any thread; what
// cannot be looked at is passed over.
std::vector<std::string> beside(const std::string& raw);

// The name the sidecar `sidecar` (a file name) takes beside the raw `raw`
// copied under the name `landed`: the raw's stem replaced by the landed
// one's, so DSCF7522.RAF.xmp beside DSCF7522.RAF landed as DSCF7522_b2.RAF
// is DSCF7522_b2.RAF.xmp, and DSCF7522.xmp is DSCF7522_b2.xmp.
std::string renamed(const std::string& sidecar, const std::string& raw, const std::string& landed);

}  // namespace tolvane::Sidecars
