#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// The symbols of the interface ("checkmark.circle.fill", "externaldrive",
// ...), drawn as SVG line art in one style and carried as Qt resources under
// :/symbols/<name>.svg. Every symbol is drawn in one colour chosen by the
// caller. Main thread (they paint with the GUI's renderer).
namespace tolvane::Symbols {

// Whether a symbol of this name is carried.
bool has(const QString& name);

// The symbol drawn `size` device-independent pixels square for a screen of
// this pixel ratio, in `colour`. A null pixmap for an unknown name.
QPixmap pixmap(const QString& name, int size, const QColor& colour, qreal ratio = 1.0);

// The symbol as an icon in `colour`, sharp at every size a widget asks for.
QIcon icon(const QString& name, const QColor& colour);

// Paints the symbol into `box` (kept square and centred) in `colour`.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& colour);

}  // namespace tolvane::Symbols
