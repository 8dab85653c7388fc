// The window's catalogue as the build keeps it (lupdate brings every text
// the window translates into ui/translations/): every text of every language
// is translated, with the same placeholders as its English, and every
// counted text has the plural forms its language needs.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "UiTest.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

struct Entry {
  QString context, source;
  bool numerus = false;
  QString type;  // of the translation: empty when finished
  QStringList forms;
};

std::vector<Entry> read(const QString& path, QString& language) {
  std::vector<Entry> out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return out;
  QXmlStreamReader xml(&file);
  QString context;
  while (xml.readNextStartElement() || !xml.atEnd()) {
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"TS") {
      language = xml.attributes().value("language").toString();
    } else if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      Entry entry{context, {}, xml.attributes().value("numerus") == u"yes", {}, {}};
      while (xml.readNextStartElement()) {
        if (xml.name() == u"source") {
          entry.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
          entry.type = xml.attributes().value("type").toString();
          if (!entry.numerus) {
            entry.forms << xml.readElementText();
          } else {
            while (xml.readNextStartElement()) entry.forms << xml.readElementText();
          }
        } else {
          xml.skipCurrentElement();
        }
      }
      out.push_back(entry);
    }
  }
  return out;
}

// %1 to %9, %n and %Ln (and their %L forms), sorted.
QStringList placeholders(const QString& text) {
  QStringList out;
  static const QRegularExpression mark("%L?([1-9]|n)");
  for (auto m = mark.globalMatch(text); m.hasNext();) out << m.next().captured(1);
  out.sort();
  return out;
}

}  // namespace

class CatalogueTest : public QObject {
  Q_OBJECT

 private slots:
  void everyLanguageIsCompleteWithItsPlaceholdersAndPluralForms() {
    const QStringList files = QDir(TOLVANE_TRANSLATIONS).entryList({"tolvane_*.ts"}, QDir::Files);
    QVERIFY2(files.contains("tolvane_de.ts") && files.contains("tolvane_en.ts"), qPrintable(files.join(", ")));
    for (const QString& name : files) {
      QString language;
      const std::vector<Entry> entries = read(QString(TOLVANE_TRANSLATIONS) + "/" + name, language);
      QVERIFY2(!entries.empty(), qPrintable(name));
      // English and German both count one, and everything else.
      const int forms = 2;
      for (const Entry& e : entries) {
        const QString where = name + ": [" + e.context + "] " + e.source;
        QVERIFY2(e.type.isEmpty(), qPrintable(where + " is " + e.type));
        QCOMPARE(e.forms.size(), e.numerus ? forms : 1);
        for (const QString& form : e.forms) {
          QVERIFY2(!form.trimmed().isEmpty(), qPrintable(where + " is empty"));
          QVERIFY2(placeholders(form) == placeholders(e.source), qPrintable(where + " -> " + form));
        }
      }
    }
  }

  // English is the source: its catalogue holds only the texts that count.
  void englishHoldsOnlyThePluralForms() {
    QString language;
    for (const Entry& e : read(QString(TOLVANE_TRANSLATIONS) + "/tolvane_en.ts", language)) {
      QVERIFY2(e.numerus, qPrintable(e.source));
      QCOMPARE(e.forms.back(), e.source);
    }
    QCOMPARE(language, QString("en"));
  }
};

TOLVANE_UI_TEST_MAIN(CatalogueTest)
#include "Catalogue_test.moc"
