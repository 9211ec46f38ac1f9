#pragma once

#include "core/PlayerSettings.h"

#include <QString>

namespace cw {

inline const QString ProjectExtension = QStringLiteral("cwpf");

// Writes every field of s into the project file at path (its extension already forced by the
// caller). An existing file is updated in place and atomically: keys that are not ours stay.
// Raises FileError "Unable to write to %s"; the earlier file is then intact.
void SaveProject(const QString& path, const PlayerSettings& s);

// Reads the project file at path and returns what the window holds after writing it over
// current, with the effects of each write. Whole or nothing: a colour or width that cannot be
// read raises ConversionError before anything is applied. Only a regular, readable file that
// holds the section "SETTINGS" opens; anything else raises FileError "Cannot open file \"%s\".
// %s" with the reason, or "\"%s\" is not a Clipwright project file.".
PlayerSettings OpenProject(const QString& path, const PlayerSettings& current);

} // namespace cw
