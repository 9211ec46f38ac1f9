/*
 * Holds the fixed table of player size presets and turns a preset row into its width and height
 * texts.
 */
#include "PlayerSettings.h"

namespace cw {

const std::array<PlayerSizePreset, PlayerSizePresetCount> PlayerSizePresets = {{
    {"1. Widescreen", "( 16:9 )", "1280 x 720"},
    {"2. Widescreen", "( 16:9 )", "854 x 480"},
    {"3. Widescreen", "( 16:9 )", "640 x 360"},
    {"4. Widescreen", "( 16:9 )", "560 x 315"},
    {"5. Standard", "( 4:3 )", "1024 x 768"},
    {"6. Standard", "( 4:3 )", "640 x 480"},
}};

QString PresetSizeText(int row) {
    // A negative or too-large row gives an empty text instead of reading past the table.
    if (row < 0 || row >= PlayerSizePresetCount)
        return {};
    return QString::fromLatin1(PlayerSizePresets[row].size);
}

std::pair<QString, QString> SplitPresetSize(const QString& sizeText) {
    const qsizetype spaceX = sizeText.indexOf(QStringLiteral(" x"));
    const QString width = spaceX < 0 ? QString() : sizeText.left(spaceX);
    // The height skips the first "x" and the character after it (the blank of " x ").
    const qsizetype x = sizeText.indexOf(QLatin1Char('x'));
    // For "640 x 360" the first "x" is at 4, so the height starts at 6 and reads "360"; the width
    // is the "640" before " x".
    const QString height = sizeText.mid(x < 0 ? 1 : x + 2);
    return {width, height};
}

} // namespace cw
