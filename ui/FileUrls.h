#pragma once

#include <QList>
#include <QUrl>
#include <string>
#include <vector>

class QMimeData;

// File URLs as paths for the model. A path is the file system's bytes: taken
// from the URL's percent-encoded form, so that a name that is not valid
// UTF-8 arrives as it is.
namespace tolvane::FileUrls {

// The local paths of the file URLs, in order; other URLs are left out.
std::vector<std::string> paths(const QList<QUrl>& urls);
// The same, of what a drag carries; empty when it carries no file URLs.
std::vector<std::string> paths(const QMimeData* data);
// The file URL of a path, its bytes percent-encoded as they are.
QUrl url(const std::string& path);

}  // namespace tolvane::FileUrls
