#include "HttpFetch.h"

#include "BodyDecoding.h"
#include "CurlLibrary.h"

#include <QByteArray>

#include <chrono>
#include <memory>

namespace cw {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char UserAgent[] = "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/535.2 (KHTML, like "
                             "Gecko) Chrome/15.0.874.121 Safari/535.2";
constexpr long ConnectTimeoutMs = 5000;
constexpr auto ReadTimeout = std::chrono::milliseconds(4000);
// The longest a single wait for the network lasts, so that an idle reply is noticed promptly.
constexpr auto PollSlice = std::chrono::milliseconds(100);
constexpr long MaxRedirects = 19;
constexpr qsizetype MaxBody = 1024 * 1024;

struct EasyDeleter {
    void operator()(CURL* h) const { Curl()->easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { Curl()->multi_cleanup(h); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// Keeps the easy handle attached to the multi handle for the transfer's duration; libcurl
// wants it detached before either is cleaned up.
class Attachment {
public:
    Attachment(CURLM* multi, CURL* easy) : m_multi(multi), m_easy(easy) {
        m_ok = Curl()->multi_add_handle(multi, easy) == CURLM_OK;
    }
    ~Attachment() {
        if (m_ok)
            Curl()->multi_remove_handle(m_multi, m_easy);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    bool ok() const { return m_ok; }

private:
    CURLM* m_multi;
    CURL* m_easy;
    bool m_ok = false;
};

// What the callbacks of one transfer share with the loop that drives it.
struct Transfer {
    CURL* easy = nullptr;
    QByteArray body;
    bool tooLarge = false;
    // The read time-out runs only while a request waits for its reply: it is switched off
    // while a connection is being opened (that has its own time-out) and on again just before
    // each request is sent, and every received header line or body chunk restarts it.
    bool idleClockRunning = false;
    Clock::time_point lastActivity = Clock::now();
    // Once a hop of the chain was on https, no later hop may go back to plain http: that
    // would hand the request (and the cookies of the chain) to anyone on the way.
    bool reachedHttps = false;
    bool downgraded = false;

    void touch() { lastActivity = Clock::now(); }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->touch();
    if (t->body.size() + qsizetype(n) > MaxBody) {
        t->tooLarge = true;
        return 0; // makes libcurl end the transfer with an error
    }
    t->body.append(data, qsizetype(n));
    return n;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->touch();
    return size * count;
}

int onSocketCreated(void* user, curl_socket_t, curlsocktype) {
    static_cast<Transfer*>(user)->idleClockRunning = false;
    return CURL_SOCKOPT_OK;
}

int onRequestAboutToBeSent(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    char* current = nullptr;
    Curl()->easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &current);
    const bool https = current && qstrnicmp(current, "https:", 6) == 0;
    if (https) {
        t->reachedHttps = true;
    } else if (t->reachedHttps) {
        t->downgraded = true;
        return CURL_PREREQFUNC_ABORT;
    }
    t->idleClockRunning = true;
    t->touch();
    return CURL_PREREQFUNC_OK;
}

bool configure(CURL* h, const QByteArray& url, Transfer& t) {
    t.easy = h;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && Curl()->easy_setopt(h, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.constData());
    // An empty cookie file turns on the handle's own in-memory cookie store.
    set(CURLOPT_COOKIEFILE, "");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, MaxRedirects);
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_USERAGENT, UserAgent);
    set(CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A chain that starts on https stays on it; the check before each request catches a chain
    // that reaches https later and then turns back.
    set(CURLOPT_REDIR_PROTOCOLS_STR,
        url.left(6).compare("https:", Qt::CaseInsensitive) == 0 ? "https" : "http,https");
    // No proxy, not even one named in the environment.
    set(CURLOPT_PROXY, "");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, &onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, &onHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    set(CURLOPT_SOCKOPTFUNCTION, &onSocketCreated);
    set(CURLOPT_SOCKOPTDATA, static_cast<void*>(&t));
    set(CURLOPT_PREREQFUNCTION, &onRequestAboutToBeSent);
    set(CURLOPT_PREREQDATA, static_cast<void*>(&t));
    return ok;
}

// Drives the transfer to its end; false when it failed, stalled, ran past its deadline, was
// cancelled or could not run.
bool perform(CURLM* multi, CURL* easy, Transfer& t, const FetchControl& control) {
    const Attachment attached(multi, easy);
    if (!attached.ok())
        return false;
    const auto deadline = Clock::now() + control.deadline;
    int running = 1;
    for (;;) {
        if (Curl()->multi_perform(multi, &running) != CURLM_OK)
            return false;
        if (running == 0)
            break;
        const auto now = Clock::now();
        if (now >= deadline || (control.cancel && control.cancel->load()))
            return false;
        auto wait = std::min<std::chrono::milliseconds>(
            PollSlice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                           std::chrono::milliseconds(1));
        if (t.idleClockRunning) {
            const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                    t.lastActivity);
            if (idle >= ReadTimeout)
                return false;
            wait = std::min(wait, ReadTimeout - idle);
        }
        if (Curl()->multi_poll(multi, nullptr, 0, int(wait.count()), nullptr) != CURLM_OK)
            return false;
    }
    int left = 0;
    while (CURLMsg* msg = Curl()->multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
            return msg->data.result == CURLE_OK;
    }
    return false;
}

HttpReply fetch(const QString& url, const FetchControl& control) {
    if (!Curl())
        return {};
    const EasyHandle easy(Curl()->easy_init());
    const MultiHandle multi(Curl()->multi_init());
    if (!easy || !multi)
        return {};
    Transfer t;
    if (!configure(easy.get(), url.toUtf8(), t) || !perform(multi.get(), easy.get(), t, control) ||
        t.tooLarge)
        return {};

    // A redirect without a target also ends here, as a 3xx.
    long status = 0;
    if (Curl()->easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status < 100 || status > 999)
        return {};

    const char* contentType = nullptr;
    Curl()->easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
    return {int(status), DecodeBody(t.body, QByteArray(contentType)).value_or(QString())};
}

} // namespace

HttpReply HttpGet(const QString& url, const FetchControl& control) {
    try {
        return fetch(url, control);
    } catch (...) {
        // Out of memory while growing the body, for instance: still just no answer.
        return {};
    }
}

QString MyGetContents(const QString& url) {
    const HttpReply reply = HttpGet(url);
    return reply.ok() ? reply.body : QString();
}

} // namespace cw
