#pragma once

#include "PlayerSettings.h"

#include <optional>

// The rules that keep width and height filled and in proportion. Each may raise a
// ConversionError before it writes anything, when the size it reads is not a 32-bit number.
// The products are taken in 64 bits, so that no size gives a negative one.
namespace cw {

// The largest width, height or overlay height that Go accepts.
constexpr int MaxPixelSize = 65535;

// A size as Go accepts it: the trimmed text is a whole number of pixels (digits only) from 1
// to MaxPixelSize; nothing otherwise.
std::optional<int> ReadPixelSize(const QString& text);

// The user picked a preset row: both sizes from that row.
void PresetDataCBChange(PlayerSettings& s);
// A key was released in the width field: the height follows the width.
void WidthEditKeyUp(PlayerSettings& s);
// A key was released in the height field: the width follows the height.
void HeightEditKeyUp(PlayerSettings& s);
// 16:9 became the selected ratio: the height follows the width.
void WidescreenCBClick(PlayerSettings& s);
// 4:3 became the selected ratio: the height follows the width.
void StandardCBClick(PlayerSettings& s);

} // namespace cw
