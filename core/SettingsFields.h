#pragma once

#include "PlayerSettings.h"

#include <QString>
#include <array>

namespace cw {

// The fields that a project file stores and a command writes, in the order in which a whole
// record is written into the window. The partners CustomCB and StandardCB are never written.
enum class Field {
    YouTubeEdit,
    PresetCB,
    PresetDataCB,
    WidthEdit,
    HeightEdit,
    aspectCB,
    WidescreenCB,
    AutoplayCB,
    HideVideoControlsCB,
    HideBrandingCB,
    InsertTopBarCB,
    TopColorEdit,
    OverlayHeightEdit,
    InsertImageOverlayCB,
    ImageLocationEdit,
    ImageLinkEdit,
    InsertCustomOverlayCB,
    OverlayContentMemo,
    // Options for today's web, stored after the classic fields.
    PrivacyModeCB,
    StartAtEdit,
    MuteCB,
    LoopCB,
    ModernAttributesCB,
    PlayerTitleEdit,
    LazyLoadCB,
    ResponsiveCB,
    LitePlayerCB,
    EndAtEdit,
    CaptionsCB,
    CaptionLanguageEdit,
    InterfaceLanguageEdit,
    PlaysInlineCB,
    NoKeyboardCB,
    NoFullscreenCB,
    WhiteBarCB,
    CleanAddressCB,
};

enum class FieldKind {
    Text,        // single-line edit
    NumericText, // digits-only edit: an empty write becomes "0"
    Memo,        // multi-line editor, lines joined by "\r\n"
    Flag,        // check box, or the first button of a radio pair
    Integer,     // the preset row
    Colour,      // the colour picker
};

struct FieldInfo {
    Field field;
    const char* key; // the project-file key, named as the field
    FieldKind kind;
    const char* defaultText; // the stored form of the value taken when the key is missing
};

constexpr int FieldCount = 36;
extern const std::array<FieldInfo, FieldCount> Fields;

const FieldInfo& InfoOf(Field field);

// The field of a project-file key, compared without regard to letter case; nullptr if none.
const FieldInfo* FindField(const QString& key);

// The value of a field in its stored form: texts as they stand, flags "1"/"0", the preset
// row in decimal, the colour as "#RRGGBB".
QString StoredValue(const PlayerSettings& s, Field field);

// Writes a field from its stored form, with the effects of writing it into the window. A
// flag or integer that is not an integer takes the field's default; a colour that is not a
// colour raises a ConversionError, as may the 16:9 rule that selecting 16:9 runs.
void WriteStoredValue(PlayerSettings& s, Field field, const QString& value);

} // namespace cw
