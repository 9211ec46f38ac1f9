// Number reading and the dimension rules: a text is a 32-bit number or an error, never
// anything in between, and a rule either writes numbers or raises before writing. Go's pixel
// sizes are whole numbers from 1 to 65535 and nothing else.

#include "FuzzCheck.h"
#include "core/Dimensions.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto value = cw::ReadInt32(text)) {
        FUZZ_CHECK(cw::ReadInt32(QString::number(*value)) == value);
        FUZZ_CHECK(!text.isEmpty());
    }

    if (const auto pixels = cw::ReadPixelSize(text)) {
        FUZZ_CHECK(*pixels >= 1 && *pixels <= cw::MaxPixelSize);
        FUZZ_CHECK(cw::ReadInt32(cw::TrimControl(text)) == *pixels);
    }

    using Rule = void (*)(cw::PlayerSettings&);
    const Rule rules[] = {cw::WidthEditKeyUp, cw::HeightEditKeyUp, cw::WidescreenCBClick,
                          cw::StandardCBClick, cw::PresetDataCBChange};
    for (const Rule rule : rules) {
        for (const bool widescreen : {true, false}) {
            cw::PlayerSettings s;
            s.WidescreenCB = widescreen;
            s.WidthEdit = text;
            s.HeightEdit = text;
            s.PresetDataCB = size > 0 ? int(data[0]) - 128 : 0;
            const cw::PlayerSettings before = s;
            try {
                rule(s);
                // A computed size is a plain decimal number with the sign of the size it
                // came from: products are taken in 64 bits and never wrap.
                if (rule != cw::PresetDataCBChange) {
                    const auto source = cw::ReadInt32(cw::TrimControl(text));
                    for (const QString* size : {&s.WidthEdit, &s.HeightEdit}) {
                        if (*size == text)
                            continue;
                        bool ok = false;
                        const qlonglong value = size->toLongLong(&ok);
                        FUZZ_CHECK(ok && QString::number(value) == *size && source);
                        FUZZ_CHECK((value < 0) == (*source < 0) || value == 0);
                    }
                }
            } catch (const cw::ConversionError&) {
                FUZZ_CHECK(s == before);
            }
        }
    }
    return 0;
}
