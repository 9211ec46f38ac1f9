// Reading the video service's oEmbed answer: any bytes give a title and channel or nothing,
// never a crash; what is read is one clean line (no control characters, no line breaks, no
// bidirectional overrides, no lone surrogates, no blank at either end or twice in a row, at
// most the length limit) and reads back the same when written out again; blanks around the
// JSON change nothing; the judgement of a 200 reply agrees with the reading.
//
// Input: the answer body. The same bytes, as UTF-8, are also tried as a title and a channel.

#include "FuzzCheck.h"
#include "core/VideoCheck.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdint>

namespace {

bool IsCleanLine(const QString& text) {
    if (text.size() > cw::OEmbedTextLimit)
        return false;
    if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')) ||
        text.contains(QLatin1String("  ")))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        } else if (c != ' ' && QChar(c).isSpace()) {
            return false;
        }
    }
    return true;
}

QByteArray Answer(const QString& title, const QString& channel) {
    QJsonObject object;
    object.insert(QLatin1String("title"), title);
    object.insert(QLatin1String("author_name"), channel);
    object.insert(QLatin1String("type"), QLatin1String("video"));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void CheckInfo(const cw::OEmbedInfo& info) {
    FUZZ_CHECK(IsCleanLine(info.title));
    FUZZ_CHECK(IsCleanLine(info.channel));
    // Clean text passes through unchanged.
    const auto again = cw::ReadOEmbedAnswer(Answer(info.title, info.channel));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->title == info.title && again->channel == info.channel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));

    const auto info = cw::ReadOEmbedAnswer(body);
    if (info)
        CheckInfo(*info);
    if (body.size() + 4 <= cw::OEmbedAnswerLimit) {
        const auto padded = cw::ReadOEmbedAnswer(" \r\n" + body + "\t");
        FUZZ_CHECK(padded.has_value() == info.has_value());
        if (info)
            FUZZ_CHECK(padded->title == info->title && padded->channel == info->channel);
    }

    const cw::VideoCheckResult judged = cw::JudgeOEmbedReply(200, body);
    FUZZ_CHECK((judged.verdict == cw::VideoVerdict::Embeddable) == info.has_value());
    FUZZ_CHECK(judged.message.startsWith(QLatin1String("Embeddable")) == info.has_value());
    FUZZ_CHECK(!judged.message.contains(QLatin1Char('\n')));

    // The bytes as a title and as a channel: always read, always clean.
    const QString text = QString::fromUtf8(body);
    const auto named = cw::ReadOEmbedAnswer(Answer(text, text.left(text.size() / 2)));
    FUZZ_CHECK(named.has_value());
    CheckInfo(*named);
    return 0;
}
