#pragma once

#include <QString>
#include <optional>

namespace cw {

// Reads a start time as whole seconds: "90", "1:30", "1:02:03", "1h2m3s", "2m", "30s".
// Blanks around it are ignored; anything else is no time.
std::optional<int> ReadStartTime(const QString& text);

// The start time that a video link carries in its "t" or "start" parameter, if any.
std::optional<int> LinkStartTime(const QString& link);

} // namespace cw
