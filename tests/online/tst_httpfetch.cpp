/*
 * Exercises cw::MyGetContents, cw::HttpGet and cw::BackgroundFetch against the local HttpFixture
 * server, whose paths answer with chosen bodies, statuses, redirects, charsets, sizes, silences
 * and trickles. The table rows fix which replies become text and which become an empty string,
 * because every failure of MyGetContents shows up only as an empty result. The timing tests
 * bracket three limits: the idle read time-out of about 4 s, the connect time-out of about 5 s and
 * the whole-call cw::FetchDeadline. The background tests check four things about the finished
 * signal: it carries the url, status and body, it reaches the owner's thread, only the latest
 * request answers, and destruction does not wait for a pending fetch.
 */
#include "HttpFixture.h"
#include "helpers/HttpFetch.h"
#include "online/BackgroundFetch.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using cw::MyGetContents;

class TestHttpFetch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void replies_data();
    void replies();
    void refusedAddresses_data();
    void refusedAddresses();
    void cookiesAreForgottenBetweenCalls();
    void proxyFromEnvironmentIsNotUsed();
    void silentServerGivesUpAfterFourSeconds();
    void connectionThatNeverOpensGivesUpAfterFiveSeconds();
    void slowTrickleIsNotCut();
    void endlessTrickleEndsByTheDeadline();
    void backgroundAnswerArrivesOnTheOwnersThread_data();
    void backgroundAnswerArrivesOnTheOwnersThread();
    void backgroundFetchKeepsOnlyTheLatestRequest();
    void backgroundFetchGoesAwayAtOnceWhileWaiting();

private:
    // Held by pointer so the server starts in initTestCase and a failed start is reported there.
    // QTest runs initTestCase before any _data function, so refusedAddresses_data can already use
    // it.
    std::unique_ptr<HttpFixture> m_http;
};

void TestHttpFetch::initTestCase() {
    m_http = std::make_unique<HttpFixture>();
    QVERIFY2(m_http->ok(), "the test HTTP server did not start");
}

void TestHttpFetch::replies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    // The part after /text/ is percent-decoded and sent back as the body, so "%2C%20" comes back
    // as ", ".
    QTest::newRow("body") << "/text/Hello%2C%20Clipwright"
                          << "Hello, Clipwright";
    // Leading and trailing blanks and line breaks are kept: MyGetContents does no trimming.
    QTest::newRow("blanks and line breaks kept") << "/text/%20%0D%0A%091.0.0.5%20%0A"
                                                 << " \r\n\t1.0.0.5 \n";
    QTest::newRow("empty body") << "/size/0"
                                << "";
    // Error statuses give empty text even when the server sends a page with them. The background
    // test further down shows HttpGet itself keeps that page together with its 404.
    QTest::newRow("404 with an HTML page") << "/status/404"
                                           << "";
    QTest::newRow("401 demands credentials") << "/status/401"
                                             << "";
    QTest::newRow("500") << "/status/500"
                         << "";
    QTest::newRow("one redirect") << "/redirect/1"
                                  << "1.0.0.5";
    // 19 hops are followed and 20 are not, so the redirect limit lies between the two rows.
    QTest::newRow("19 redirects") << "/redirect/19"
                                  << "1.0.0.5";
    QTest::newRow("20 redirects") << "/redirect/20"
                                  << "";
    QTest::newRow("redirect without target") << "/no-target"
                                             << "";
    QTest::newRow("redirect to a file") << "/to-file"
                                        << "";
    // A cookie set on a redirect hop must reach the target within the same call.
    // cookiesAreForgottenBetweenCalls checks the other half: nothing is carried over to the next
    // call.
    QTest::newRow("cookie set on a redirect, required by the target") << "/set-cookie-and-go"
                                                                      << "welcome in";
    // /typed/<content type>/<body bytes>: the body bytes are decoded by the declared charset. The
    // next row shows that a quoted charset name in another letter case is accepted too.
    QTest::newRow("ISO-8859-1")
        << "/typed/text%2Fplain%3B%20charset%3DISO-8859-1/Gr%FC%DFe%20caf%E9"
        << "Grüße café";
    QTest::newRow("quoted charset, other case")
        << "/typed/text%2Fhtml%3Bcharset%3D%22iso-8859-1%22/%E9t%E9"
        << "été";
    QTest::newRow("windows-1251")
        << "/typed/text%2Fplain%3B%20charset%3Dwindows-1251/%CF%F0%E8%E2%E5%F2"
        << "Привет";
    QTest::newRow("no charset is UTF-8") << "/typed/text%2Fplain/caf%C3%A9"
                                         << "café";
    // An empty content-type segment, hence the double slash, makes the server send no Content-Type
    // header. The body is then read as UTF-8.
    QTest::newRow("no content type is UTF-8") << "/typed//caf%C3%A9"
                                              << "café";
    // Bytes that are invalid in the declared charset, and charsets that are not known, give empty
    // text instead of replacement characters.
    QTest::newRow("broken UTF-8") << "/typed/text%2Fplain%3B%20charset%3Dutf-8/caf%E9"
                                  << "";
    QTest::newRow("unknown charset") << "/typed/text%2Fplain%3B%20charset%3Dx-no-such-charset/abc"
                                     << "";
    // The size limit is exactly 1 MiB, that is 1048576 bytes: this row passes, while 1048577 bytes
    // and 20 MB give empty text.
    QTest::newRow("exactly 1 MiB") << "/size/1048576" << QString(1048576, QLatin1Char('x'));
    QTest::newRow("20 MB") << "/size/20971520"
                           << "";
    QTest::newRow("malformed status line") << "/malformed"
                                           << "";
    QTest::newRow("one byte more than 1 MiB") << "/size/1048577"
                                              << "";
    // The server echoes the User-Agent header it received, so the fetch must send this exact fixed
    // string.
    QTest::newRow("user agent")
        << "/user-agent"
        << "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/535.2 (KHTML, like Gecko) "
           "Chrome/15.0.874.121 Safari/535.2";
}

void TestHttpFetch::replies() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    const QString got = MyGetContents(m_http->url(path));
    // Compare sizes first, so that a failing 1 MiB row does not print a megabyte.
    QCOMPARE(got.size(), text.size());
    QCOMPARE(got, text);
}

void TestHttpFetch::refusedAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("refused port") << HttpFixture::refusedUrl();
    QTest::newRow("not an address") << "not an address";
    QTest::newRow("empty") << "";
    QTest::newRow("file") << "file:///etc/hostname";
    // The same working address with only its scheme changed: ftp is refused, and https against a
    // plain HTTP server fails in the TLS handshake.
    QTest::newRow("ftp") << m_http->url("/text/x").replace(QLatin1String("http:"),
                                                           QLatin1String("ftp:"));
    QTest::newRow("TLS to a plain server")
        << m_http->url("/text/x").replace(QLatin1String("http:"), QLatin1String("https:"));
}

void TestHttpFetch::refusedAddresses() {
    QFETCH(QString, url);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(MyGetContents(url), QString());
    // Each of these rows must fail within 1 s, so none of them may retry or wait for a time-out.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestHttpFetch::cookiesAreForgottenBetweenCalls() {
    // The server sets a cookie on each reply and echoes what it received.
    QCOMPARE(MyGetContents(m_http->url("/cookie-echo")), QStringLiteral("none"));
    QCOMPARE(MyGetContents(m_http->url("/cookie-echo")), QStringLiteral("none"));
}

void TestHttpFetch::proxyFromEnvironmentIsNotUsed() {
    // A proxy named in the environment, where nothing listens: used, it would fail the call.
    const QByteArray proxy = HttpFixture::refusedUrl().toLatin1();
    // The variables are removed before the comparison, so a failing QCOMPARE cannot leave the
    // proxy set for the tests that follow.
    qputenv("http_proxy", proxy);
    qputenv("all_proxy", proxy);
    const QString got = MyGetContents(m_http->url("/text/direct"));
    qunsetenv("http_proxy");
    qunsetenv("all_proxy");
    QCOMPARE(got, QStringLiteral("direct"));
}

void TestHttpFetch::silentServerGivesUpAfterFourSeconds() {
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(MyGetContents(m_http->url("/silent")), QString());
    const qint64 ms = clock.elapsed();
    qInfo("a server that never answers: empty text after %lld ms", ms);
    // The window of 3900 to 4800 ms pins the idle read time-out at about 4 s, with some slack for
    // scheduling.
    QVERIFY2(ms >= 3900 && ms < 4800, qPrintable(QString::number(ms)));
}

void TestHttpFetch::connectionThatNeverOpensGivesUpAfterFiveSeconds() {
    // Reached through a redirect, so that the read time-out has been running for the first
    // hop: the connect time-out, not the shorter read time-out, must end the wait.
    QElapsedTimer clock;
    clock.start();
    // /to-port/N redirects to port N, where stuckPort accepts no connection to completion.
    QCOMPARE(MyGetContents(m_http->url(QStringLiteral("/to-port/%1").arg(m_http->stuckPort()))),
             QString());
    const qint64 ms = clock.elapsed();
    qInfo("a connection that never opens: empty text after %lld ms", ms);
    QVERIFY2(ms >= 4900 && ms < 6000, qPrintable(QString::number(ms)));
}

void TestHttpFetch::slowTrickleIsNotCut() {
    // A pause of 3 s inside the header and another inside the body: each is below the read
    // time-out, together they exceed it.
    QElapsedTimer clock;
    clock.start();
    // Together the two 3 s pauses exceed the 4 s idle limit, yet the reply completes. The idle
    // timer therefore restarts with each byte that arrives.
    QCOMPARE(MyGetContents(m_http->url("/trickle")), QStringLiteral("AB"));
    const qint64 ms = clock.elapsed();
    qInfo("a reply trickling in every 3 s: complete after %lld ms", ms);
    QVERIFY(ms >= 5900);
}

void TestHttpFetch::endlessTrickleEndsByTheDeadline() {
    // A byte every 3.9 s never trips the idle rule; only the deadline of the whole call ends it.
    QElapsedTimer clock;
    clock.start();
    const cw::HttpReply reply = cw::HttpGet(m_http->url("/drip/3900"));
    const qint64 ms = clock.elapsed();
    qInfo("a reply dripping a byte every 3.9 s: given up after %lld ms", ms);
    // When the call gives up, HttpGet reports status 0 and an empty body, the same as when nothing
    // answered at all.
    QCOMPARE(reply.status, 0);
    QCOMPARE(reply.body, QString());
    // The call must not end before the deadline minus 100 ms, nor more than 1.5 s after it.
    QVERIFY2(ms >= cw::FetchDeadline.count() - 100 && ms < cw::FetchDeadline.count() + 1500,
             qPrintable(QString::number(ms)));
}

void TestHttpFetch::backgroundAnswerArrivesOnTheOwnersThread_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::newRow("text") << "/text/1.0.0.5" << 200 << "1.0.0.5";
    QTest::newRow("error page keeps its status")
        << "/status/404" << 404 << "<html><body><h1>Error</h1></body></html>";
    // An empty path stands for an address where nothing listens; such a row expects status 0 and
    // an empty body.
    QTest::newRow("no reply") << "" << 0 << "";
}

void TestHttpFetch::backgroundAnswerArrivesOnTheOwnersThread() {
    QFETCH(QString, path);
    const QString url = path.isEmpty() ? HttpFixture::refusedUrl() : m_http->url(path);
    cw::BackgroundFetch fetch;
    QThread* deliveredOn = nullptr;
    // Records the thread the slot runs on, for the comparison with the test's own thread below.
    connect(&fetch, &cw::BackgroundFetch::finished, this,
            [&] { deliveredOn = QThread::currentThread(); });
    QSignalSpy answers(&fetch, &cw::BackgroundFetch::finished);
    fetch.get(url);
    // get returns at once with the fetch still under way; isRunning turns false once finished has
    // been emitted.
    QVERIFY(fetch.isRunning());
    QVERIFY(answers.wait(10000));
    QCOMPARE(answers.size(), 1);
    // The arguments of finished are the requested url, the HTTP status and the body, in that
    // order.
    QCOMPARE(answers[0][0].toString(), url);
    QTEST(answers[0][1].toInt(), "status");
    QTEST(answers[0][2].toString(), "body");
    QCOMPARE(deliveredOn, QThread::currentThread());
    QVERIFY(!fetch.isRunning());
}

void TestHttpFetch::backgroundFetchKeepsOnlyTheLatestRequest() {
    cw::BackgroundFetch fetch;
    QSignalSpy answers(&fetch, &cw::BackgroundFetch::finished);
    fetch.get(m_http->url("/silent"));
    // A second get while the first is still pending takes its place: only "second" is ever
    // answered.
    fetch.get(m_http->url("/text/second"));
    QVERIFY(answers.wait(10000));
    // The abandoned request would have answered (empty) after 4 s; it never does.
    QTest::qWait(4500);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0][2].toString(), QStringLiteral("second"));
}

void TestHttpFetch::backgroundFetchGoesAwayAtOnceWhileWaiting() {
    // Three kinds of waiting: a server that never answers, a byte every 500 ms, and a connection
    // that never opens.
    for (const QString& path : {QStringLiteral("/silent"), QStringLiteral("/drip/500"),
                                QStringLiteral("/to-port/%1").arg(m_http->stuckPort())}) {
        auto fetch = std::make_unique<cw::BackgroundFetch>();
        fetch->get(m_http->url(path));
        // Gives the request 300 ms to get under way before the object is destroyed.
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        fetch.reset();
        // Destruction must return within 500 ms, well before any of the three time-outs could end
        // the wait.
        QVERIFY2(clock.elapsed() < 500, qPrintable(path));
    }
}

QTEST_GUILESS_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
