#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace cw {

void ShowWebpage(const QString& url) {
    // A full file path opens as a file; anything else is taken as a web address.
    const bool isFile = url.startsWith(QLatin1Char('/'));
    QDesktopServices::openUrl(isFile ? QUrl::fromLocalFile(url) : QUrl(url));
}

} // namespace cw
