#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>

// The type of the window's texts, and labels made in it.
namespace tolvane::Type {

enum Style {
  body,      // the normal font
  caption,   // small print under pictures and in panels
  smallest,  // the candidate strip's names
  medium,    // drive names: the normal size, medium weight
  headline,  // the result's headline, 24 design pixels semibold
};

QFont font(Style style);

// A length of the design, which is drawn for a system font 13 pixels high,
// for the system font in use: a larger font makes rows, symbols and fixed
// type larger in proportion, rather than clipping them; a smaller one keeps
// the design's own.
int px(qreal design);

// A label in the style, coloured `colour` (an invalid colour keeps the
// palette's text colour).
QLabel* label(Style style, const QColor& colour, QWidget* parent, const QString& text = {});

// Makes a push button small: caption type, 22 design pixels high, or as
// high as its text needs.
void small(QAbstractButton* button);

// Sets the label's text colour.
void colour(QLabel* label, const QColor& colour);

}  // namespace tolvane::Type
