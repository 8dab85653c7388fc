#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The window's keyboard shortcuts, in one place, so that the menus and the
// help's list of shortcuts say the same keys: Ctrl+O, Ctrl+S, Ctrl+R and F1
// on Linux, ⌘O, ⌘S, ⌘R and ⌘? on a Mac. Main thread only.
namespace tolvane::Keys {

QKeySequence open();
// Add JPEGs to the list: Ctrl+Shift+O.
QKeySequence add();
QKeySequence copy();
QKeySequence lookAgain();
QKeySequence reveal();
// Pasting a list of names, or files, on the window: Ctrl+V, ⌘V.
QKeySequence paste();
// The desktop's own help key first (F1 on Linux, ⌘? on a Mac), then
// Ctrl+? with and without the Shift that some keyboards report with it.
QList<QKeySequence> help();

// A key as the keyboard has it, in Qt's native key names ("Ctrl+O", "⌘O").
QString name(const QKeySequence& key);

}  // namespace tolvane::Keys
