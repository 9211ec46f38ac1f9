// Number reading and the dimension rules: a text is a 32-bit number or an error, never
// anything in between, and a rule either writes numbers or raises before writing.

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
                // A computed size is a plain decimal number.
                if (rule != cw::PresetDataCBChange) {
                    if (s.WidthEdit != before.WidthEdit)
                        FUZZ_CHECK(cw::ReadInt32(s.WidthEdit).has_value());
                    if (s.HeightEdit != before.HeightEdit)
                        FUZZ_CHECK(cw::ReadInt32(s.HeightEdit).has_value());
                }
            } catch (const cw::ConversionError&) {
                FUZZ_CHECK(s == before);
            }
        }
    }
    return 0;
}
