#include "Dimensions.h"

#include "NumberText.h"

#include <cstdint>
#include <optional>

namespace cw {

namespace {

// Multiplication, then division rounding toward zero, on 32-bit integers. A product past
// 32 bits wraps around as the 32-bit multiplication does.
std::int32_t Scale(std::int32_t value, std::int32_t mul, std::int32_t div) {
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) *
                                                   static_cast<std::uint32_t>(mul));
    return product / div;
}

// The trimmed size read as a number, or nothing when the rule stops quietly.
std::optional<std::int32_t> ReadSize(const PlayerSettings& s, const QString& size) {
    if (!s.aspectCB)
        return std::nullopt;
    const QString trimmed = TrimControl(size);
    if (trimmed.isEmpty())
        return std::nullopt;
    return StrToInt(trimmed);
}

void HeightFromWidth(PlayerSettings& s, bool widescreen) {
    if (const auto wx = ReadSize(s, s.WidthEdit))
        s.HeightEdit = QString::number(widescreen ? Scale(*wx, 9, 16) : Scale(*wx, 3, 4));
}

} // namespace

void PresetDataCBChange(PlayerSettings& s) {
    const auto [width, height] = SplitPresetSize(PresetSizeText(s.PresetDataCB));
    s.WidthEdit = width;
    s.HeightEdit = height;
}

void WidthEditKeyUp(PlayerSettings& s) {
    HeightFromWidth(s, s.WidescreenCB);
}

void HeightEditKeyUp(PlayerSettings& s) {
    if (const auto hx = ReadSize(s, s.HeightEdit))
        s.WidthEdit = QString::number(s.WidescreenCB ? Scale(*hx, 16, 9) : Scale(*hx, 4, 3));
}

void WidescreenCBClick(PlayerSettings& s) {
    HeightFromWidth(s, true);
}

void StandardCBClick(PlayerSettings& s) {
    HeightFromWidth(s, false);
}

} // namespace cw
