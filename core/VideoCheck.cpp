/*
 * Turns an oEmbed reply into a verdict and a one-line message. JudgeOEmbedReply picks the verdict
 * from the HTTP status; for a 200 it hands the body to ReadOEmbedAnswer, which parses the JSON and
 * passes title and author_name through OneLine before EmbeddableMessage words them.
 * OEmbedRequestAddress builds the address the caller fetches, nesting the watch address as a
 * percent-encoded url parameter. Sending the request and getting its status and body is the
 * caller's job.
 */
#include "VideoCheck.h"

#include "EmbedCode.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#ifndef CLIPWRIGHT_OEMBED_URL
#error "CLIPWRIGHT_OEMBED_URL must be set by the build"
#endif

namespace cw {

namespace {

// Characters that would let a title reorder the rest of the line it is shown in.
bool IsBidiControl(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsBreakOrControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// One line of plain text that cannot disturb where it is shown.
QString OneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid high-low pair is copied whole and i skips its second half; a lone high or low
        // surrogate becomes U+FFFD, so the result is always well-formed UTF-16.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            line += text[i];
            line += text[++i];
        } else if (QChar::isSurrogate(c)) {
            line += QChar(QChar::ReplacementCharacter);
        } else if (IsBreakOrControl(c)) {
            line += QLatin1Char(' ');
        } else if (!IsBidiControl(c)) {
            line += text[i];
        }
    }
    // simplified() collapses the blanks left by replaced controls into single blanks and trims
    // both ends, so a title of "A\n\nB" ends as "A B".
    line = line.simplified();
    if (line.size() > OEmbedTextLimit) {
        qsizetype cut = OEmbedTextLimit;
        // Never keep half of a pair.
        if (line[cut - 1].isHighSurrogate())
            --cut;
        line.truncate(cut);
        // Cutting can leave a blank at the new end, which trimmed() removes, so the result may be
        // shorter than the limit.
        line = line.trimmed();
    }
    return line;
}

QString EmbeddableMessage(const OEmbedInfo& info) {
    if (info.title.isEmpty())
        return QStringLiteral("Embeddable.");
    if (info.channel.isEmpty())
        return QStringLiteral("Embeddable: %1").arg(info.title);
    return QStringLiteral("Embeddable: %1 \u2014 %2").arg(info.title, info.channel);
}

} // namespace

QString DefaultOEmbedURL() {
    return QStringLiteral(CLIPWRIGHT_OEMBED_URL);
}

QString WatchAddress(const QString& videoId) {
    return VideoServiceAddress + QStringLiteral("/watch?v=") + videoId;
}

QString OEmbedRequestAddress(const QString& oembedURL, const QString& videoId) {
    return oembedURL + QStringLiteral("?url=") +
           QString::fromLatin1(QUrl::toPercentEncoding(WatchAddress(videoId))) +
           QStringLiteral("&format=json");
}

std::optional<OEmbedInfo> ReadOEmbedAnswer(const QByteArray& body) {
    if (body.size() > OEmbedAnswerLimit)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject answer = document.object();
    return OEmbedInfo{OneLine(answer.value(QLatin1String("title")).toString()),
                      OneLine(answer.value(QLatin1String("author_name")).toString())};
}

VideoCheckResult JudgeOEmbedReply(int status, const QByteArray& body) {
    VideoCheckResult result;
    switch (status) {
    case 0: result.message = ServiceUnreachableMessage; return result;
    case 200:
        // A 200 whose body cannot be read leaves the verdict at its NoAnswer default; only the
        // message sets it apart.
        if (const auto info = ReadOEmbedAnswer(body)) {
            result.verdict = VideoVerdict::Embeddable;
            result.info = *info;
            result.message = EmbeddableMessage(*info);
        } else {
            result.message = UnreadableAnswerMessage;
        }
        return result;
    case 400:
    case 404:
        result.verdict = VideoVerdict::NotFound;
        result.message = VideoNotFoundMessage;
        return result;
    case 401:
        result.verdict = VideoVerdict::NotEmbeddable;
        result.message = NotEmbeddableMessage;
        return result;
    // Any other status, such as 500, also stays NoAnswer, with the number put into the message.
    default: result.message = ServiceErrorMessage.arg(status); return result;
    }
}

} // namespace cw
