/*
 * Reads and tidies the texts of number fields: ReadInt32 parses a whole text strictly, StrToInt
 * turns its refusal into a ConversionError carrying InvalidIntegerMessage, and TrimControl cuts
 * blanks and control characters off both ends.
 */
#include "NumberText.h"

#include "Errors.h"

namespace cw {

std::optional<std::int32_t> ReadInt32(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // A hex mark may follow the sign: "$FF", "-x10" and "0X1f" read as 255, -16 and 31.
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') ||
                  text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // An empty text, a lone sign or a lone hex mark has no digits and is refused.
    if (i == n)
        return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::int64_t(1) << 31; // magnitude of the smallest value
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // Capping the magnitude at 2^31 as each digit comes in keeps the 64-bit sum from
        // overflowing, however many digits follow.
        if (value > limit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Only the negative side may reach 2^31: "-2147483648" passes, while "2147483648" and
    // "$80000000" are refused rather than wrapped.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QString InvalidIntegerMessage(const QString& text) {
    return QStringLiteral("''%1'' is not a valid integer value").arg(text);
}

std::int32_t StrToInt(const QString& text) {
    if (const auto value = ReadInt32(text))
        return *value;
    throw ConversionError(InvalidIntegerMessage(text));
}

QString TrimControl(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only codes up to 32 go, so other Unicode spaces stay; an all-blank text gives an empty
    // string.
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace cw
