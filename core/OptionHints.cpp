#include "OptionHints.h"

namespace cw {

bool DrawsOverPlayingVideo(const PlayerSettings& s) {
    // The bar is drawn only while the service's branding is reduced.
    const bool bar = s.HideBrandingCB && s.InsertTopBarCB;
    const bool overlay = s.InsertImageOverlayCB || s.InsertCustomOverlayCB;
    return (bar || overlay) && !s.LitePlayerCB;
}

bool UsesPlayerTitle(const PlayerSettings& s) {
    return s.ModernAttributesCB || s.LitePlayerCB;
}

} // namespace cw
