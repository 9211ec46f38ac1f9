/*
 * Keeps the width and height fields in proportion, as the window's events would. Each handler
 * reads one size and rewrites the other, scaled by 16:9 or 4:3, with the product taken in 64 bits.
 * ReadPixelSize separately decides whether a size may go into the snippet.
 */
#include "Dimensions.h"

#include "NumberText.h"

#include <cstdint>
#include <optional>

namespace cw {

namespace {

// Multiplication, then division rounding toward zero. The product of any 32-bit size and a
// ratio's term fits in 64 bits.
std::int64_t Scale(std::int32_t value, std::int32_t mul, std::int32_t div) {
    // The result is truncated, not rounded. For example, a width of 641 at 9/16 gives 5769 / 16 =
    // 360.
    return std::int64_t(value) * mul / div;
}

// The trimmed size read as a number, or nothing when the rule stops quietly.
std::optional<std::int32_t> ReadSize(const PlayerSettings& s, const QString& size) {
    // With aspectCB off, or with an empty size, no rule fires and the other field is left as it
    // stands.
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

std::optional<int> ReadPixelSize(const QString& text) {
    const QString trimmed = TrimControl(text);
    // Capping the length at 10 digits keeps the sum below 64-bit overflow. Since only digits pass,
    // "+5" and "-1" are refused, "0" fails the range check, and "070000" reads as 70000, which is
    // above MaxPixelSize and so gives nothing.
    if (trimmed.isEmpty() || trimmed.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > MaxPixelSize)
        return std::nullopt;
    return int(value);
}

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
