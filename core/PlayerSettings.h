#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <utility>

namespace cw {

// A colour as the project file and the colour picker know it: red in bits 0-7, green in
// 8-15, blue in 16-23, a flag byte in 24-31; a negative value names a desktop scheme colour.
using TColor = std::int32_t;

constexpr TColor DefaultTopColor = 0x808080;

// Every input of the embed code generator, one field per editor control, named as the control.
struct PlayerSettings {
    QString YouTubeEdit;
    bool PresetCB = true;
    int PresetDataCB = 2;
    bool CustomCB = false;
    QString WidthEdit = QStringLiteral("640");
    QString HeightEdit = QStringLiteral("360");
    bool aspectCB = true;
    bool WidescreenCB = true;
    bool StandardCB = false;
    bool AutoplayCB = true;
    bool HideVideoControlsCB = true;
    bool HideBrandingCB = true;
    bool InsertTopBarCB = true;
    TColor TopColorEdit = DefaultTopColor;
    QString OverlayHeightEdit = QStringLiteral("50");
    bool InsertImageOverlayCB = false;
    QString ImageLocationEdit;
    QString ImageLinkEdit;
    bool InsertCustomOverlayCB = false;
    QString OverlayContentMemo; // lines separated by "\r\n"

    // Options for today's browsers and player; with all of them off the snippet is the classic one.
    bool PrivacyModeCB = false;      // player on the privacy-enhanced host
    QString StartAtEdit;             // start time; empty: the link's own t= or start=, if any
    bool MuteCB = false;             // start muted (browsers autoplay only muted videos)
    bool LoopCB = false;             // play the video again and again
    bool ModernAttributesCB = false; // full screen, referrer policy, permissions, title
    QString PlayerTitleEdit = QStringLiteral("YouTube video player");
    bool LazyLoadCB = false;   // load the frame only when it comes near the view
    bool ResponsiveCB = false; // scale to the page column, keeping the ratio
    bool LitePlayerCB = false; // a poster and a play button; the player loads on the click

    // Player keys of today's player.
    QString EndAtEdit;             // stop time, in the forms of the start time
    bool CaptionsCB = false;       // show captions from the start
    QString CaptionLanguageEdit;   // preferred caption language, a BCP 47 tag
    QString InterfaceLanguageEdit; // the player's own language, a BCP 47 tag
    bool PlaysInlineCB = false;    // play inside the page on phones instead of full screen
    bool NoKeyboardCB = false;     // the player ignores its keyboard shortcuts
    bool NoFullscreenCB = false;   // no full-screen button
    bool WhiteBarCB = false;       // a white progress bar instead of the red one
    bool CleanAddressCB = false;   // leave out what today's player ignores

    bool operator==(const PlayerSettings&) const = default;
};

struct PlayerSizePreset {
    const char* name;
    const char* ratio;
    const char* size;
};

constexpr int PlayerSizePresetCount = 6;
extern const std::array<PlayerSizePreset, PlayerSizePresetCount> PlayerSizePresets;

// The size text ("640 x 360") of a preset row; empty for an index that selects no row.
QString PresetSizeText(int row);

// Cuts a size text into (width text, height text), neither trimmed.
std::pair<QString, QString> SplitPresetSize(const QString& sizeText);

} // namespace cw
