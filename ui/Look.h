#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

// The colours every view of the window draws with, opaque sRGB. The window
// is dark whatever the desktop's theme, so these never follow the system.
namespace tolvane::Look {

QColor back();   // the main window's background
QColor panel();  // the item list, the drive bar, boxes inside the result view
QColor line();   // one-pixel rules between regions, resting outlines, empty frames
QColor dim();    // secondary text and symbols, the mark for no match
QColor safe();   // the drop highlight while files are dragged over the window
QColor good();   // found for sure
QColor maybe();  // likely matches, matches to check by eye, drives that need a look
QColor focus();  // the ring round the control that has the keyboard's focus

// The dark palette of the Fusion style built on these colours.
QPalette palette();
// Fusion with the dark palette, for the whole application. Call once, after
// the QApplication exists and before any window is shown.
void apply(QApplication& app);

}  // namespace tolvane::Look
