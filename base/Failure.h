#pragma once

#include <exception>
#include <string>
#include <utility>

namespace tolvane {

// A failure that ends an operation, as one readable sentence, `description`,
// which is what the user is shown. Raised by work that is not the index's
// (copying a file out, making the support folder); the index's own failures
// are the `DBError` kind of it. Plain value; any thread.
struct Failure : std::exception {
  explicit Failure(std::string text) : description(std::move(text)) {}
  const char* what() const noexcept override { return description.c_str(); }
  std::string description;
};

}  // namespace tolvane
