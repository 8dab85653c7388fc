/*
 * Lets the user gather a list of names in one text field and parses the whole text again at each
 * change. Typed, pasted and loaded text all pass through the field, so read is the one place that
 * sets list_, the Find button and the count in the status line. When load fails it writes to the
 * status line alone, and the next change of the text replaces that message.
 */
#include "ui/ListPanel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "ui/Look.h"
#include "ui/Type.h"

namespace tolvane {

namespace {

// A list is a few hundred names: a file far bigger is not one.
constexpr qint64 biggest = 10'000'000;
// Lines without a name listed under the field; the rest are counted.
constexpr std::size_t listed = 5;

// A file's text: UTF-8, or else Latin-1, as spreadsheets on Windows save
// their CSV files.
QString decoded(const QByteArray& bytes) {
  // UTF-8 goes first because it can fail: a lone byte E9 before a comma is no valid sequence, sets
  // the error, and is then read as é. Latin-1 takes any byte, so trying it first would garble the
  // accented letters of a UTF-8 file.
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

}  // namespace

ListPanel::ListPanel(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName("list");
  setWindowTitle(tr("Find from a List"));
  resize(560, 480);

  auto* intro =
      new QLabel(tr("Paste the file names or frame numbers your client chose, or choose the list the gallery gave you. "
                    "Each name is looked for on every drive."),
                 this);
  intro->setWordWrap(true);

  field_ = new QPlainTextEdit(this);
  field_->setObjectName("names");
  field_->setAccessibleName(tr("Names"));
  // Left to wrap at its width: a mail's comma-separated list is one long
  // line, which then shows whole.
  field_->setPlaceholderText(tr("DSC_4401.jpg, DSC_4417.jpg\nor the numbers alone: 4401 4417 4420"));

  status_ = Type::label(Type::body, Look::dim(), this);
  status_->setObjectName("status");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  choose_ = new QPushButton(tr("Choose a File…"), this);
  // A dialog's buttons otherwise become the default while they have the focus; without that,
  // Return still goes to Find.
  choose_->setAutoDefault(false);
  connect(choose_, &QPushButton::clicked, this, &ListPanel::chooseFile);
  auto* buttons = new QDialogButtonBox(this);
  find_ = buttons->addButton(tr("Find"), QDialogButtonBox::AcceptRole);
  find_->setDefault(true);
  // Without the icon the desktop's theme gives Cancel: Find beside it has none.
  buttons->addButton(QDialogButtonBox::Cancel)->setIcon(QIcon());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(choose_);
  row->addStretch(1);
  row->addWidget(buttons);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(10);
  column->addWidget(intro);
  column->addWidget(field_, 1);
  column->addWidget(status_);
  column->addLayout(row);

  connect(field_, &QPlainTextEdit::textChanged, this, &ListPanel::read);
  field_->setPlainText(text);
  // Sets Find and the status for the starting text without relying on the signal.
  read();
  field_->setFocus();
}

void ListPanel::read() {
  list_ = NameList::parse(field_->toPlainText().toStdString());
  find_->setEnabled(!list_.names.empty());
  QStringList lines;
  if (!list_.names.empty()) lines << tr("%Ln names", "", static_cast<int>(list_.names.size()));
  else if (!field_->toPlainText().trimmed().isEmpty()) lines << tr("No file names or frame numbers in there.");
  for (std::size_t i = 0; i < std::min(list_.unread.size(), listed); ++i)
    lines << tr("Line %1 holds no file name: %2", "its number, its text")
                 .arg(list_.unread[i].line)
                 .arg(QString::fromStdString(list_.unread[i].text));
  if (list_.unread.size() > listed) {
    // Of eight such lines, five are spelled out above and this says 3.
    const std::size_t more = list_.unread.size() - listed;
    lines << tr("%Ln more lines hold none.", "", static_cast<int>(more));
  }
  status_->setText(lines.join('\n'));
  status_->setVisible(!lines.isEmpty());
}

void ListPanel::load(const QString& path) {
  QFile file(path);
  const QString shown = QDir::toNativeSeparators(path);
  if (!file.open(QIODevice::ReadOnly)) {
    status_->setText(tr("Can't read %1: %2", "a file, the system's reason").arg(shown, file.errorString()));
    // The line may be hidden, as read hides it when it has nothing to say.
    status_->show();
    return;
  }
  // Asked before readAll, so that a huge file is not loaded into memory first.
  if (file.size() > biggest) {
    status_->setText(tr("%1 is too big for a list of names.").arg(shown));
    status_->show();
    return;
  }
  // Sends textChanged, so read has run and Find is up to date by the next line.
  field_->setPlainText(decoded(file.readAll()));
  // Return now finds what was read.
  if (find_->isEnabled()) find_->setFocus();
}

void ListPanel::chooseFile() {
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Choose a List"), QDir::homePath(),
                                   tr("Lists of names (*.txt *.csv *.tsv *.TXT *.CSV *.TSV);;All files (*)"), nullptr,
                                   QFileDialog::DontUseNativeDialog);
  if (!path.isEmpty()) load(path);
}

}  // namespace tolvane
