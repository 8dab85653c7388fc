/*
 * Builds each shortcut on request, from fixed key codes or from the platform's standard bindings.
 * Qt reads Qt::CTRL as the Command key on a Mac, so one definition serves both.
 */
#include "ui/Keys.h"

namespace tolvane::Keys {

QKeySequence open() { return QKeySequence(Qt::CTRL | Qt::Key_O); }
QKeySequence add() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O); }
QKeySequence copy() { return QKeySequence(Qt::CTRL | Qt::Key_S); }
QKeySequence lookAgain() { return QKeySequence(Qt::CTRL | Qt::Key_R); }
QKeySequence reveal() { return QKeySequence(Qt::Key_Return); }
QKeySequence paste() { return QKeySequence(QKeySequence::Paste); }

QList<QKeySequence> help() {
  // A platform may bind several keys to help, or Ctrl+? already, so the two added below go in only
  // when missing.
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::HelpContents);
  for (const QKeySequence& more :
       {QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Question)})
    if (!keys.contains(more)) keys << more;
  return keys;
}

QString name(const QKeySequence& key) {
#ifdef Q_OS_MACOS
  // The Mac's help writes the key as its word, not as its sign.
  if (key == reveal()) return "Return";
#endif
  return key.toString(QKeySequence::NativeText);
}

}  // namespace tolvane::Keys
