/*
 * Turns file URLs into paths and back by way of percent-encoded bytes.
 */
#include "ui/FileUrls.h"

#include <QMimeData>

namespace tolvane::FileUrls {

std::vector<std::string> paths(const QList<QUrl>& urls) {
  std::vector<std::string> out;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    // The fully encoded path is plain ASCII, so `toLatin1` loses nothing, and "%FF" becomes the
    // single byte 0xFF.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.isEmpty()) out.push_back(bytes.toStdString());
  }
  return out;
}

std::vector<std::string> paths(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  return paths(data->urls());
}

QUrl url(const std::string& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"), QUrl::StrictMode);
}

}  // namespace tolvane::FileUrls
