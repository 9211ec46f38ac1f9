// clipwright-cli --check against a loopback stand-in for the video service's oEmbed address.

#include "HttpFixture.h"
#include "tests/CliRun.h"

#include <QTest>

// Each slot runs the command-line program through RunCli and checks its captured exit code,
// standard output and standard error.
class TestCliCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void unreachable();
    void linkWithoutVideo();
    void checkWritesNoSnippet();

private:
    // One server serves every row; initTestCase stops the whole run if it did not start.
    HttpFixture m_server;
};

void TestCliCheck::initTestCase() {
    QVERIFY(m_server.ok());
}

void TestCliCheck::verdicts_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // The expected output is compared byte for byte, so the printed title and channel must come
    // out in exactly this UTF-8 encoding.
    QTest::newRow("200") << "https://youtu.be/AbCdEfGhIjK?t=5" << 0
                         << QByteArray("Embeddable: A \xE2\x80\x9C"
                                       "fine\xE2\x80\x9D day out "
                                       "\xE2\x80\x94 Caf\xC3\xA9 Channel\n");
    // A definite no, whether embedding is refused or the video does not exist, exits with 1. Exit
    // 2 is kept for cases where the service gave no usable verdict.
    QTest::newRow("401") << "https://www.youtube.com/watch?v=NotEmbeddab" << 1
                         << QByteArray("The owner of this video does not allow embedding.\n");
    QTest::newRow("404") << "https://www.youtube.com/shorts/NoSuchVideo" << 1
                         << QByteArray("This video does not exist.\n");
    // The stand-in sleeps; the fetch gives up when no byte came for 4 s.
    QTest::newRow("slow") << "https://youtu.be/SlowAnswer0" << 2
                          << QByteArray("The video service could not be reached.\n");
    // A reply that arrives but cannot be read shares exit code 2 with an unreachable service; only
    // the message tells the two apart.
    QTest::newRow("garbage") << "https://youtu.be/GarbageAns0" << 2
                             << QByteArray("The video service's answer could not be read.\n");
}

void TestCliCheck::verdicts() {
    QFETCH(QString, link);
    const CliRun r =
        RunCli({QStringLiteral("--check"), QStringLiteral("--link"), link,
                QStringLiteral("--oembed-url"), m_server.url(QStringLiteral("/oembed"))});
    // For every verdict, standard error stays empty: the verdict goes to standard output.
    QCOMPARE(r.err, QByteArray());
    QTEST(r.out, "out");
    QTEST(r.exitCode, "exitCode");
}

void TestCliCheck::unreachable() {
    // The same options in another order, with --check last: the order of the options does not
    // matter.
    const CliRun r = RunCli(
        {QStringLiteral("--link"), QStringLiteral("https://youtu.be/AbCdEfGhIjK"),
         QStringLiteral("--oembed-url"), HttpFixture::refusedUrl(), QStringLiteral("--check")});
    QCOMPARE(r.out, QByteArray("The video service could not be reached.\n"));
    QCOMPARE(r.exitCode, 2);
}

void TestCliCheck::linkWithoutVideo() {
    const CliRun r = RunCli({QStringLiteral("--check"), QStringLiteral("--link"),
                             QStringLiteral("https://example.com/"), QStringLiteral("--oembed-url"),
                             m_server.url(QStringLiteral("/oembed"))});
    // A link that is no video link exits with 1, prints nothing on standard output and explains
    // itself on standard error.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(r.err.startsWith("The link does not appear to be a Youtube video link"));
}

void TestCliCheck::checkWritesNoSnippet() {
    const CliRun r =
        RunCli({QStringLiteral("--check"), QStringLiteral("--output"), QStringLiteral("x.txt"),
                QStringLiteral("--link"), QStringLiteral("https://youtu.be/AbCdEfGhIjK")});
    // Exit 2 is also what an unreachable service gives, so the prefix of the error text is what
    // shows this is a usage error.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.startsWith("clipwright-cli: --check writes no snippet"));
}

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_cli_check.moc"
