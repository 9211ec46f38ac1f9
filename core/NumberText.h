#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace cw {

// Reads a whole text as a signed 32-bit integer: an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing else may stand in the text.
std::optional<std::int32_t> ReadInt32(const QString& text);

// Like ReadInt32, but a text that is no such number raises a ConversionError with the
// message "''%s'' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

QString InvalidIntegerMessage(const QString& text);

// Removes every character whose code is 32 or below from both ends.
QString TrimControl(const QString& text);

} // namespace cw
