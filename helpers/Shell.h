#pragma once

#include <QString>
#include <functional>

namespace cw {

// Opens a web address, or a file given by its full path, in the user's default application.
// Returns at once and reports nothing.
void ShowWebpage(const QString& url);

// Replaces how ShowWebpage opens its target, so that tests can record the calls; an empty
// opener restores the desktop's own.
using WebpageOpener = std::function<void(const QString& url)>;
void SetWebpageOpener(WebpageOpener opener);

} // namespace cw
