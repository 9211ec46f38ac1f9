#pragma once

#include "PlayerSettings.h"
#include "SettingsFields.h"

// What writing into the editor controls does to the record: the radio pairs, the 16:9 rule,
// the overlay exclusion rule, "0" for an empty number. The window, the project file and the
// command line all write through these, so that they behave alike.
namespace cw {

// A text, numeric text or multi-line field. Runs no rule.
void WriteText(PlayerSettings& s, Field field, const QString& text);
// A check box or the first button of a radio pair.
void WriteFlag(PlayerSettings& s, Field field, bool set);
// Selects a preset row; an index outside 0..5 selects none (-1). Runs no rule.
void WritePresetRow(PlayerSettings& s, int row);
void WriteTopColor(PlayerSettings& s, TColor color);

// Writes every field of record into s, in field order, each with its effects.
void WritePlayerSettings(PlayerSettings& s, const PlayerSettings& record);

// The Defaults command after its confirmation: the settings back to their defaults; the link,
// the start and end times, the banner addresses and the custom HTML stay.
void ResetToDefaults(PlayerSettings& s);

// The overlay exclusion rule, after the flag of its name changed: the flag changed last wins.
void InsertImageOverlayCBClick(PlayerSettings& s);
void InsertCustomOverlayCBClick(PlayerSettings& s);

// Line breaks of any kind (CR LF, lone CR, lone LF) as CR LF.
QString WithCrLf(const QString& text);

} // namespace cw
