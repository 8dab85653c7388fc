#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "match/NameList.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tolvane {

// The panel of "Find from a List…": a field to paste a client's selection
// into (file names or frame numbers, as a mail or a gallery gives them), or
// to fill from a text or CSV file chosen with "Choose a File…". Under the
// field it says how many names it reads and which lines hold none, as the
// text changes; "Find" is for a list of at least one name. Main thread only.
class ListPanel : public QDialog {
  Q_OBJECT

 public:
  // `text` fills the field, as a paste on the window does.
  explicit ListPanel(const QString& text = {}, QWidget* parent = nullptr);

  // The names of the list as it stands.
  const std::vector<NameList::Name>& names() const { return list_.names; }

  // Fills the field from a file; a file that cannot be read, or is too big
  // for a list, leaves it as it is and says why under it.
  void load(const QString& path);

  QPlainTextEdit* field() const { return field_; }
  QLabel* status() const { return status_; }
  QPushButton* chooseButton() const { return choose_; }
  QPushButton* findButton() const { return find_; }

 private:
  void read();
  void chooseFile();

  QPlainTextEdit* field_;
  QLabel* status_;
  QPushButton* choose_;
  QPushButton* find_;
  NameList list_;
};

}  // namespace tolvane
