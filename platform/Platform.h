#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// One mounted volume as the platform reports it. Every fact but the mount
// point may be unknown; the reader of a Volume decides what unknown means.
struct Volume {
  std::string path;                       // the mount point
  std::optional<std::string> uuid;        // as the file system reports it
  std::optional<std::string> name;        // the name the desktop shows
  std::optional<bool> local;              // false for a network share
  std::optional<std::string> remountUrl;  // an address to mount it again from
  std::optional<bool> browsable;          // false for volumes the desktop hides
  std::optional<bool> rootFileSystem;     // the file system the system runs from
  std::optional<std::int64_t> capacity;   // total bytes
  std::optional<std::uint64_t> mountId;   // the kernel's number of the mount it is on; none when unknown

  bool operator==(const Volume&) const = default;
};

// A volume came, went or was given another name. `path` is its mount point,
// empty when the source of the event does not say.
struct VolumeEvent {
  enum Kind { mounted, unmounted, renamed };
  Kind kind = mounted;
  std::string path;

  bool operator==(const VolumeEvent&) const = default;
};

// One name in a folder as a share's own client lists it: every fact comes
// from the one listing of the folder. A link is not followed.
struct FolderEntry {
  enum class Kind { other, folder, file, link };
  std::string name;  // the bytes of the name
  Kind kind = Kind::other;
  std::int64_t size = 0;
  double mtime = 0;             // seconds since 1970, the fraction as precise as the client keeps it
  std::optional<double> ctime;  // the status-change time the same way, where the client tells it

  bool operator==(const FolderEntry&) const = default;
};

// The folders of network shares listed the way the share's own client
// lists them, one call a folder with every name's facts, where the share's
// folder in the file system (a FUSE client's) answers a look-up per name.
// Any thread.
class ShareFolders {
 public:
  virtual ~ShareFolders() = default;
  // Whether the folders of the share mounted at `mount` are listed here.
  virtual bool serves(const std::string& mount) const = 0;
  // The names in the folder at `path`, a path under a mount it serves;
  // absent when the folder cannot be listed.
  virtual std::optional<std::vector<FolderEntry>> list(const std::string& path) const = 0;
};

// One file of a share opened through the share's own client. One thread at
// a time.
class ShareFile {
 public:
  virtual ~ShareFile() = default;
  // Fills `into` with up to `count` bytes from `offset`: how many it read, 0
  // at the end of the file, -1 when the read failed.
  virtual std::int64_t read(char* into, std::int64_t count, std::int64_t offset) = 0;
  // The file's length, asked of the client the first time; 0 when unknown.
  virtual std::int64_t size() = 0;
};

// The files of network shares read through the share's own client, where
// the share's folder in the file system (a FUSE client's) would make every
// read wait for the one before it. Any thread.
class ShareFiles {
 public:
  virtual ~ShareFiles() = default;
  // The regular file at `path` opened for reading; none when the share it
  // lies on is not read here, or the file cannot be opened this way (the
  // caller then reads it through the file system).
  virtual std::unique_ptr<ShareFile> open(const std::string& path) const = 0;
};

// Everything the program asks of the operating system and the desktop, so the
// application model reaches them through one object: the live desktop in the
// application, a headless one in tolvane-cli, a scripted one in tests.
// Every call may be made from any thread unless said otherwise, and none of
// them reports failure by throwing.
class Platform {
 public:
  virtual ~Platform() = default;

  // The volumes mounted now, in the platform's order. A volume whose facts
  // cannot be read is left out.
  virtual std::vector<Volume> volumes() const = 0;

  // What the file system holding `path` was mounted from ("//bob@nas/photos",
  // "nas:/volume1/photos", "bob@host:/photos"); none when it cannot be told.
  virtual std::optional<std::string> mountSource(const std::string& path) const = 0;

  // Calls `onEvent` for every volume mounted, unmounted or renamed from now on,
  // for the life of the platform. The calls come on a background thread of
  // the platform, one at a time; `onEvent` must return soon (post the work to
  // the receiver's own thread) and must not call `watchVolumes`.
  virtual void watchVolumes(std::function<void(const VolumeEvent&)> onEvent) = 0;

  // Shows these files selected in the desktop's file manager. Returns at once;
  // a file manager that cannot be reached is not an error anyone hears of.
  virtual void reveal(const std::vector<std::string>& paths) = 0;

  // Asks the desktop to mount the network share at `address` (smb, afp or nfs
  // only), with any credentials it needs coming from the desktop and its
  // keyring, never from this program. Returns at once; `done` is called once,
  // on any thread, with no text on success or with the reason it failed.
  virtual void connect(const std::string& address,
                       std::function<void(const std::optional<std::string>& error)> done) = 0;

  // Opens the desktop's page where the user lets programs read drives, where
  // there is one.
  virtual void openPrivacy() = 0;

  // Where the folders of some shares are listed the share's own way; none
  // where every share is listed through the file system.
  virtual std::shared_ptr<const ShareFolders> shareFolders() const { return nullptr; }
  // Where the files of some shares are read the share's own way; none where
  // every file is read through the file system.
  virtual std::shared_ptr<const ShareFiles> shareFiles() const { return nullptr; }
};

}  // namespace tolvane
