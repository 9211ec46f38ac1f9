#pragma once

#include <QString>

namespace cw {

// The file version embedded in an executable, formatted with fmt ("%d.%d.%d.%d") in the order
// major, minor, release, build. An empty fileName means the running program. A missing file,
// a file without the version note or one that is not an executable gives the empty text.
QString GetSoftwareVersion(const QString& fileName, const QString& fmt);

} // namespace cw
