# The Debian package of the two programs, made by `cpack` in the build folder
# (scripts/package makes it and tries it on a fresh Debian). The libraries it
# needs come from dpkg-shlibdeps; the desktop's Qt plugins (the X11 platform,
# the SVG icon engine) ship with those libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VENDOR Tolvane)
set(CPACK_PACKAGE_CONTACT "Tolvane <tolvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find the original camera raw of a photograph")
set(CPACK_PACKAGE_DESCRIPTION
  "Drop an exported JPEG on Tolvane's window and it finds the camera raw the
picture was made from, on every drive it has ever seen, says how sure it is
and why, and copies the raws to a folder, checked byte by byte. Photographs
are only ever read. tolvane-cli is the same search without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The opening film plays through Qt Multimedia's GStreamer backend, which
# needs GStreamer's base plugins to start at all (without them the window
# crashes as the film begins), the good ones for MP4 and WAV, and libav for
# H.264. CPack adds the libraries dpkg-shlibdeps finds to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
# Wayland sessions start the window natively with it; X11 needs nothing more.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
