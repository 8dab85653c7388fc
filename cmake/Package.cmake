# The Debian package of the two programs, made by `cpack` in the build folder
# (scripts/package makes it and tries it on a fresh Debian). The libraries it
# links come from dpkg-shlibdeps. The plugins it loads at run time (Qt's image
# formats and media backend, GStreamer's elements: without its base plugins
# the window crashes as the opening film begins, without the image formats
# TIFF and WebP exports show no preview) are no links: scripts/package starts
# the window, sees which plugins it has loaded, and hands their packages to
# cpack as CPACK_DEBIAN_PACKAGE_DEPENDS.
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
# Wayland sessions start the window natively with it (a platform plugin the
# offscreen run of scripts/package never loads); X11 needs nothing more.
# Qt's own translation of its dialogs and key names goes beside the window's
# own (built into the program) on a desktop that speaks another language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
