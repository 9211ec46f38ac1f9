#pragma once

#include <QByteArray>
#include <QString>

namespace cw {

// Replaces the file at path with bytes through a temporary file, so that a failed write leaves
// the earlier file as it was. Returns the system's reason on failure, a null text on success.
QString SaveWhole(const QString& path, const QByteArray& bytes);

} // namespace cw
