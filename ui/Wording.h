#pragma once

#include <QString>
#include <cstdint>
#include <string>

// How the views write numbers, sizes, capture times and dates. Every
// function is pure apart from the locale and the translators it reads; the
// main thread, where the translators are installed.
namespace tolvane::Wording {

// A capture text "2020:03:12 09:05:01" as "12 March 2020, 09:05:01" (in
// the user's language: "12. März 2020, 09:05:01"). The text is cut at colons
// and spaces and the pieces that are whole numbers kept; anything but six
// numbers with a month from 1 to 12 comes back as it was.
QString nice(const std::string& captured);
// Its day alone, "12 March 2020"; empty for a text that is no capture time.
QString day(const std::string& captured);

// A whole number with the locale's digit grouping: 1,200.
QString count(std::int64_t n);

// A file's size the way a file manager writes it, in decimal units:
// 25,300,000 bytes as "25.3 MB", 999 as "999 bytes".
QString size(std::int64_t bytes);

// A moment (seconds since 1970) said against `now` in words, the way
// "yesterday" or "3 hours ago" reads, in the locale's language.
QString ago(double seconds, double now);

// A file system name as text for a label, without changing the bytes kept
// for opening it.
QString shown(const std::string& bytes);

}  // namespace tolvane::Wording
