/*
 * Checks the oEmbed side of the video check: how the request address is built, how a raw answer
 * body becomes a title and channel, and how an HTTP status plus body becomes a verdict and
 * message. The reading rows feed ReadOEmbedAnswer directly, while the judging rows go through
 * JudgeOEmbedReply, which builds on the same reading of 200 answers. Each data function fills a
 * table that its paired slot fetches row by row, so column names and types must match between the
 * two.
 */
#include "core/VideoCheck.h"

#include <QTest>

using namespace cw;

// Without this declaration VideoVerdict could not be a QTest data column or a QTEST comparison
// value in judging_data and judging.
Q_DECLARE_METATYPE(cw::VideoVerdict)

class TestVideoCheck : public QObject {
    Q_OBJECT
private slots:
    void requestAddress();
    void reading_data();
    void reading();
    void judging_data();
    void judging();
};

void TestVideoCheck::requestAddress() {
    // The default endpoint must equal the OEMBED_URL macro the build defines, so the test follows
    // whatever endpoint the build is configured with.
    QCOMPARE(DefaultOEmbedURL(), QStringLiteral(OEMBED_URL));
    // The watch address travels percent-encoded, so that its own query stays one value.
    QCOMPARE(OEmbedRequestAddress(QStringLiteral("https://www.youtube.com/oembed"),
                                  QStringLiteral("AbCdEfGhIjK")),
             QStringLiteral("https://www.youtube.com/oembed?url=https%3A%2F%2Fwww.youtube.com%"
                            "2Fwatch%3Fv%3DAbCdEfGhIjK&format=json"));
}

// Each row gives a raw body, whether reading should succeed, and the expected title and channel;
// title and channel only matter when read is true.
void TestVideoCheck::reading_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("channel");

    QTest::newRow("service's answer")
        << QByteArray(R"({"title":"Big Buck Bunny","author_name":"Blender","type":"video",)"
                      R"("version":"1.0","html":"<iframe></iframe>"})")
        << true << "Big Buck Bunny"
        << "Blender";
    QTest::newRow("escapes and UTF-8")
        << QByteArray("{\"title\":\"Caf\xC3\xA9 \\u201cnoir\\u201d \\ud83c\\udfac\","
                      "\"author_name\":\"\\u00c5se\"}")
        << true << QString::fromUtf8("Café “noir” 🎬") << QString::fromUtf8("Åse");
    // Runs of breaks, controls and blanks collapse to a single space and the ends are trimmed:
    // "\r\n" gives one space, and the NUL followed by a tab also gives just one.
    QTest::newRow("breaks, controls and blanks make one line")
        << QByteArray(R"({"title":"  two\r\nlines\u0000\tand\u2028more  ",)"
                      R"("author_name":"a\u0085b"})")
        << true << "two lines and more"
        << "a b";
    // Unlike breaks, the direction controls vanish without leaving a space, so "left" and "right"
    // are joined directly.
    QTest::newRow("bidirectional overrides dropped")
        << QByteArray(R"({"title":"left\u202eright\u2066x\u2069","author_name":"c"})") << true
        << "leftrightx"
        << "c";
    QTest::newRow("lone surrogates replaced")
        << QByteArray(R"({"title":"a\ud800b\udc00c","author_name":""})") << true
        << QString::fromUtf8("a\xEF\xBF\xBD"
                             "b\xEF\xBF\xBD"
                             "c")
        << "";
    // A wrong type for a field only empties that field; the answer as a whole is still read.
    QTest::newRow("fields missing or of another type")
        << QByteArray(R"({"title":17,"author_name":["x"],"type":"video"})") << true << ""
        << "";
    QTest::newRow("empty object") << QByteArray("{}") << true << ""
                                  << "";
    // Only a JSON object at the top level counts as an answer, so an array holding a valid object
    // is refused.
    QTest::newRow("array") << QByteArray(R"([{"title":"x"}])") << false << ""
                           << "";
    QTest::newRow("plain text") << QByteArray("Unauthorized") << false << ""
                                << "";
    QTest::newRow("HTML page") << QByteArray("<html><body>Not Found</body></html>") << false << ""
                               << "";
    QTest::newRow("empty body") << QByteArray() << false << ""
                                << "";
    QTest::newRow("cut off") << QByteArray(R"({"title":"Big Buck)") << false << ""
                             << "";
    // A single invalid UTF-8 byte inside a string rejects the whole answer instead of being
    // replaced.
    QTest::newRow("invalid UTF-8 in a string")
        << QByteArray("{\"title\":\"caf\xE9\"}") << false << ""
        << "";
    // Five thousand nested arrays inside an otherwise valid object make the body unreadable, not
    // just the field.
    QTest::newRow("nested beyond reason")
        << QByteArray("{\"a\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}") << false
        << ""
        << "";

    // A long title is cut at the limit, never inside a surrogate pair.
    const QString clap = QString::fromUtf8("👏");
    // This is OEmbedTextLimit + 1 UTF-16 units, because the emoji takes two; cutting at the limit
    // would leave its high surrogate alone, so the whole pair goes and limit - 1 units remain.
    const QString longTitle = QString(OEmbedTextLimit - 1, QLatin1Char('x')) + clap;
    QTest::newRow("long title cut before a pair")
        << QByteArray("{\"title\":\"" + longTitle.toUtf8() + "\"}") << true
        << QString(OEmbedTextLimit - 1, QLatin1Char('x')) << "";
    QTest::newRow("long title cut at the limit")
        << QByteArray("{\"title\":\"" + QByteArray(5000, 'y') + "\"}") << true
        << QString(OEmbedTextLimit, QLatin1Char('y')) << "";
    // Beyond the answer limit nothing is read, however well-formed.
    QTest::newRow("too large") << QByteArray("{\"title\":\"t\",\"pad\":\"" +
                                             QByteArray(OEmbedAnswerLimit, 'p') + "\"}")
                               << false << ""
                               << "";
}

// Title and channel are compared only when reading succeeded, so refused rows never reach the
// QTEST calls.
void TestVideoCheck::reading() {
    QFETCH(QByteArray, body);
    QFETCH(bool, read);
    const auto info = ReadOEmbedAnswer(body);
    QCOMPARE(info.has_value(), read);
    if (info) {
        QTEST(info->title, "title");
        QTEST(info->channel, "channel");
    }
}

// Each row pairs an HTTP status and body with the verdict and user-facing message; status 0 stands
// for no reply at all.
void TestVideoCheck::judging_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<cw::VideoVerdict>("verdict");
    QTest::addColumn<QString>("message");

    const QByteArray answer = R"({"title":"Big Buck Bunny","author_name":"Blender"})";
    // The message joins title and channel with a dash; without a channel the dash part is dropped,
    // and without a title it becomes "Embeddable.".
    QTest::newRow("embeddable") << 200 << answer << VideoVerdict::Embeddable
                                << QString::fromUtf8("Embeddable: Big Buck Bunny — Blender");
    QTest::newRow("no channel") << 200 << QByteArray(R"({"title":"Big Buck Bunny"})")
                                << VideoVerdict::Embeddable << "Embeddable: Big Buck Bunny";
    QTest::newRow("no title") << 200 << QByteArray("{}") << VideoVerdict::Embeddable
                              << "Embeddable.";
    // A 200 whose body cannot be read gives NoAnswer with its own message, distinct from the
    // unreachable and HTTP-error messages.
    QTest::newRow("garbage") << 200 << QByteArray("<html>") << VideoVerdict::NoAnswer
                             << "The video service's answer could not be read.";
    QTest::newRow("not found") << 404 << QByteArray("Not Found") << VideoVerdict::NotFound
                               << "This video does not exist.";
    // A 400 is judged like a 404, as a video that does not exist.
    QTest::newRow("malformed identifier") << 400 << QByteArray("Bad Request")
                                          << VideoVerdict::NotFound << "This video does not exist.";
    QTest::newRow("embedding off")
        << 401 << QByteArray("Unauthorized") << VideoVerdict::NotEmbeddable
        << "The owner of this video does not allow embedding.";
    // A 401 says nothing more, whatever its body holds.
    QTest::newRow("embedding off, with an answer") << 401 << answer << VideoVerdict::NotEmbeddable
                                                   << "The owner of this video does not allow "
                                                      "embedding.";
    QTest::newRow("no reply") << 0 << QByteArray() << VideoVerdict::NoAnswer
                              << "The video service could not be reached.";
    // Any status other than 200, 400, 401 and 404 in these rows is reported with its code, even
    // when the body is a valid answer.
    QTest::newRow("server error") << 503 << answer << VideoVerdict::NoAnswer
                                  << "The video service answered with an error (HTTP 503).";
    QTest::newRow("forbidden") << 403 << QByteArray() << VideoVerdict::NoAnswer
                               << "The video service answered with an error (HTTP 403).";
    QTest::newRow("redirect without target") << 302 << QByteArray() << VideoVerdict::NoAnswer
                                             << "The video service answered with an error "
                                                "(HTTP 302).";
}

void TestVideoCheck::judging() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const VideoCheckResult result = JudgeOEmbedReply(status, body);
    QTEST(result.verdict, "verdict");
    QTEST(result.message, "message");
    // Only an Embeddable verdict may carry info; a 503 or 401 with a readable answer must still
    // leave title and channel empty.
    if (result.verdict != VideoVerdict::Embeddable)
        QVERIFY(result.info.title.isEmpty() && result.info.channel.isEmpty());
}

QTEST_GUILESS_MAIN(TestVideoCheck)
#include "tst_videocheck.moc"
