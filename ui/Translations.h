#pragma once

#include <QLocale>
#include <QString>

// The window's catalogue (ui/translations/, built into the program): the
// English plural forms always, the first of the locale's languages that has
// a translation over them, and Qt's own translation of its dialogs and key
// names for that language. Main thread, once, after the QApplication and
// before any window.
namespace tolvane::Translations {

// Installs the translators for `locale`; gives the language of the
// translation put over English ("de"), or "en" when there is none.
QString install(const QLocale& locale = QLocale());

}  // namespace tolvane::Translations
