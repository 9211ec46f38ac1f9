#pragma once

#include <QString>

#include <atomic>
#include <chrono>

namespace cw {

// The longest one fetch may take in all, however slowly the reply trickles in.
constexpr std::chrono::milliseconds FetchDeadline{15000};

// What may end a fetch early, besides the network.
struct FetchControl {
    std::chrono::milliseconds deadline = FetchDeadline;
    // Checked about ten times a second; once true the fetch ends as a failure.
    const std::atomic<bool>* cancel = nullptr;
};

// The final reply of a fetch: its HTTP status (0 when there was none: no connection, a time-out,
// the deadline, a cancel, a refused redirect, an over-long body) and its body, decoded by the
// charset the reply declares (UTF-8 when it declares none; empty when it does not decode).
struct HttpReply {
    int status = 0;
    QString body;
    bool ok() const { return status >= 200 && status <= 299; }
};

// One blocking HTTP GET. Every call starts with a fresh client and an empty cookie store;
// redirects are followed (at most 19, and never from https back to http), cookies set on the
// way are sent on the following hops. Connecting may take 5 s, the reply may pause for at most
// 4 s between two received bytes, and the whole call ends by control.deadline. Bodies above
// 1 MiB are refused. Nothing is reported and nothing is thrown.
HttpReply HttpGet(const QString& url, const FetchControl& control = {});

// The body of a final 2xx reply, or the empty text for any other outcome.
QString MyGetContents(const QString& url);

} // namespace cw
