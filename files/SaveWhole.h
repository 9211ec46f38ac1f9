#pragma once

#include <QByteArray>
#include <QString>

namespace cw {

// Puts bytes at path and returns the system's reason on failure, a null text on success.
// A regular file (or a new one) is replaced through a temporary file beside it, which takes the
// old file's permission bits, owner and group, and is flushed to disk, as is the folder, before
// the save counts as done: a failed write leaves the earlier file as it was. A symbolic link is
// followed and stays a link. Character devices and FIFOs are written directly (a FIFO without a
// reader fails at once instead of waiting for one); nothing that is not a regular file is ever
// renamed over. Where no temporary file can be made beside a writable file, the file itself is
// overwritten.
QString SaveWhole(const QString& path, const QByteArray& bytes);

} // namespace cw
