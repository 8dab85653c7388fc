/*
 * Shows fixed help text as a list of topics beside the paragraphs of the chosen one, and wraps
 * that view in a window of its own. topics() builds the whole text; the constructor turns it into
 * sidebar rows that carry only the topic ids. A choice in the sidebar or a call to setPick() sets
 * pick_, and showPick() then looks the id up in a fresh topics() list and replaces the detail.
 * pick_ is thus the one state both ways share, and showPick() must follow each change to it.
 */
#include "ui/HelpView.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include "ui/Keys.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/Type.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int sidebarWidth = 230;
constexpr int margin = 28;
constexpr int columnWidth = 520;

// Makes one wrapped, selectable label. The text is plain: it is escaped before it goes into the
// markup, so a < or & in a translation shows as typed.
QLabel* paragraph(const QString& text, int pixels, QFont::Weight weight, int extraLeading, QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setPixelSize(Type::px(pixels));
  font.setWeight(weight);
  label->setFont(font);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setTextFormat(Qt::RichText);
  // The extra space between wrapped lines, as rich text has no other way.
  const int leading = QFontMetrics(font).lineSpacing() + extraLeading;
  // The height is the font's line spacing plus the extra, so 17 and 3 give 20px. The text goes in
  // by the last arg(), so a %1 inside it is left alone. pre-wrap keeps the three spaces of the
  // shortcut lines, which HTML would otherwise fold into one.
  label->setText(QString("<div style=\"line-height: %1px; white-space: pre-wrap\">%2</div>")
                     .arg(leading)
                     .arg(text.toHtmlEscaped()));
  // Screen readers get the bare text rather than the markup.
  label->setAccessibleName(text);
  return label;
}

}  // namespace

// Built anew on each call, so callers must keep the vector while they point into it. Ids must
// differ, because setPick() and showPick() find a topic by its id alone.
std::vector<HelpView::Topic> HelpView::topics() {
  const DesktopWords& desktop = Words::desktop();
  const auto word = [](const char* text) { return Words::desktop(text); };
  // A key, three spaces, and what it does.
  const auto key = [](const QKeySequence& keys, const QString& does) { return Keys::name(keys) + "   " + does; };
  // The desktop's words supply these lines, so this topic has as many paragraphs as that list has
  // entries.
  QStringList wontOpen;
  for (const char* line : desktop.wontOpenHelp) wontOpen << word(line);
  // The id serves twice: as the key, the same in each language, and as the source text that tr()
  // translates into the title. tr(id) gives the translation tools no literal to collect, so each
  // call below marks its own with QT_TR_NOOP.
  const auto topic = [](const char* id, const char* icon, QStringList lines) {
    return Topic{id, tr(id), icon, std::move(lines)};
  };
  // The order here is the order of the sidebar. The constructor opens the first topic with
  // front(), so the list must not become empty.
  return {
      topic(QT_TR_NOOP("Find a raw"), "photo.on.rectangle.angled",
            {tr("1. Drop a JPEG on the window. You can also drop several, or a whole folder."),
             tr("2. The JPEG shows on the left and its raw on the right."),
             tr("3. Press Return, or click %1, to go to the raw.", "the button that shows the raw")
                 .arg(word(desktop.showIn)),
             tr("The list at the bottom shows every copy and the drive it's on. You can drag the raw straight from "
                "the window into another app."),
             tr("A client sent back a list of names instead? Paste it on the window, or choose File, Find from a "
                "List. The file names or frame numbers can come from a mail or from the gallery's CSV file. The "
                "raws of the shoot that holds most of the names come first, as probably these; the others only "
                "share a frame number, so check them by eye.")}),
      topic(QT_TR_NOOP("What the answers mean"), "checkmark.circle",
            {tr("Found it: the frame number and capture time both match, or a renamed file was taken at the same "
                "fraction of a second."),
             tr("Probably this one: strong evidence, but not proof. For example, a renamed file taken in the same "
                "second."),
             tr("Only a small copy: a DNG under 4 MB. Lightroom can make these, and they aren't the full raw."),
             tr("Check this one by eye: only the frame number matches. Compare the two pictures."),
             tr("No raw, but the camera's JPEG is here: the raw is missing, and this is the next best thing.")}),
      topic(QT_TR_NOOP("When nothing is found"), "magnifyingglass",
            {tr("1. Look at which drives it names as not looked at. Plug them in, or click Connect."),
             tr("2. Click Drives, then Look Again, if you've just added files to a NAS."),
             tr("3. Click Look Harder. It reads the capture time inside every raw, so it finds renamed files. On a "
                "large NAS this can take a long time. You can stop it, and it keeps what it has read."),
             tr("4. Click Look by Picture. It compares the JPEG with the preview inside every raw, so it finds "
                "pictures that lost their name and their capture time, and offers them to check by eye. It keeps "
                "what it has read, too."),
             tr("A JPEG with no capture time can't be matched by when it was taken, but it can still be found by its "
                "name or by its picture. Screenshots and pictures saved from social media are often like this.")}),
      topic(QT_TR_NOOP("Drives and NAS"), "externaldrive",
            {tr("The first look at a drive lists its raws. After that, only folders that have changed are read "
                "again."),
             tr("Plugged-in drives are checked each time the app starts. A NAS is checked once a day."),
             tr("Unplugged drives are remembered, so the app can tell you which one to fetch."),
             word(desktop.forgetHelp), word(desktop.loginHelp)}),
      topic(QT_TR_NOOP("If a drive won't open"), "lock", wontOpen),
      topic(QT_TR_NOOP("Copying raws"), "doc.on.doc",
            {tr("Copy to a Folder copies every raw it found or probably found. Check the amber ones first."),
             tr("Nothing is overwritten. If a different file has the same name, the new copy gets _b2 on the end."),
             tr("Each copy is compared with the original, byte by byte, before the app says it worked.")}),
      topic(QT_TR_NOOP("Your photographs are safe"), "hand.raised",
            {tr("The app only reads your photographs. It never moves, renames, edits or deletes them."),
             word(desktop.keptHelp), word(desktop.passwordsHelp)}),
      topic(QT_TR_NOOP("Shortcuts"), "keyboard",
            {key(Keys::open(), tr("Open a JPEG, several, or a folder")),
             key(Keys::add(), tr("Add JPEGs to the list (or hold Ctrl or Shift as you drop them)")),
             key(Keys::reveal(), word(desktop.showRawIn)), key(Keys::copy(), tr("Copy the raws to a folder")),
             key(Keys::paste(), tr("Find the raws of a list of names, or open the files, on the clipboard")),
             key(Keys::lookAgain(), tr("Look through the drives again")), key(Keys::help().front(), tr("This help"))}),
      topic(QT_TR_NOOP("The opening"), "lightbulb",
            {tr("Click it to skip it."),
             tr("File, Show the Opening turns it off. File, Opening Sound turns off just the sound. File, Play the "
                "Opening shows it again.")}),
  };
}

HelpView::HelpView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(680, 440);

  sidebar_ = new QListWidget(this);
  sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
  sidebar_->setFrameShape(QFrame::NoFrame);
  sidebar_->setIconSize({16, 16});
  sidebar_->setSpacing(2);
  sidebar_->setAccessibleName(tr("Topics"));
  for (const Topic& topic : topics()) {
    auto* row = new QListWidgetItem(Symbols::icon(topic.icon, Look::dim()), topic.title, sidebar_);
    // The row keeps the id instead of its position or title, so a pick does not depend on the
    // language or the order.
    row->setData(Qt::UserRole, topic.id);
  }

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setAccessibleName(tr("Help text"));

  split_ = new QSplitter(Qt::Horizontal, this);
  split_->addWidget(sidebar_);
  split_->addWidget(scroll_);
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  split_->setChildrenCollapsible(false);
  // 230 for the sidebar leaves 550 for the text, adding up to the 780 that HelpWindow opens at.
  split_->setSizes({sidebarWidth, 780 - sidebarWidth});
  sidebar_->setMinimumWidth(160);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split_);

  // Answers choices made in the sidebar; setPick() blocks this signal and does the update itself.
  // An empty selection sets the pick to none, which empties the detail.
  connect(sidebar_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = sidebar_->selectedItems();
    pick_ = chosen.isEmpty() ? std::nullopt : std::optional(chosen.front()->data(Qt::UserRole).toString());
    showPick();
  });
  // Comes last because it needs the filled sidebar and the scroll area.
  setPick(topics().front().id);
}

// Selects the row with this id. None, or an id that no row has, leaves nothing selected and the
// detail empty.
void HelpView::setPick(std::optional<QString> id) {
  // Without this, clearing and selecting would each run the constructor's handler and build the
  // detail again; showPick() below does it once. The selection model is a separate object and is
  // not blocked, so the highlight still follows.
  const QSignalBlocker quiet(sidebar_);
  sidebar_->clearSelection();
  pick_.reset();
  for (int row = 0; id && row < sidebar_->count(); ++row) {
    if (sidebar_->item(row)->data(Qt::UserRole).toString() != *id) continue;
    sidebar_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    pick_ = id;
  }
  showPick();
}

void HelpView::showPick() {
  // topic points into this vector, so it has to live until the labels are made.
  const std::vector<Topic> all = topics();
  const Topic* topic = nullptr;
  for (const Topic& each : all)
    if (pick_ && each.id == *pick_) topic = &each;

  // The scroll area deletes the detail it held.
  detail_ = nullptr;
  // Has no parent until setWidget() takes ownership, which both ways out do. With no topic the
  // empty holder still replaces the old text, and detail_ stays null.
  auto* holder = new QWidget;
  if (!topic) return scroll_->setWidget(holder);

  detail_ = new QWidget(holder);
  // At the opening size the text side has about 550, less 56 of margins, so the column stays below
  // this limit. In a wider window it stops at 520 and the stretch beside it takes the rest.
  detail_->setMaximumWidth(columnWidth);
  auto* column = new QVBoxLayout(detail_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  column->addWidget(paragraph(topic->title, 24, QFont::DemiBold, 0, detail_));
  for (const QString& line : topic->lines) column->addWidget(paragraph(line, 14, QFont::Normal, 3, detail_));
  column->addStretch(1);

  auto* place = new QHBoxLayout(holder);
  place->setContentsMargins(margin, margin, margin, margin);
  place->addWidget(detail_, 1);
  place->addStretch(0);  // the room beyond the column's width
  scroll_->setWidget(holder);
}

// Qt::Window makes this a window of its own even when it has a parent, which then only owns it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("help");
  setWindowTitle(tr("Tolvane Help"));
  view_ = new HelpView(this);
  // close() merely hides the window, as WA_DeleteOnClose is not set here, so it can be shown again
  // with the same topic chosen.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(780, 520);
}

}  // namespace tolvane
