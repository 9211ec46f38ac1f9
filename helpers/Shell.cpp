#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace cw {

namespace {

WebpageOpener& Opener() {
    static WebpageOpener opener;
    return opener;
}

} // namespace

bool ShowWebpage(const QString& url) {
    if (Opener())
        return Opener()(url);
    // A full file path opens as a file; anything else is taken as a web address.
    const bool isFile = url.startsWith(QLatin1Char('/'));
    return QDesktopServices::openUrl(isFile ? QUrl::fromLocalFile(url) : QUrl(url));
}

void SetWebpageOpener(WebpageOpener opener) {
    Opener() = std::move(opener);
}

} // namespace cw
