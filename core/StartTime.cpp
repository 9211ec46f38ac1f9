/*
 * Turns the start and end times a user types, or a link's t= or start= parameter, into whole
 * seconds, refusing values below zero or over a year.
 */
#include "StartTime.h"

#include "NumberText.h"

#include <QRegularExpression>

namespace cw {

namespace {

constexpr qint64 MaxSeconds = 24 * 3600 * 365; // a year: longer than any video

std::optional<int> Checked(qint64 seconds) {
    if (seconds < 0 || seconds > MaxSeconds)
        return std::nullopt;
    return int(seconds);
}

} // namespace

std::optional<int> ReadStartTime(const QString& text) {
    const QString t = TrimControl(text);
    // Clock form: "90", "1:30" (90) or "1:02:03" (3723); a part may exceed 59, so "1:90" gives
    // 150.
    static const QRegularExpression clock(
        QStringLiteral("^(?:(?:(\\d{1,6}):)?(\\d{1,6}):)?(\\d{1,7})$"));
    // Unit form: "1h2m3s" (3723) or "2m" (120). The lookahead demands a digit first, so an empty
    // text matches neither form.
    static const QRegularExpression units(
        QStringLiteral("^(?=\\d)(?:(\\d{1,6})h)?(?:(\\d{1,6})m)?(?:(\\d{1,7})s)?$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* form : {&clock, &units}) {
        const QRegularExpressionMatch m = form->match(t);
        if (!m.hasMatch())
            continue;
        // A part the match left out captures empty text, which converts to 0.
        const qint64 h = m.captured(1).toLongLong();
        const qint64 min = m.captured(2).toLongLong();
        const qint64 s = m.captured(3).toLongLong();
        return Checked(h * 3600 + min * 60 + s);
    }
    return std::nullopt;
}

std::optional<int> LinkStartTime(const QString& link) {
    // The parameter must start a query or fragment parameter, as "v=" does.
    static const QRegularExpression param(QStringLiteral("[?&;#](?:t|start)=([^&#;\"'\\s]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Each t= or start= is tried in turn, and the first that reads as a time wins; "&format=1" is
    // skipped because its "t=" follows a letter.
    QRegularExpressionMatchIterator it = param.globalMatch(link);
    while (it.hasNext()) {
        if (const auto seconds = ReadStartTime(it.next().captured(1)))
            return seconds;
    }
    return std::nullopt;
}

} // namespace cw
