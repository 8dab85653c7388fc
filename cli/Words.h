#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "copying/Copier.h"
#include "drives/Trouble.h"
#include "match/Match.h"
#include "model/Message.h"

// Every word tolvane-cli prints about what the program found and did, in one
// place: the reasons of matches, drive troubles, copy-out reports and the
// model's messages, each made from the typed value the model gives. English
// only, and Linux's words where the window's texts were written for a Mac;
// the reasons' sentences are the ones scripts have always read in `why`.
// Plain C++ (no Qt GUI), pure; any thread.
namespace tolvane::cli::Words {

// The sentence of a match's reason, as `why` has always said it.
std::string why(const Match& match);
// A copy's drive name: "Unknown drive" for a drive the search was not given.
std::string drive(const Copy& copy);
// Why a drive's read failed.
std::string trouble(const Trouble& trouble);
// One message of the model.
std::string message(const Message& message);
// What is wrong with the index, as a clause: "the disk it is on is full".
std::string problem(const IndexFile::Problem& problem);
// Why the index may not hold every raw, as a sentence.
std::string behind(const Behind& behind);
// A copy-out's report: "N copied and checked.", " N already there.",
// " Stopped; N not copied.", what to fetch, " N failed:" with the first five
// failures on lines of their own, then "N under other names:" and the first
// five.
std::string report(const CopyReport& report);
// One failure of a copy-out: "NAME: what went wrong: the system's reason".
std::string fault(const Copier::Fault& fault);
// What to fetch for the raws on drives that are away: "Plug in CARD for 2
// raws.", "Connect NAS for 1 raw.", several joined ("Plug in CARD for 2 raws
// and connect NAS for 1 raw."); with `more`, "for 2 more".
std::string fetch(const std::vector<CopyReport::Away>& away, bool more);

// A line of a list of names that holds none: "Line 3 of LIST holds no file
// name: TEXT".
std::string unreadLine(const std::string& list, std::size_t line, const std::string& text);
// "No file names in LIST."
std::string noNames(const std::string& list);
// Where the names of a list were found: "3 found in the shoot, 1 only
// elsewhere, 0 not found".
std::string listCounts(std::int64_t inShoot, std::int64_t elsewhere, std::int64_t notFound);

}  // namespace tolvane::cli::Words
