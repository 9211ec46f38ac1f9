// Colour texts: any text either converts or raises the conversion error; every plain colour
// survives a round trip through its text.

#include "FuzzCheck.h"
#include "core/Errors.h"
#include "helpers/ColorText.h"

#include <QString>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const cw::TColor color = cw::HtmlToColor(text);
        // A colour parsed from any text must fit in 24 bits and come back unchanged through its
        // own text.
        FUZZ_CHECK(color >= 0 && color <= 0xFFFFFF);
        FUZZ_CHECK(cw::HtmlToColor(cw::ColorToHtml(color)) == color);
    } catch (const cw::ConversionError& e) {
        FUZZ_CHECK(e.message().startsWith(QStringLiteral("''$")));
        FUZZ_CHECK(e.message().endsWith(QStringLiteral("'' is not a valid integer value")));
    }
    // Raw input bits, including negative values or bits above 24, must still give a
    // seven-character upper-case text that parses back within 24 bits.
    if (size >= 4) {
        cw::TColor any;
        std::memcpy(&any, data, sizeof any);
        const QString html = cw::ColorToHtml(any);
        FUZZ_CHECK(html.size() == 7 && html[0] == QLatin1Char('#'));
        FUZZ_CHECK(html == html.toUpper());
        FUZZ_CHECK((cw::HtmlToColor(html) & 0xFFFFFF) == cw::HtmlToColor(html));
    }
    return 0;
}
