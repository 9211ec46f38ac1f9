#pragma once

#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace cw {

// How the version check and the new-version dialog fetch a text: the body, or the empty text
// when there is no answer. MyGetContents in the program; tests may wrap it.
using FetchFunction = std::function<QString(const QString& url)>;

// The token that makes each request address differ from the last, so that no cache answers in
// place of the endpoint: the time of day as a fraction of a day, written with up to 15
// significant digits (scientific below 0.00001), with the dots removed. 18:00 gives "075".
QString CacheBreakingToken(const QTime& timeOfDay);
QString CacheBreakingToken(); // for the local time now

// An optional "+", then one to four dot-separated decimal numbers, each 0..65535 ("1.0.0.5",
// "2.0", "+1.0.0.5"); anything else, blanks included, is no version.
std::optional<QList<int>> ParseVersion(const QString& text);

// Compares part by part as numbers, missing parts counting 0: negative when a is older than b,
// 0 when equal, positive when newer. 1.0.0.10 is newer than 1.0.0.9, 2.0 newer than 1.0.0.4.
int CompareVersions(const QList<int>& a, const QList<int>& b);

// What a run lasts beyond: a check runs only while VersionCheckCount is 0.
struct VersionCheckState {
    int VersionCheckCount = 0;
    QString SOFTCHECKEDVERSION; // the trimmed answer last received
};

enum class VersionCheckOutcome {
    AlreadyDone, // a check had completed before; nothing asked
    NoAnswer,    // unreachable, or an answer (or own version) that is no version: not counted
    UpToDate,    // the endpoint's version is not newer: counted, nothing shown
    NewerShown,  // the dialog was shown and has been closed: counted
};

// An endpoint's address with the cache-breaking token as its whole query.
QString VersionRequestURL(const QString& endpoint);

// What the version endpoint's answer (untrimmed; empty when there was none) means against
// SOFTVERSION: NoAnswer, UpToDate, or NewerShown when the dialog is to be shown. Stores the
// trimmed answer in state.SOFTCHECKEDVERSION; counting the check is the caller's, once the
// dialog (if any) has been closed.
VersionCheckOutcome JudgeVersionAnswer(VersionCheckState& state, const QString& SOFTVERSION,
                                       const QString& answer);

// Asks VersionURL + "?" + token for the newest version and compares it with SOFTVERSION.
// When the answer is newer, showDialog runs with the announced version (also stored in
// state.SOFTCHECKEDVERSION) and must show the new-version dialog modally, returning once it is
// closed. Failures are silent; an exception from fetch or showDialog leaves the check
// uncounted and goes no further.
VersionCheckOutcome RunVersionCheck(VersionCheckState& state, const QString& SOFTVERSION,
                                    const QString& VersionURL,
                                    const std::function<void(const QString& available)>& showDialog,
                                    const FetchFunction& fetch = {});

} // namespace cw
