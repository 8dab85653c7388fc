#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tolvane::Translations {

namespace {

// Installed for the life of the application.
QTranslator* translator(const QLocale& locale, const QString& name, const QString& folder) {
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (loaded->load(locale, name, "_", folder)) {
    QCoreApplication::installTranslator(loaded);
    return loaded;
  }
  delete loaded;
  return nullptr;
}

}  // namespace

QString install(const QLocale& locale) {
  // The source texts are English; this gives them their plural forms.
  translator(QLocale(QLocale::English), "tolvane", ":/translations");
  const QTranslator* own =
      locale.language() == QLocale::English ? nullptr : translator(locale, "tolvane", ":/translations");
  if (!own) return "en";
  translator(locale, "qtbase", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return own->language().section('_', 0, 0);
}

}  // namespace tolvane::Translations
