/*
 * Describes every stored field of a PlayerSettings record and moves values between the record and
 * their stored text forms. The Fields table gives each field its key, kind and default.
 * StoredValue reads a field through the kind-specific accessors, and WriteStoredValue parses the
 * text and hands it to the WriteEffects writers, so that loading a file has the effects of editing
 * the window. FindField maps a file key back to its table row.
 */
#include "SettingsFields.h"

#include "NumberText.h"
#include "WriteEffects.h"
#include "helpers/ColorText.h"

namespace cw {

// Rows must stay in the order of the Field enumerators, since InfoOf finds a row by the
// enumerator's number. Each row's kind must also match the accessor that serves it: a Text,
// NumericText or Memo row needs a case in TextOf, and a Flag row needs one in FlagOf.
const std::array<FieldInfo, FieldCount> Fields = {{
    {Field::YouTubeEdit, "YouTubeEdit", FieldKind::Text, ""},
    {Field::PresetCB, "PresetCB", FieldKind::Flag, "1"},
    {Field::PresetDataCB, "PresetDataCB", FieldKind::Integer, "2"},
    {Field::WidthEdit, "WidthEdit", FieldKind::NumericText, "640"},
    {Field::HeightEdit, "HeightEdit", FieldKind::NumericText, "360"},
    {Field::aspectCB, "aspectCB", FieldKind::Flag, "1"},
    {Field::WidescreenCB, "WidescreenCB", FieldKind::Flag, "1"},
    {Field::AutoplayCB, "AutoplayCB", FieldKind::Flag, "1"},
    {Field::HideVideoControlsCB, "HideVideoControlsCB", FieldKind::Flag, "1"},
    {Field::HideBrandingCB, "HideBrandingCB", FieldKind::Flag, "1"},
    {Field::InsertTopBarCB, "InsertTopBarCB", FieldKind::Flag, "1"},
    {Field::TopColorEdit, "TopColorEdit", FieldKind::Colour, "#808080"},
    {Field::OverlayHeightEdit, "OverlayHeightEdit", FieldKind::NumericText, "50"},
    {Field::InsertImageOverlayCB, "InsertImageOverlayCB", FieldKind::Flag, "0"},
    {Field::ImageLocationEdit, "ImageLocationEdit", FieldKind::Text, ""},
    {Field::ImageLinkEdit, "ImageLinkEdit", FieldKind::Text, ""},
    {Field::InsertCustomOverlayCB, "InsertCustomOverlayCB", FieldKind::Flag, "0"},
    {Field::OverlayContentMemo, "OverlayContentMemo", FieldKind::Memo, ""},
    {Field::PrivacyModeCB, "PrivacyModeCB", FieldKind::Flag, "0"},
    {Field::StartAtEdit, "StartAtEdit", FieldKind::Text, ""},
    {Field::MuteCB, "MuteCB", FieldKind::Flag, "0"},
    {Field::LoopCB, "LoopCB", FieldKind::Flag, "0"},
    {Field::ModernAttributesCB, "ModernAttributesCB", FieldKind::Flag, "0"},
    {Field::PlayerTitleEdit, "PlayerTitleEdit", FieldKind::Text, "YouTube video player"},
    {Field::LazyLoadCB, "LazyLoadCB", FieldKind::Flag, "0"},
    {Field::ResponsiveCB, "ResponsiveCB", FieldKind::Flag, "0"},
    {Field::LitePlayerCB, "LitePlayerCB", FieldKind::Flag, "0"},
    {Field::EndAtEdit, "EndAtEdit", FieldKind::Text, ""},
    {Field::CaptionsCB, "CaptionsCB", FieldKind::Flag, "0"},
    {Field::CaptionLanguageEdit, "CaptionLanguageEdit", FieldKind::Text, ""},
    {Field::InterfaceLanguageEdit, "InterfaceLanguageEdit", FieldKind::Text, ""},
    {Field::PlaysInlineCB, "PlaysInlineCB", FieldKind::Flag, "0"},
    {Field::NoKeyboardCB, "NoKeyboardCB", FieldKind::Flag, "0"},
    {Field::NoFullscreenCB, "NoFullscreenCB", FieldKind::Flag, "0"},
    {Field::WhiteBarCB, "WhiteBarCB", FieldKind::Flag, "0"},
    {Field::CleanAddressCB, "CleanAddressCB", FieldKind::Flag, "0"},
}};

const FieldInfo& InfoOf(Field field) {
    return Fields[static_cast<int>(field)];
}

const FieldInfo* FindField(const QString& key) {
    // A linear scan over the rows. Keys match whatever their letter case, so "youtubeedit" finds
    // YouTubeEdit, and the first matching row wins.
    for (const FieldInfo& info : Fields) {
        if (key.compare(QLatin1String(info.key), Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

namespace {

// The address of the record's text member for a text-like field, or nullptr for any other field;
// StoredValue dereferences it only for the kinds that have a case here.
const QString* TextOf(const PlayerSettings& s, Field field) {
    switch (field) {
    case Field::YouTubeEdit: return &s.YouTubeEdit;
    case Field::WidthEdit: return &s.WidthEdit;
    case Field::HeightEdit: return &s.HeightEdit;
    case Field::OverlayHeightEdit: return &s.OverlayHeightEdit;
    case Field::ImageLocationEdit: return &s.ImageLocationEdit;
    case Field::ImageLinkEdit: return &s.ImageLinkEdit;
    case Field::OverlayContentMemo: return &s.OverlayContentMemo;
    case Field::StartAtEdit: return &s.StartAtEdit;
    case Field::PlayerTitleEdit: return &s.PlayerTitleEdit;
    case Field::EndAtEdit: return &s.EndAtEdit;
    case Field::CaptionLanguageEdit: return &s.CaptionLanguageEdit;
    case Field::InterfaceLanguageEdit: return &s.InterfaceLanguageEdit;
    default: return nullptr;
    }
}

// A field that is not a check box reads as false.
bool FlagOf(const PlayerSettings& s, Field field) {
    switch (field) {
    case Field::PresetCB: return s.PresetCB;
    case Field::aspectCB: return s.aspectCB;
    case Field::WidescreenCB: return s.WidescreenCB;
    case Field::AutoplayCB: return s.AutoplayCB;
    case Field::HideVideoControlsCB: return s.HideVideoControlsCB;
    case Field::HideBrandingCB: return s.HideBrandingCB;
    case Field::InsertTopBarCB: return s.InsertTopBarCB;
    case Field::InsertImageOverlayCB: return s.InsertImageOverlayCB;
    case Field::InsertCustomOverlayCB: return s.InsertCustomOverlayCB;
    case Field::PrivacyModeCB: return s.PrivacyModeCB;
    case Field::MuteCB: return s.MuteCB;
    case Field::LoopCB: return s.LoopCB;
    case Field::ModernAttributesCB: return s.ModernAttributesCB;
    case Field::LazyLoadCB: return s.LazyLoadCB;
    case Field::ResponsiveCB: return s.ResponsiveCB;
    case Field::LitePlayerCB: return s.LitePlayerCB;
    case Field::CaptionsCB: return s.CaptionsCB;
    case Field::PlaysInlineCB: return s.PlaysInlineCB;
    case Field::NoKeyboardCB: return s.NoKeyboardCB;
    case Field::NoFullscreenCB: return s.NoFullscreenCB;
    case Field::WhiteBarCB: return s.WhiteBarCB;
    case Field::CleanAddressCB: return s.CleanAddressCB;
    default: return false;
    }
}

// An integer in its stored form, or the field's default when it is not one.
int StoredInteger(const FieldInfo& info, const QString& value) {
    // The default goes through ReadInt32 too. For a flag row with default "1", a stored "yes"
    // gives 1 and checks the box; a default that is no integer gives 0.
    if (const auto number = ReadInt32(value))
        return *number;
    return ReadInt32(QLatin1String(info.defaultText)).value_or(0);
}

} // namespace

QString StoredValue(const PlayerSettings& s, Field field) {
    switch (InfoOf(field).kind) {
    case FieldKind::Text:
    case FieldKind::NumericText:
    case FieldKind::Memo: return *TextOf(s, field);
    // Flags are written as exactly "1" or "0", though reading them back accepts any integer.
    case FieldKind::Flag: return FlagOf(s, field) ? QStringLiteral("1") : QStringLiteral("0");
    // Only PresetDataCB has the Integer kind, so the preset row is returned without looking at the
    // field.
    case FieldKind::Integer: return QString::number(s.PresetDataCB);
    case FieldKind::Colour: return ColorToHtml(s.TopColorEdit);
    }
    // Reached only for a kind outside the enumerators, which the switch has no case for; the value
    // is then empty.
    return {};
}

void WriteStoredValue(PlayerSettings& s, Field field, const QString& value) {
    const FieldInfo& info = InfoOf(field);
    switch (info.kind) {
    case FieldKind::Text:
    case FieldKind::NumericText:
    case FieldKind::Memo: WriteText(s, field, value); break;
    // Any integer other than zero checks the box: "2" and "$1" read as checked, "0" and "-0" as
    // clear.
    case FieldKind::Flag: WriteFlag(s, field, StoredInteger(info, value) != 0); break;
    case FieldKind::Integer: WritePresetRow(s, StoredInteger(info, value)); break;
    // HtmlToColor parses the "#RRGGBB" form that StoredValue writes. When it raises a
    // ConversionError for a text that is no colour, WriteTopColor is never called and the record
    // keeps its colour.
    case FieldKind::Colour: WriteTopColor(s, HtmlToColor(value)); break;
    }
}

} // namespace cw
