/*
 * Turns raw values into text for the user. Capture texts are cut into six numbers and put together
 * again through translated patterns, so a language can reorder the parts; counts and sizes go
 * through Qt's default locale, and relative times through ICU with that same locale. Input that
 * can't be read gives the original text or an empty one, never an error.
 */
#include "ui/Wording.h"

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace tolvane::Wording {

namespace {

// Only marked for translation here; the lookup happens at each use, so the language installed by
// then applies.
const std::array<const char*, 12> months = {
    QT_TRANSLATE_NOOP("Wording", "January"),   QT_TRANSLATE_NOOP("Wording", "February"),
    QT_TRANSLATE_NOOP("Wording", "March"),     QT_TRANSLATE_NOOP("Wording", "April"),
    QT_TRANSLATE_NOOP("Wording", "May"),       QT_TRANSLATE_NOOP("Wording", "June"),
    QT_TRANSLATE_NOOP("Wording", "July"),      QT_TRANSLATE_NOOP("Wording", "August"),
    QT_TRANSLATE_NOOP("Wording", "September"), QT_TRANSLATE_NOOP("Wording", "October"),
    QT_TRANSLATE_NOOP("Wording", "November"),  QT_TRANSLATE_NOOP("Wording", "December")};

// The six numbers of a capture text, when it has them with a month from 1
// to 12; none otherwise.
std::optional<std::vector<qlonglong>> numbersOf(const QString& text) {
  std::vector<qlonglong> numbers;
  for (const QString& piece : text.split(QRegularExpression("[: ]"), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qlonglong n = piece.toLongLong(&ok, 10);
    if (ok) numbers.push_back(n);
  }
  // The month is checked because it indexes the table of names; the other numbers are written as
  // they come. A fraction spoils a text: in "09:05:01.25" the last piece is no whole number, which
  // leaves five.
  if (numbers.size() != 6 || numbers[1] < 1 || numbers[1] > 12) return std::nullopt;
  return numbers;
}

}  // namespace

QString nice(const std::string& captured) {
  const QString text = QString::fromStdString(captured);
  const auto numbers = numbersOf(text);
  if (!numbers) return text;
  const auto& n = *numbers;
  // Pads to two digits, so 5 minutes read "05".
  auto two = [](qlonglong v) { return QString("%1").arg(v, 2, 10, QChar('0')); };
  // For "2020:03:12 09:05:01" n is 2020, 3, 12, 9, 5, 1, and months[2] is March. All places are
  // filled in one call, so a value is never searched for places itself.
  return QCoreApplication::translate("Wording", "%1 %2 %3, %4:%5:%6", "day, month, year, hours, minutes, seconds")
      .arg(QString::number(n[2]), QCoreApplication::translate("Wording", months[n[1] - 1]), QString::number(n[0]),
           two(n[3]), two(n[4]), two(n[5]));
}

QString day(const std::string& captured) {
  const auto numbers = numbersOf(QString::fromStdString(captured));
  if (!numbers) return {};
  const auto& n = *numbers;
  return QCoreApplication::translate("Wording", "%1 %2 %3", "day, month, year")
      .arg(QString::number(n[2]), QCoreApplication::translate("Wording", months[n[1] - 1]), QString::number(n[0]));
}

QString count(std::int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

QString size(std::int64_t bytes) {
  const int few = static_cast<int>(bytes);
  // The number is passed along to pick the plural form. From 1000 on Qt writes one decimal: 1500
  // is "1.5 kB".
  if (bytes < 1000) return QCoreApplication::translate("Wording", "%n bytes", "", few);
  return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString ago(double seconds, double now) {
  using icu::RelativeDateTimeFormatter;
  UErrorCode status = U_ZERO_ERROR;
  // Qt's C locale (no LANG, as in a bare session) writes English; ICU would
  // take its name for the root locale, which has a single plural form ("1
  // seconds ago").
  const QLocale shown;
  const icu::Locale locale(shown.language() == QLocale::C ? "en" : shown.name().toStdString().c_str());
  // Named presentation: "yesterday" where the language has a name for the
  // distance, wide units ("3 hours ago") where it has none.
  RelativeDateTimeFormatter formatter(locale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
  if (U_FAILURE(status)) return {};

  const double delta = seconds - now;  // negative for the past
  const double distance = std::fabs(delta);
  struct Unit {
    double seconds;
    URelativeDateTimeUnit unit;
  };
  // Largest first, since the loop takes the first unit that fits. Months count as 30 days and
  // years as 365.
  static const std::array<Unit, 7> units = {{{365.0 * 86400, UDAT_REL_UNIT_YEAR},
                                             {30.0 * 86400, UDAT_REL_UNIT_MONTH},
                                             {7.0 * 86400, UDAT_REL_UNIT_WEEK},
                                             {86400, UDAT_REL_UNIT_DAY},
                                             {3600, UDAT_REL_UNIT_HOUR},
                                             {60, UDAT_REL_UNIT_MINUTE},
                                             {1, UDAT_REL_UNIT_SECOND}}};
  // A distance under one second fits no unit and stays with seconds.
  Unit chosen = units.back();
  for (const Unit& u : units)
    if (distance >= u.seconds) {
      chosen = u;
      break;
    }
  // The sign tells ICU past from future. 5400 seconds ago is 1.5 hours, rounded to -2, "2 hours
  // ago"; 25 hours ago is -1 day, "yesterday".
  const double amount = std::copysign(std::round(distance / chosen.seconds), delta);
  icu::UnicodeString out;
  formatter.format(amount, chosen.unit, out, status);
  if (U_FAILURE(status)) return {};
  std::string utf8;
  out.toUTF8String(utf8);
  return QString::fromStdString(utf8);
}

QString shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace tolvane::Wording
