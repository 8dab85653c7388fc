// What LeakSanitizer passes over in the test and fuzz programs, one list for
// all of them (linked as an object, so the sanitizer's runtime finds it).
//
// - The x265 encoder behind the HEIC fixtures keeps a little memory for good
//   per encoded picture; that is its own.
// - Exiv2 copies each XMP namespace it registers and frees the copies only
//   when its XMP toolkit is shut down, which nothing does. It is loaded with
//   the picture libraries' module after the leak check was set up, so its
//   table is destroyed before the check runs and the copies show as lost.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libx265.so\n"
         "leak:Exiv2::XmpProperties::registerNs\n";
}
