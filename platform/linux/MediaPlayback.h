#pragma once

namespace tolvane::MediaPlayback {

// Whether the media backend can play a film here: GStreamer starts and has
// the elements Qt's player builds its pipeline from. Without them (no
// GStreamer base plugins installed) creating a player crashes inside the
// backend, so no player may be made at all. Main thread; the answer is
// worked out once per process.
bool works();

}  // namespace tolvane::MediaPlayback
