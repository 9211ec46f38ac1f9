#pragma once

#include <QString>
#include <functional>

namespace cw {

// Opens a web address, or a file given by its full path, in the user's default application.
// Returns at once: true when the desktop took it, false when no program could be started.
bool ShowWebpage(const QString& url);

// Replaces how ShowWebpage opens its target, so that tests can record the calls; an empty
// opener restores the desktop's own.
using WebpageOpener = std::function<bool(const QString& url)>;
void SetWebpageOpener(WebpageOpener opener);

} // namespace cw
