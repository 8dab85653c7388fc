#pragma once

namespace tolvane::test {

// While it lives, this thread and every thread it starts open files as the
// user nobody when the tests run as root, so that folder permissions hold for
// them too (the file-system user id is kept per thread). When the tests do
// not run as root, permissions hold anyway and it does nothing. `ok` is false
// when the change was refused; the test should then skip.
class AsNobody {
 public:
  AsNobody();
  ~AsNobody();
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

  bool ok() const { return ok_; }

 private:
  bool root = false;
  bool ok_ = true;
};

}  // namespace tolvane::test
