/*
 * A flat tool button that keeps a callback and runs it on click; the callback must not be empty,
 * since calling an empty std::function throws.
 */
#include "ui/HelpButton.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

namespace tolvane {

HelpButton::HelpButton(std::function<void()> help, QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setIcon(Symbols::icon("questionmark.circle", Look::dim()));
  setIconSize({16, 16});
  setToolTip(tr("Help"));
  setAccessibleName(tr("Help"));
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QToolButton::clicked, this, [help = std::move(help)] { help(); });
}

}  // namespace tolvane
