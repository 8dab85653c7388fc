#pragma once

namespace tolvane {

// Why the finder took a file for a JPEG's original: the evidence that
// decided its sureness. A reason is a fact, never words; each front end says
// it in words of its own (ui/Words, cli/Words), and the command line gives
// its stable code (`code`) beside them. To add a reason: add it here at the
// end with its code in Reason.cpp, give it its English sentence in
// cli/Words.cpp and its translatable one in ui/Words.cpp (the catalogue's
// test then asks for its German), and set it where the finder weighs
// (match/Weighing.cpp).
enum class Reason {
  sameTime,       // the frame number and the capture time to the second
  sameFraction,   // renamed, but taken at the same fraction of a second
  sameSecond,     // renamed, taken in the same second, a fraction unknown
  clockMoved,     // the frame number, capture times whole hours apart (`Match::hours`)
  sameDay,        // the frame number and the day; the JPEG's capture time is unknown
  sameDayNoTime,  // the frame number and the day; the raw's capture time could not be read
  noTime,         // only the frame number; the raw's capture time could not be read
  noJpegTime,     // only the frame number; the JPEG has no capture time
  rawName,        // the name of the raw the export keeps in its metadata, not its own file name
  otherMaker,     // only the frame number, and another camera maker writes this kind of raw
  looksAlike,     // nothing but how its picture looks
  sameShoot,      // a name of a list: in the folders of the list's shoot
  listedName,     // a name of a list: only the frame number, outside the list's shoot
};

// The reason's stable code, its name as written above: "sameTime",
// "clockMoved"... Scripts rely on these; never change one.
const char* code(Reason reason);

}  // namespace tolvane
