// Version answers: a text is a version (an optional "+", then one to four dot-separated decimal
// numbers, each at most 65535) or none, exactly; a version prints back to the same parts; comparing
// is antisymmetric, ignores trailing zero parts and agrees with comparing the parts in order; the
// check trims the answer before reading it and shows the dialog exactly when the answer is newer.
//
// Input: the answer, then optionally a NUL byte and the program's own version.

#include "FuzzCheck.h"
#include "core/NumberText.h"
#include "online/VersionCheck.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cw {
// The check's default fetch; every call here hands its own, and the fuzz build has no libcurl.
QString MyGetContents(const QString&) {
    return {};
}
} // namespace cw

namespace {

// What a version looks like, written independently of the parser.
bool LooksLikeVersion(const QString& text) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]+(\\.[0-9]+){0,3}")));
    if (!form.match(text).hasMatch())
        return false;
    const QString unsigned_ = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    for (const QString& part : unsigned_.split(QLatin1Char('.'))) {
        qsizetype first = 0;
        while (first + 1 < part.size() && part[first] == QLatin1Char('0'))
            ++first;
        const QString digits = part.mid(first);
        if (digits.size() > 5 || digits.toInt() > 65535)
            return false;
    }
    return true;
}

QString Print(const QList<int>& version) {
    QStringList parts;
    for (int n : version)
        parts << QString::number(n);
    return parts.join(QLatin1Char('.'));
}

// The order of versions: parts compared in turn, a missing part counting 0.
int Order(QList<int> a, QList<int> b) {
    const qsizetype n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end()))
        return -1;
    return a == b ? 0 : 1;
}

void CheckOrder(const QList<int>& a, const QList<int>& b) {
    const int ab = cw::CompareVersions(a, b);
    FUZZ_CHECK(ab == Order(a, b));
    FUZZ_CHECK(cw::CompareVersions(b, a) == -ab);
    FUZZ_CHECK(cw::CompareVersions(a, a) == 0);
    FUZZ_CHECK(cw::CompareVersions(a + QList<int>{0}, b) == ab);
}

// Up to four parts 0..65535 taken from raw bytes, so that the order is also tried on versions
// that the text form rarely reaches.
QList<int> PartsOf(const std::uint8_t* data, std::size_t size) {
    QList<int> parts;
    for (std::size_t i = 0; i + 1 < size && parts.size() < 4; i += 2)
        parts.append(data[i] << 8 | data[i + 1]);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t answerSize = nul ? std::size_t(nul - data) : size;
    const QString answer =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(answerSize));
    const QString own = nul ? QString::fromUtf8(reinterpret_cast<const char*>(nul + 1),
                                                qsizetype(size - answerSize - 1))
                            : QStringLiteral("1.0.0.1");

    const auto version = cw::ParseVersion(answer);
    FUZZ_CHECK(version.has_value() == LooksLikeVersion(answer));
    if (version) {
        FUZZ_CHECK(!version->isEmpty() && version->size() <= 4);
        for (int part : *version)
            FUZZ_CHECK(part >= 0 && part <= 65535);
        FUZZ_CHECK(cw::ParseVersion(Print(*version)) == version);
    }

    const auto ownVersion = cw::ParseVersion(own);
    if (version && ownVersion)
        CheckOrder(*version, *ownVersion);
    CheckOrder(PartsOf(data, answerSize), PartsOf(data + answerSize, size - answerSize));

    // The check as the program runs it, with the answer padded by line ends and blanks.
    for (const QString& padding : {QString(), QStringLiteral("\r\n \t")}) {
        const QString reply = padding + answer + padding;
        const QString trimmed = cw::TrimControl(reply);
        cw::VersionCheckState state;
        QString shown;
        const auto outcome = cw::RunVersionCheck(
            state, own, QStringLiteral("http://127.0.0.1/version.php"),
            [&](const QString& available) { shown = available; },
            [&](const QString&) { return reply; });
        FUZZ_CHECK(state.SOFTCHECKEDVERSION == trimmed);
        const auto checked = cw::ParseVersion(trimmed);
        if (!checked || !ownVersion) {
            FUZZ_CHECK(outcome == cw::VersionCheckOutcome::NoAnswer);
            FUZZ_CHECK(state.VersionCheckCount == 0);
        } else if (cw::CompareVersions(*checked, *ownVersion) > 0) {
            FUZZ_CHECK(outcome == cw::VersionCheckOutcome::NewerShown);
            FUZZ_CHECK(shown == trimmed && state.VersionCheckCount == 1);
        } else {
            FUZZ_CHECK(outcome == cw::VersionCheckOutcome::UpToDate);
            FUZZ_CHECK(shown.isNull() && state.VersionCheckCount == 1);
        }
        if (version)
            FUZZ_CHECK(checked == version);
    }
    return 0;
}
