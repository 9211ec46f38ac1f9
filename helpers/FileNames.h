#pragma once

#include <QString>

namespace cw {

// Gives a file name the extension ftype (without its dot): everything from the first dot of
// the name on is replaced, and a name without a dot gets "." + ftype. The name starts after
// the last "/", "\" or ":".
QString ForceExtension(const QString& fullname, const QString& ftype);

} // namespace cw
