#pragma once

#include "core/PlayerSettings.h"

#include <QString>

namespace cw {

// "#RRGGBB" with upper-case digits. A negative value is first resolved to the desktop
// scheme colour whose index is its low byte.
QString ColorToHtml(TColor color);

// Reads "#RRGGBB" (either case) back into a colour; the empty text is white. Raises a
// ConversionError for a text that is not a colour.
TColor HtmlToColor(const QString& color);

// The plain colour of a desktop scheme colour index (the classic defaults of the scheme).
TColor SchemeColor(int index);

} // namespace cw
