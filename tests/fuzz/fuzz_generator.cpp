// The generator on records built from arbitrary bytes, at every time of day: the snippet keeps
// its markers and its two line breaks, and no value breaks out of its attribute.

#include "FuzzCheck.h"
#include "core/EmbedCode.h"

#include <QString>
#include <QTime>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString Text(FuzzedDataProvider& in) {
    const std::string bytes = in.ConsumeRandomLengthString(300);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Walks the tags outside script elements: every attribute value is quoted and holds no quote
// or angle bracket. Returns false on any tag that does not parse.
bool AttributesAreClean(const QString& html) {
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        if (html[i] != QLatin1Char('<')) {
            if (html[i] == QLatin1Char('>'))
                return false;
            ++i;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i);
            if (end < 0)
                return false;
            i = end + 3;
            continue;
        }
        const bool script = html.mid(i, 7) == QLatin1String("<script");
        ++i;
        while (i < n && html[i] != QLatin1Char('>')) {
            if (html[i] == QLatin1Char('"')) {
                const qsizetype close = html.indexOf(QLatin1Char('"'), i + 1);
                if (close < 0)
                    return false;
                const QString value = html.mid(i + 1, close - i - 1);
                if (value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('>')))
                    return false;
                i = close + 1;
                // After a value: a blank, the end of the tag, or the self-closing slash.
                if (i < n && html[i] != QLatin1Char(' ') && html[i] != QLatin1Char('>'))
                    return false;
                continue;
            }
            if (html[i] == QLatin1Char('<'))
                return false;
            ++i;
        }
        if (i >= n)
            return false;
        ++i;
        if (script) { // the script's text is code, not markup
            const qsizetype end = html.indexOf(QLatin1String("</script>"), i);
            if (end < 0)
                return false;
            i = end + 9;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    cw::PlayerSettings s;
    s.PresetCB = in.ConsumeBool();
    s.PresetDataCB = in.ConsumeIntegralInRange(-2, 7);
    s.AutoplayCB = in.ConsumeBool();
    s.HideVideoControlsCB = in.ConsumeBool();
    s.HideBrandingCB = in.ConsumeBool();
    s.InsertTopBarCB = in.ConsumeBool();
    s.TopColorEdit = in.ConsumeIntegral<cw::TColor>();
    s.InsertImageOverlayCB = in.ConsumeBool();
    s.InsertCustomOverlayCB = in.ConsumeBool();
    const QTime time = QTime::fromMSecsSinceStartOfDay(in.ConsumeIntegralInRange(0, 86399999));
    s.WidthEdit = Text(in);
    s.HeightEdit = Text(in);
    s.OverlayHeightEdit = Text(in);
    s.ImageLocationEdit = Text(in);
    s.ImageLinkEdit = Text(in);
    s.YouTubeEdit = Text(in);
    s.OverlayContentMemo = Text(in);
    s.PrivacyModeCB = in.ConsumeBool();
    s.MuteCB = in.ConsumeBool();
    s.LoopCB = in.ConsumeBool();
    s.ModernAttributesCB = in.ConsumeBool();
    s.LazyLoadCB = in.ConsumeBool();
    s.ResponsiveCB = in.ConsumeBool();
    s.StartAtEdit = Text(in);
    s.PlayerTitleEdit = Text(in);
    s.LitePlayerCB = in.ConsumeBool();
    s.CaptionsCB = in.ConsumeBool();
    s.PlaysInlineCB = in.ConsumeBool();
    s.NoKeyboardCB = in.ConsumeBool();
    s.NoFullscreenCB = in.ConsumeBool();
    s.WhiteBarCB = in.ConsumeBool();
    s.CleanAddressCB = in.ConsumeBool();
    s.EndAtEdit = Text(in);
    s.CaptionLanguageEdit = Text(in);
    s.InterfaceLanguageEdit = Text(in);

    const cw::EmbedCode code = cw::GenerateEmbedCode(s, time);
    if (!code.ok) {
        FUZZ_CHECK(code.text == cw::BadLinkMessage || code.text == cw::BannerLocationMessage ||
                   code.text == cw::BannerLinkMessage || code.text == cw::StartTimeMessage ||
                   code.text == cw::EndTimeMessage || code.text == cw::EndBeforeStartMessage ||
                   code.text == cw::CaptionLanguageMessage ||
                   code.text == cw::InterfaceLanguageMessage || code.text == cw::WidthMessage ||
                   code.text == cw::HeightMessage || code.text == cw::OverlayHeightMessage ||
                   code.text == cw::PresetRowMessage);
        return 0;
    }
    const QString& snippet = code.text;
    FUZZ_CHECK(snippet.startsWith(QStringLiteral("<!-- start of Clipwright Code -->\r\n")));
    FUZZ_CHECK(snippet.endsWith(QStringLiteral("\r\n<!-- end of Clipwright Code -->")));
    FUZZ_CHECK(cw::GenerateEmbedCode(s, time).text == snippet); // same inputs, same bytes

    // Only the custom HTML, which is HTML by intent, may bring line breaks or markup of its own.
    cw::PlayerSettings plain = s;
    plain.OverlayContentMemo = QStringLiteral("custom");
    const QString checked = cw::GenerateEmbedCode(plain, time).text;
    FUZZ_CHECK(checked.count(QLatin1Char('\n')) == 2 && checked.count(QLatin1Char('\r')) == 2);
    FUZZ_CHECK(AttributesAreClean(checked));
    return 0;
}
