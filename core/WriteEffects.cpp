/*
 * Applies edits to a PlayerSettings record the way the editor controls would, so each write runs
 * the same side rules wherever it comes from. WriteText, WritePresetRow and WriteTopColor only
 * store values, while WriteFlag stores and, for the radio and overlay flags, triggers linked rules
 * that can call WriteFlag back. WritePlayerSettings copies a whole record field by field through
 * these. ResetToDefaults does the same from a default-built record but skips the link, the times,
 * the banner addresses and the custom HTML. The order of the calls decides which flag wins when
 * rules conflict.
 */
#include "WriteEffects.h"

#include "Dimensions.h"

namespace cw {

// Walks the text once; a CR followed by LF is consumed together with it, so "a\r\nb\rc\nd" becomes
// "a\r\nb\r\nc\r\nd" and no CR LF is doubled.
QString WithCrLf(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            result += QLatin1String("\r\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            result += QLatin1String("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

void WriteText(PlayerSettings& s, Field field, const QString& text) {
    // A numeric edit shows "0" rather than nothing when a command empties it.
    const QString number = text.isEmpty() ? QStringLiteral("0") : text;
    switch (field) {
    case Field::YouTubeEdit: s.YouTubeEdit = text; break;
    case Field::ImageLocationEdit: s.ImageLocationEdit = text; break;
    case Field::ImageLinkEdit: s.ImageLinkEdit = text; break;
    case Field::WidthEdit: s.WidthEdit = number; break;
    case Field::HeightEdit: s.HeightEdit = number; break;
    case Field::OverlayHeightEdit: s.OverlayHeightEdit = number; break;
    // The memo always holds CR LF line ends, whatever the source used, and is not given the "0"
    // rule.
    case Field::OverlayContentMemo: s.OverlayContentMemo = WithCrLf(text); break;
    case Field::StartAtEdit: s.StartAtEdit = text; break;
    case Field::PlayerTitleEdit: s.PlayerTitleEdit = text; break;
    case Field::EndAtEdit: s.EndAtEdit = text; break;
    case Field::CaptionLanguageEdit: s.CaptionLanguageEdit = text; break;
    case Field::InterfaceLanguageEdit: s.InterfaceLanguageEdit = text; break;
    // Any other field leaves the record unchanged.
    default: break;
    }
}

void WriteFlag(PlayerSettings& s, Field field, bool set) {
    switch (field) {
    case Field::PresetCB:
        // Selecting a radio button unselects its partner; unselecting touches it alone.
        if (set && !s.PresetCB)
            s.CustomCB = false;
        s.PresetCB = set;
        break;
    case Field::WidescreenCB:
        // Writing true when the flag is already set does nothing, so WidescreenCBClick runs only
        // on a real change; writing false clears this flag alone and leaves StandardCB as it was.
        if (set && !s.WidescreenCB) {
            s.WidescreenCB = true;
            s.StandardCB = false;
            WidescreenCBClick(s);
        } else if (!set) {
            s.WidescreenCB = false;
        }
        break;
    case Field::InsertImageOverlayCB:
        // The guard makes the rule run only on a real change, which also ends the chain: the click
        // may clear the other overlay flag, whose own click then finds only one flag set and
        // stops.
        if (s.InsertImageOverlayCB != set) {
            s.InsertImageOverlayCB = set;
            InsertImageOverlayCBClick(s);
        }
        break;
    case Field::InsertCustomOverlayCB:
        if (s.InsertCustomOverlayCB != set) {
            s.InsertCustomOverlayCB = set;
            InsertCustomOverlayCBClick(s);
        }
        break;
    case Field::aspectCB: s.aspectCB = set; break;
    case Field::AutoplayCB: s.AutoplayCB = set; break;
    case Field::HideVideoControlsCB: s.HideVideoControlsCB = set; break;
    case Field::HideBrandingCB: s.HideBrandingCB = set; break;
    case Field::InsertTopBarCB: s.InsertTopBarCB = set; break;
    case Field::PrivacyModeCB: s.PrivacyModeCB = set; break;
    case Field::MuteCB: s.MuteCB = set; break;
    case Field::LoopCB: s.LoopCB = set; break;
    case Field::ModernAttributesCB: s.ModernAttributesCB = set; break;
    case Field::LazyLoadCB: s.LazyLoadCB = set; break;
    case Field::ResponsiveCB: s.ResponsiveCB = set; break;
    case Field::LitePlayerCB: s.LitePlayerCB = set; break;
    case Field::CaptionsCB: s.CaptionsCB = set; break;
    case Field::PlaysInlineCB: s.PlaysInlineCB = set; break;
    case Field::NoKeyboardCB: s.NoKeyboardCB = set; break;
    case Field::NoFullscreenCB: s.NoFullscreenCB = set; break;
    case Field::WhiteBarCB: s.WhiteBarCB = set; break;
    case Field::CleanAddressCB: s.CleanAddressCB = set; break;
    default: break;
    }
}

void WritePresetRow(PlayerSettings& s, int row) {
    // A row below 0 or at or past PlayerSizePresetCount stores -1, so PresetDataCB is either a
    // valid row or none.
    s.PresetDataCB = (row >= 0 && row < PlayerSizePresetCount) ? row : -1;
}

void WriteTopColor(PlayerSettings& s, TColor color) {
    s.TopColorEdit = color;
}

void WritePlayerSettings(PlayerSettings& s, const PlayerSettings& record) {
    WriteText(s, Field::YouTubeEdit, record.YouTubeEdit);
    WriteFlag(s, Field::PresetCB, record.PresetCB);
    WritePresetRow(s, record.PresetDataCB);
    WriteText(s, Field::WidthEdit, record.WidthEdit);
    WriteText(s, Field::HeightEdit, record.HeightEdit);
    WriteFlag(s, Field::aspectCB, record.aspectCB);
    // WidescreenCB comes after width, height and aspectCB, so its click sees the values just
    // written from the record.
    WriteFlag(s, Field::WidescreenCB, record.WidescreenCB);
    WriteFlag(s, Field::AutoplayCB, record.AutoplayCB);
    WriteFlag(s, Field::HideVideoControlsCB, record.HideVideoControlsCB);
    WriteFlag(s, Field::HideBrandingCB, record.HideBrandingCB);
    WriteFlag(s, Field::InsertTopBarCB, record.InsertTopBarCB);
    WriteTopColor(s, record.TopColorEdit);
    WriteText(s, Field::OverlayHeightEdit, record.OverlayHeightEdit);
    // Image is written before custom. When the record has both flags set, writing custom true
    // clears image, so custom ends set and image cleared, whatever s held before.
    WriteFlag(s, Field::InsertImageOverlayCB, record.InsertImageOverlayCB);
    WriteText(s, Field::ImageLocationEdit, record.ImageLocationEdit);
    WriteText(s, Field::ImageLinkEdit, record.ImageLinkEdit);
    WriteFlag(s, Field::InsertCustomOverlayCB, record.InsertCustomOverlayCB);
    WriteText(s, Field::OverlayContentMemo, record.OverlayContentMemo);
    WriteFlag(s, Field::PrivacyModeCB, record.PrivacyModeCB);
    WriteText(s, Field::StartAtEdit, record.StartAtEdit);
    WriteFlag(s, Field::MuteCB, record.MuteCB);
    WriteFlag(s, Field::LoopCB, record.LoopCB);
    WriteFlag(s, Field::ModernAttributesCB, record.ModernAttributesCB);
    WriteText(s, Field::PlayerTitleEdit, record.PlayerTitleEdit);
    WriteFlag(s, Field::LazyLoadCB, record.LazyLoadCB);
    WriteFlag(s, Field::ResponsiveCB, record.ResponsiveCB);
    WriteFlag(s, Field::LitePlayerCB, record.LitePlayerCB);
    WriteText(s, Field::EndAtEdit, record.EndAtEdit);
    WriteFlag(s, Field::CaptionsCB, record.CaptionsCB);
    WriteText(s, Field::CaptionLanguageEdit, record.CaptionLanguageEdit);
    WriteText(s, Field::InterfaceLanguageEdit, record.InterfaceLanguageEdit);
    WriteFlag(s, Field::PlaysInlineCB, record.PlaysInlineCB);
    WriteFlag(s, Field::NoKeyboardCB, record.NoKeyboardCB);
    WriteFlag(s, Field::NoFullscreenCB, record.NoFullscreenCB);
    WriteFlag(s, Field::WhiteBarCB, record.WhiteBarCB);
    WriteFlag(s, Field::CleanAddressCB, record.CleanAddressCB);
}

void ResetToDefaults(PlayerSettings& s) {
    // A default-built record supplies each value, so the defaults are defined in PlayerSettings
    // alone.
    const PlayerSettings d;
    WriteFlag(s, Field::PresetCB, d.PresetCB);
    WritePresetRow(s, d.PresetDataCB);
    WriteText(s, Field::WidthEdit, d.WidthEdit);
    WriteText(s, Field::HeightEdit, d.HeightEdit);
    WriteFlag(s, Field::aspectCB, d.aspectCB);
    WriteFlag(s, Field::WidescreenCB, d.WidescreenCB);
    WriteFlag(s, Field::AutoplayCB, d.AutoplayCB);
    WriteFlag(s, Field::HideVideoControlsCB, d.HideVideoControlsCB);
    WriteFlag(s, Field::HideBrandingCB, d.HideBrandingCB);
    WriteFlag(s, Field::InsertTopBarCB, d.InsertTopBarCB);
    WriteTopColor(s, d.TopColorEdit);
    WriteText(s, Field::OverlayHeightEdit, d.OverlayHeightEdit);
    // The overlay flags are reset through WriteFlag, so their exclusion rule runs; the banner
    // addresses and custom HTML they use are left alone.
    WriteFlag(s, Field::InsertImageOverlayCB, d.InsertImageOverlayCB);
    WriteFlag(s, Field::InsertCustomOverlayCB, d.InsertCustomOverlayCB);
    // Today's options go back too; the start and end times, like the link, belong to the video.
    WriteFlag(s, Field::PrivacyModeCB, d.PrivacyModeCB);
    WriteFlag(s, Field::MuteCB, d.MuteCB);
    WriteFlag(s, Field::LoopCB, d.LoopCB);
    WriteFlag(s, Field::ModernAttributesCB, d.ModernAttributesCB);
    WriteText(s, Field::PlayerTitleEdit, d.PlayerTitleEdit);
    WriteFlag(s, Field::LazyLoadCB, d.LazyLoadCB);
    WriteFlag(s, Field::ResponsiveCB, d.ResponsiveCB);
    WriteFlag(s, Field::LitePlayerCB, d.LitePlayerCB);
    WriteFlag(s, Field::CaptionsCB, d.CaptionsCB);
    WriteText(s, Field::CaptionLanguageEdit, d.CaptionLanguageEdit);
    WriteText(s, Field::InterfaceLanguageEdit, d.InterfaceLanguageEdit);
    WriteFlag(s, Field::PlaysInlineCB, d.PlaysInlineCB);
    WriteFlag(s, Field::NoKeyboardCB, d.NoKeyboardCB);
    WriteFlag(s, Field::NoFullscreenCB, d.NoFullscreenCB);
    WriteFlag(s, Field::WhiteBarCB, d.WhiteBarCB);
    WriteFlag(s, Field::CleanAddressCB, d.CleanAddressCB);
}

void InsertImageOverlayCBClick(PlayerSettings& s) {
    // Both clicks act only when both overlay flags are set, clearing the one not named, so the
    // flag written last wins; with at most one flag set they do nothing.
    if (s.InsertImageOverlayCB && s.InsertCustomOverlayCB)
        WriteFlag(s, Field::InsertCustomOverlayCB, false);
}

void InsertCustomOverlayCBClick(PlayerSettings& s) {
    if (s.InsertImageOverlayCB && s.InsertCustomOverlayCB)
        WriteFlag(s, Field::InsertImageOverlayCB, false);
}

} // namespace cw
