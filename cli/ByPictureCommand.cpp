/*
 * Runs the model's look by picture for the given pictures or folders, then prints the items the
 * model holds.
 */
#include <unistd.h>

#include <cstdio>

#include "cli/Commands.h"
#include "cli/Session.h"

namespace tolvane::cli {

int lookByPicture(const std::vector<std::string>& args) {
  const Arguments parsed(args, {"--text"}, {"--index"});
  if (parsed.operands.empty()) throw UsageError("give at least one picture or folder");
  Session session(parsed.value("--index"));
  Model& model = session.model();
  answered(session, parsed.operands);
  if (isatty(STDERR_FILENO)) {
    // Each count erases and overwrites the one before; an empty byPicture just clears the line.
    QObject::connect(&model, &Model::byPictureChanged, [&] {
      if (model.byPicture())
        std::fprintf(stderr, "\r\033[KLooking by picture: %lld of %lld previews read",
                     static_cast<long long>(model.byPicture()->first), static_cast<long long>(model.byPicture()->second));
      else
        std::fprintf(stderr, "\r\033[K");
    });
  }
  // An interrupt before this point skips the look, but the items are still printed before 130 is
  // returned.
  if (!session.interrupted()) {
    model.lookByPicture();
    session.waitIdle();
  }
  print(model.items(), parsed.flag("--text"));
  if (session.interrupted()) return 130;
  // Finding no items gives 1, like a failure.
  return session.failed() || model.items().empty() ? 1 : 0;
}

}  // namespace tolvane::cli
