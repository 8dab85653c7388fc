/*
 * Turns the records the commands print into one-line JSON objects or, for answers, into indented
 * text. The JSON is built from the inside out: an answer holds its shot and its matches, and each
 * match holds its copies, every level made by its own function and put into the one above as
 * finished JSON. The functions share no state and print nothing; the caller gets a string and
 * writes it out.
 */
#include "cli/Records.h"

#include "cli/Words.h"
#include "cmdline/Json.h"

namespace tolvane::cli {

namespace {

// The return after the switch is reached only by a value outside the listed cases, which then
// reads as "raw".
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::raw:
      return "raw";
    case Kind::heic:
      return "heic";
    case Kind::jpeg:
      return "jpeg";
  }
  return "raw";
}

const char* surenessName(Sureness sureness) {
  switch (sureness) {
    case Sureness::sure:
      return "sure";
    case Sureness::likely:
      return "likely";
    case Sureness::name:
      return "name";
  }
  return "name";
}

std::string copyJson(const Copy& copy) {
  Json::Object o;
  o.add("drive", Words::drive(copy))
      .add("driveID", copy.driveID)
      .add("relative", copy.relative)
      .add("path", copy.path)
      .add("network", copy.network)
      .add("startup", copy.startup);
  return o.str();
}

}  // namespace

std::string shotJson(const Shot& shot) {
  Json::Object o;
  o.add("captured", shot.captured)
      .add("subsec", shot.subsec)
      .add("make", shot.make)
      .add("model", shot.model)
      .add("software", shot.software)
      .add("rawName", shot.rawName);
  return o.str();
}

std::string driveJson(const Drive& drive) {
  Json::Object o;
  o.add("id", drive.id)
      .add("name", drive.name)
      .add("mount", drive.mount)
      .add("network", drive.network)
      .add("startup", drive.startup)
      .add("connected", drive.connected)
      .add("skip", drive.skip);
  // The key is written either way, so a drive without a scan time still has "scanned", as null.
  if (drive.scanned) o.add("scanned", *drive.scanned);
  else o.null("scanned");
  o.add("unread", drive.unread).add("raws", drive.raws).add("remote", drive.remote);
  return o.str();
}

// The copies are JSON already, so they go in through raw; add would take them as plain strings.
std::string matchJson(const Match& match) {
  std::vector<std::string> copies;
  for (const Copy& copy : match.copies) copies.push_back(copyJson(copy));
  Json::Object o;
  o.add("name", match.name)
      .add("size", match.size)
      .add("kind", kindName(match.kind))
      .add("captured", match.captured)
      .add("sureness", surenessName(match.sureness))
      .add("why", Words::why(match))
      .add("sameName", match.sameName)
      .raw("copies", Json::array(copies))
      .add("reason", code(match.reason))
      .add("hours", match.hours)
      .add("smallDng", match.smallDng);
  return o.str();
}

// Matches are written even while the state is "looking", unlike in answerText, which stops there.
std::string answerJson(const std::string& path, bool done, const Answer& answer, const char* field) {
  std::vector<std::string> matches;
  for (const Match& match : answer.matches) matches.push_back(matchJson(match));
  Json::Object o;
  o.add(field, path)
      .add("state", done ? "done" : "looking")
      .raw("shot", shotJson(answer.shot))
      .add("others", answer.others)
      .raw("matches", Json::array(matches));
  if (answer.cameraJpeg) o.raw("cameraJpeg", matchJson(*answer.cameraJpeg));
  else o.null("cameraJpeg");
  return o.str();
}

std::string answerText(const std::string& path, bool done, const Answer& answer) {
  using Json::printable;
  std::string text = printable(path) + "\n";
  // Leaves before the matches are looked at, so an unfinished search is not reported as "no raw
  // found".
  if (!done) return text + "  still looking\n";
  if (!answer.shot.captured.empty()) text += "  taken " + printable(answer.shot.captured) + "\n";
  if (answer.matches.empty()) text += "  no raw found\n";
  for (const Match& match : answer.matches) {
    text += std::string("  ") + surenessName(match.sureness) + ": " + printable(match.name) + " (" +
            printable(Words::why(match)) + ")\n";
    // A copy without a path shows its relative one: "a/b.dng" becomes "a/b.dng (not connected)".
    // The suffix belongs to that branch alone, since + binds tighter than the conditional.
    for (const Copy& copy : match.copies)
      text += "    " + printable(Words::drive(copy)) + ": " +
              printable(copy.path ? *copy.path : copy.relative + " (not connected)") + "\n";
  }
  if (answer.cameraJpeg) text += "  camera JPEG: " + printable(answer.cameraJpeg->name) + "\n";
  if (answer.others > 0) text += "  " + std::to_string(answer.others) + " other files looked at\n";
  return text;
}

}  // namespace tolvane::cli
