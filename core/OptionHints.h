#pragma once

#include "PlayerSettings.h"

#include <QString>

// What the window tells the user about a combination of options.
namespace cw {

inline const QString OverPlayerNotice = QStringLiteral(
    u"YouTube's rules do not allow drawing over a playing video. With \u201cLoad the player only "
    u"when clicked\u201d the bar and the overlay cover the poster only.");

// True when the snippet would draw the top bar or the overlay over the playing player, which
// the player's rules forbid: they are chosen and the player is not loaded on a click.
bool DrawsOverPlayingVideo(const PlayerSettings& s);

// True when the title field goes into the snippet: the frame's title with today's
// attributes, the play button's label with the click-to-load player.
bool UsesPlayerTitle(const PlayerSettings& s);

} // namespace cw
