#pragma once

#include <QString>

namespace cw {

// Opens a web address, or a file given by its full path, in the user's default application.
// Returns at once and reports nothing.
void ShowWebpage(const QString& url);

} // namespace cw
