// The checks of the index, the finder and the drives.
#include <cstring>

#include "base/Failure.h"
#include "drives/Drives.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "platform/core/HeadlessPlatform.h"
#include "selfcheck/Checks.h"
#include "selfcheck/OwnSamples.h"
#include "store/Database.h"
#include "store/IndexFile.h"

namespace tolvane::SelfCheck {

namespace {

// The index as the first versions wrote it: no reconnect addresses and no
// version number, with one drive read to the end and one folder listed.
void writeOldestIndex(const std::string& path) {
  // `db` ends with this function, before index() opens the same path as a PhotoIndex.
  Database db(path);
  db.run(
      "CREATE TABLE volumes (id TEXT PRIMARY KEY, name TEXT, mount TEXT, network INTEGER, startup INTEGER, "
      "skip INTEGER DEFAULT 0, scanned REAL, unread INTEGER DEFAULT 0)");
  db.run("CREATE TABLE dirs (id INTEGER PRIMARY KEY, vol TEXT, path TEXT, mtime REAL, UNIQUE(vol, path))");
  // The scan time here and the folder time below are deliberately not empty or zero: index()
  // checks that opening the file clears both.
  db.run("INSERT INTO volumes (id,name,mount,network,startup,scanned) VALUES (?,?,?,?,?,?)",
         {"old", "Old drive", "/media/old", 0, 0, 1.6e9});
  db.run("INSERT INTO dirs (vol,path,mtime) VALUES (?,?,?)", {"old", "2020", 1.6e9});
}

// A read's trouble for the verdict line: its code and its facts.
std::string troubleText(const Trouble& trouble) {
  // Only the parts that are present are added; an `error` of 0 means there is no system error to
  // describe.
  std::string text = trouble.code();
  if (!trouble.path.empty()) text += " " + trouble.path;
  if (trouble.error) text += ": " + std::string(std::strerror(trouble.error));
  if (!trouble.detail.empty()) text += ": " + trouble.detail;
  return text;
}

std::string outcomeText(const Scanner::Outcome& outcome) {
  switch (outcome.is()) {
    case Scanner::Outcome::Case::done:
      // read() gets here only when the count is not zero, since done(0) has already passed.
      return "with " + std::to_string(outcome.unread()) + " folders unread";
    case Scanner::Outcome::Case::failed:
      return "failed: " + troubleText(outcome.trouble());
    case Scanner::Outcome::Case::cancelled:
      return "cancelled";
    case Scanner::Outcome::Case::unplugged:
      return "as if the drive were unplugged";
  }
  return "";
}

}  // namespace

Drive folderDrive(const std::string& folder, const std::string& id) {
  // Fields not set here keep their defaults; index() sets `network` and `remote` on its copy for
  // the share.
  Drive drive;
  drive.id = id;
  drive.name = id;
  drive.mount = folder;
  drive.connected = true;
  return drive;
}

Verdict read(const Drive& drive, PhotoIndex& index) {
  // The drive is recorded before the scan, which stores its folders in the same index.
  index.saveDrive(drive);
  const Scanner::Outcome outcome = Scanner().scan(drive, index);
  // Ending done is not enough: a single unread folder makes the outcome differ from done(0) and
  // becomes the reason.
  if (outcome == Scanner::Outcome::done(0)) return std::nullopt;
  return "the read of " + drive.mount + " ended " + outcomeText(outcome);
}

Verdict index(const Setup& setup) {
  const std::string path = setup.temp + "/index.db";
  writeOldestIndex(path);
  {
    // The inner scope destroys this index before the file is opened again, so the later lookups
    // rely on what was saved and not on this object.
    PhotoIndex index(path);
    const std::vector<Drive> drives = index.drives();
    if (drives.size() != 1 || drives.front().scanned) return "the old drive is not marked for a full read";
    // at() raises when the old folder was lost on opening, and the runner reports that as the
    // failure.
    if (index.dirs("old").at("2020").mtime != 0) return "the old folder is not marked for a new listing";

    Drive nas = folderDrive("/media/nas", "nas");
    nas.network = true;
    nas.remote = "smb://nas.local/photos";
    index.saveDrive(nas);
    // The row's time and day agree with the capture text used below: 1584022053 is 2020-03-12
    // 14:07:33 UTC.
    index.save({{"2020/03", 1.6e9, {{"DSCF7522.RAF", "DSCF7522", Kind::raw, 51'000'000, 1584022053, 20200312}}, {}}},
               "nas");
  }
  PhotoIndex reopened(path);
  const std::vector<FileRow> found = reopened.byKey("DSCF7522", false);
  // The size is tested first, so front() is never called on an empty result. The relative path
  // must join the folder and the file name again.
  if (found.size() != 1 || found.front().vol != "nas" || found.front().relative() != "2020/03/DSCF7522.RAF")
    return "the saved raw is not found by its key";
  // The facts are attached by the row id just looked up. The search after it uses the same text
  // for both ends, so the range has to include its ends.
  reopened.remember({{found.front().id, Shot{"2020:03:12 14:07:33", "25", "FUJIFILM", "X-T3", "", ""}}});
  if (reopened.byCaptured("2020:03:12 14:07:33", "2020:03:12 14:07:33").size() != 1)
    return "the raw is not found by its capture time";
  for (const Drive& drive : reopened.drives())
    if (drive.id == "nas" && drive.remote != "smb://nas.local/photos") return "the share's address is not kept";
  return std::nullopt;
}

Verdict find(const Setup& setup) {
  PhotoIndex index(setup.temp + "/find.db");
  // The pair exists only among the own samples, so this check uses them even when the user gave a
  // folder.
  const Drive drive = folderDrive(setup.own, "own");
  if (Verdict failed = read(drive, index)) return failed;
  const Answer answer = RawFinder(index).find(setup.own + "/" + exportedName, {drive});
  const std::optional<Match> best = answer.best();
  if (!best) return std::string("nothing found for ") + exportedName;
  // The name is tested before the sureness and the path, so that a wrong match is reported as such
  // and not as a doubtful one.
  if (best->name != pairedRawName) return "the best match is " + best->name + ", not " + pairedRawName;
  if (best->sureness != Sureness::sure)
    return pairedRawName + std::string(" is found but not sure: ") + code(best->reason);
  if (best->path() != setup.own + "/" + pairedRawName) return "the match's path is " + best->path().value_or("none");
  return std::nullopt;
}

Verdict drives() {
  const std::vector<Drive> mounted = Drives::connected(HeadlessPlatform());
  for (const Drive& drive : mounted)
    if (drive.startup) return std::nullopt;
  return "no startup drive among the " + std::to_string(mounted.size()) + " drives mounted";
}

Verdict userIndex() {
  // The path is taken before the try block so that the message can name it. Exceptions other than
  // Failure pass on to the runner.
  const std::string path = IndexFile::path();
  try {
    IndexFile::makeFolder();
    PhotoIndex index(path);
    // The result is ignored: the lookup only has to run, and an index without this key passes.
    index.byKey("DSCF0001", false);
  } catch (const Failure& failure) {
    return path + ": " + failure.description;
  }
  return std::nullopt;
}

}  // namespace tolvane::SelfCheck
