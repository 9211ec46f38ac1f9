/*
 * Builds the version request address and judges the endpoint's answer. CacheBreakingToken turns
 * the time of day into a digit string for the query, ParseVersion and CompareVersions read and
 * order dotted versions, and RunVersionCheck fetches, judges through JudgeVersionAnswer, shows the
 * dialog and counts the check in the caller's state, which makes any later run return at once.
 */
#include "VersionCheck.h"

#include "core/NumberText.h"
#include "helpers/HttpFetch.h"

#include <cmath>

namespace cw {

QString CacheBreakingToken(const QTime& timeOfDay) {
    constexpr double MsPerDay = 24.0 * 60 * 60 * 1000;
    const double fraction = timeOfDay.msecsSinceStartOfDay() / MsPerDay;
    QString text;
    // Exactly midnight gives "0", since log10 below would have no finite value.
    if (fraction == 0) {
        text = QStringLiteral("0");
    } else if (fraction < 1e-5) {
        text = QString::number(fraction, 'e', 14);
        // Trailing zeros of the mantissa go, as in the plain form.
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        qsizetype end = e;
        while (end > 0 && text[end - 1] == QLatin1Char('0'))
            --end;
        if (end > 0 && text[end - 1] == QLatin1Char('.'))
            --end;
        text = text.left(end) + text.mid(e);
    } else {
        // Plain notation with 15 significant digits, without trailing zeros.
        const int decimals = 14 - int(std::floor(std::log10(fraction)));
        text = QString::number(fraction, 'f', decimals);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.remove(QLatin1Char('.'));
}

QString CacheBreakingToken() {
    return CacheBreakingToken(QTime::currentTime());
}

std::optional<QList<int>> ParseVersion(const QString& text) {
    // Only one leading "+" is skipped; "++1" fails on the non-digit.
    const qsizetype sign = text.startsWith(QLatin1Char('+')) ? 1 : 0;
    const QStringList parts = text.mid(sign).split(QLatin1Char('.'));
    if (parts.size() > 4)
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
            // The cap is checked after every digit, so value stays far from int overflow however
            // long the part is.
            if (value > 65535)
                return std::nullopt;
        }
        numbers.append(value);
    }
    return numbers;
}

int CompareVersions(const QList<int>& a, const QList<int>& b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString VersionRequestURL(const QString& endpoint) {
    return endpoint + QLatin1Char('?') + CacheBreakingToken();
}

VersionCheckOutcome JudgeVersionAnswer(VersionCheckState& state, const QString& SOFTVERSION,
                                       const QString& answer) {
    if (state.VersionCheckCount != 0)
        return VersionCheckOutcome::AlreadyDone;
    const QString s = TrimControl(answer);
    // Stored before parsing, so even an answer that is no version replaces the previous one.
    state.SOFTCHECKEDVERSION = s;
    const auto checkedVersion = ParseVersion(s);
    const auto thisVersion = ParseVersion(SOFTVERSION);
    // An empty answer splits into one empty part and parses as no version, so a failed fetch ends
    // as NoAnswer.
    if (!checkedVersion || !thisVersion)
        return VersionCheckOutcome::NoAnswer;
    return CompareVersions(*checkedVersion, *thisVersion) > 0 ? VersionCheckOutcome::NewerShown
                                                              : VersionCheckOutcome::UpToDate;
}

VersionCheckOutcome RunVersionCheck(VersionCheckState& state, const QString& SOFTVERSION,
                                    const QString& VersionURL,
                                    const std::function<void(const QString& available)>& showDialog,
                                    const FetchFunction& fetch) {
    if (state.VersionCheckCount != 0)
        return VersionCheckOutcome::AlreadyDone;
    try {
        // MyGetContents is used when no fetch is given.
        const FetchFunction get = fetch ? fetch : FetchFunction(MyGetContents);
        const QString answer = get(VersionRequestURL(VersionURL));
        const VersionCheckOutcome outcome = JudgeVersionAnswer(state, SOFTVERSION, answer);
        if (outcome == VersionCheckOutcome::NewerShown && showDialog)
            showDialog(state.SOFTCHECKEDVERSION);
        // NoAnswer leaves the count at 0, so the next run asks again; the count rises only after
        // showDialog has returned.
        if (outcome != VersionCheckOutcome::NoAnswer)
            ++state.VersionCheckCount;
        return outcome;
    } catch (...) {
        // An exception skips the counting, so the check stays open.
        return VersionCheckOutcome::NoAnswer;
    }
}

} // namespace cw
