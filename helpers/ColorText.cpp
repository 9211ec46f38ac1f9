/*
 * Converts colours between the 0x00BBGGRR integer form and "#RRGGBB" text, with negative values
 * standing for entries of a fixed desktop scheme table.
 */
#include "ColorText.h"

#include "core/Errors.h"
#include "core/NumberText.h"

#include <array>

namespace cw {

TColor SchemeColor(int index) {
    // Index order of the desktop colour scheme (scroll bar, background, active caption, ...),
    // each as 0x00BBGGRR.
    static constexpr std::array<TColor, 31> scheme = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0,
    };
    // An index past the table, such as a low byte of 31 to 255, gives 0.
    if (index < 0 || index >= int(scheme.size()))
        return 0;
    return scheme[index];
}

QString ColorToHtml(TColor color) {
    // Only the low byte picks the entry; the rest of a negative value is ignored.
    if (color < 0)
        color = SchemeColor(color & 0xFF);
    // For 0x3C2B1A, red is 0x1A, green 0x2B and blue 0x3C, giving "#1A2B3C".
    const int red = color & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = (color >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor HtmlToColor(const QString& color) {
    if (color.isEmpty())
        return 0xFFFFFF;
    // Blue, green and red pieces, in that order, make the value 0x00BBGGRR.
    const QString text = QLatin1Char('$') + color.mid(5, 2) + color.mid(3, 2) + color.mid(1, 2);
    if (text.size() == 1)
        throw ConversionError(InvalidIntegerMessage(text));
    TColor value = 0;
    // Index 0 is the '$', so only the hex digits are read.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            throw ConversionError(InvalidIntegerMessage(text));
        value = value * 16 + digit; // at most six digits: never past 24 bits
    }
    return value;
}

} // namespace cw
