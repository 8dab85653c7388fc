#pragma once

#include <QCoreApplication>
#include <QString>

#include "copying/Copier.h"
#include "drives/Trouble.h"
#include "match/Match.h"
#include "model/Message.h"
#include "platform/core/DesktopWords.h"
#include "store/Drive.h"

namespace tolvane {

// Every word the window says about what the program found and did, in one
// place: the reasons of matches, drives' names and troubles, the copy-out's
// progress and report, and the model's messages, each made from the typed
// value the model gives, through the translation system (tr, with plural
// forms where a number is counted). The words that name a thing of the
// desktop come from the platform's table (DesktopWords), translated in the
// context "DesktopWords". A view's own labels are its own tr() calls. To add
// a message kind, reason or trouble: add its case below; the build's lupdate
// puts the new text in ui/translations/, and the catalogue's test asks for
// its German. Main thread, as it reads the installed translators.
class Words {
  Q_DECLARE_TR_FUNCTIONS(Words)

 public:
  // The table of the desktop the window runs on.
  static const DesktopWords& desktop();
  // One of its words, translated.
  static QString desktop(const char* word);

  // The sentence of a match's reason; a small DNG says so first.
  static QString why(const Match& match);
  // The name a drive is shown by: the platform's word for the startup disk,
  // else its own name.
  static QString drive(const Drive& drive);
  // The same for a copy's drive, and "Unknown drive" for one the search was
  // not given.
  static QString drive(const Copy& copy);
  // Why a drive's read failed, without a closing full stop.
  static QString trouble(const Trouble& trouble);
  // One message of the model, for the alert.
  static QString message(const Message& message);
  // Whether the message says how look harder ended, which the window shows
  // in its result view rather than in an alert.
  static bool harderEnded(const Message& message);
  // That sentence: the raws it read, and how many of the `total` pictures
  // are found now.
  static QString harderEnd(const Message& message, std::int64_t found, std::int64_t total);
  // What is wrong with the index, as a clause: "the disk it is on is full".
  static QString problem(const IndexFile::Problem& problem);
  // Why the index may not hold every raw, as a sentence.
  static QString behind(const Behind& behind);
  // A copy-out's report, the first five failures and renamed files listed.
  static QString report(const CopyReport& report);
  // One file that was not copied: "NAME: what went wrong: the system's reason".
  static QString fault(const Copier::Fault& fault);
  // What to fetch for the raws on drives that are away: "Plug in CARD for 2
  // raws and connect NAS for 1 raw."; with `more`, "for 2 more".
  static QString fetch(const std::vector<CopyReport::Away>& away, bool more);
  // "Copying 2 of 5".
  static QString copying(const CopyProgress& progress);
  // The system's description of an errno, in the user's language where the
  // system has it.
  static QString systemError(int error);
};

}  // namespace tolvane
