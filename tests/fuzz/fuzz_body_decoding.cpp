// Decoding a reply body: any Content-Type and body give a text or nothing, never a crash; the
// charset is found however its parameter is spelt or quoted; a body in UTF-8 (declared or by
// default) decodes exactly when it is valid UTF-8, and then to the same bytes.
//
// Input: the Content-Type value up to the first line feed, then the body.

#include "FuzzCheck.h"
#include "helpers/BodyDecoding.h"

#include <QByteArray>
#include <cstdint>

namespace {

// Strict UTF-8, written independently of Qt: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut off.
bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lf = input.indexOf('\n');
    const QByteArray contentType = lf < 0 ? input : input.left(lf);
    const QByteArray body = lf < 0 ? QByteArray() : input.mid(lf + 1);

    const QByteArray charset = cw::DeclaredCharset(contentType);
    const auto text = cw::DecodeBody(body, contentType);
    FUZZ_CHECK(charset.isEmpty() || contentType.contains(charset));
    FUZZ_CHECK(charset == charset.trimmed());

    // The same charset, declared in other spellings, decodes the same.
    if (!charset.isEmpty() && !charset.contains('"') && !charset.contains('\0')) {
        for (const QByteArray& other :
             {QByteArray("text/plain;charset=") + charset,
              QByteArray("text/plain; CharSet = \"") + charset + "\"",
              QByteArray("text/plain; format=flowed; charset=\" ") + charset + " \"; x=y"}) {
            FUZZ_CHECK(cw::DeclaredCharset(other) == charset);
            FUZZ_CHECK(cw::DecodeBody(body, other) == text);
        }
    }

    if (charset.isEmpty() || charset.toLower() == "utf-8") {
        FUZZ_CHECK(text == cw::DecodeBody(body, QByteArray()));
        FUZZ_CHECK(text.has_value() == IsValidUtf8(body));
        if (text) {
            // A leading byte-order mark is not part of the text.
            const QByteArray expected = body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body;
            FUZZ_CHECK(text->toUtf8() == expected);
        }
    }
    return 0;
}
