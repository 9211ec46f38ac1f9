#include "HttpFixture.h"
#include "helpers/HttpFetch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <sched.h>
#include <sys/mount.h>

using cw::HttpGet;

// Redirect chains across http and https against a TLS server on 127.0.0.1. libcurl trusts only
// the system's certificate bundle, so the test puts a folder holding its own certificate over
// the system's certificate folder, in a mount namespace of this process alone: the machine's
// files stay as they are. That needs root; elsewhere the test is skipped.
class TestHttpsRedirect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void redirectChains_data();
    void redirectChains();

private:
    QString chain(const QStringList& schemes) const;

    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::unique_ptr<HttpFixture> m_http;
};

namespace {
constexpr char CertificateFolder[] = "/etc/ssl/certs";
}

void TestHttpsRedirect::initTestCase() {
    QVERIFY(m_dir.isValid());
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("no mount namespace of its own to trust a test certificate in: that needs root");

    // A self-signed certificate for the address the server listens on.
    const QString certificate = m_dir.filePath(QStringLiteral("server.pem"));
    const QString key = m_dir.filePath(QStringLiteral("server.key"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    QVERIFY2(openssl.waitForFinished(20000) && openssl.exitStatus() == QProcess::NormalExit &&
                 openssl.exitCode() == 0,
             "openssl could not make the test certificate");

    // Only this certificate is trusted from here on, under the bundle's usual name.
    QVERIFY2(::mount("tmpfs", CertificateFolder, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0,
             "could not mount a folder over the system's certificates");
    m_mounted = true;
    QVERIFY(QFile::copy(certificate, QDir(CertificateFolder).filePath("ca-certificates.crt")));

    m_http = std::make_unique<HttpFixture>(certificate, key);
    QVERIFY2(m_http->ok() && m_http->servesHttps(), "the test HTTPS server did not start");
}

void TestHttpsRedirect::cleanupTestCase() {
    m_http.reset();
    if (m_mounted)
        ::umount2(CertificateFolder, MNT_DETACH);
}

// An address that leads through one hop per scheme to the text "reached", on the last scheme.
QString TestHttpsRedirect::chain(const QStringList& schemes) const {
    auto on = [this](const QString& scheme, const QString& path) {
        return scheme == QLatin1String("https") ? m_http->httpsUrl(path) : m_http->url(path);
    };
    QString url = on(schemes.last(), QStringLiteral("/text/reached"));
    for (qsizetype i = schemes.size() - 2; i >= 0; --i)
        url = on(schemes.at(i), QStringLiteral("/to/") + QUrl::toPercentEncoding(url));
    return url;
}

void TestHttpsRedirect::redirectChains_data() {
    QTest::addColumn<QStringList>("schemes");
    QTest::addColumn<bool>("followed");
    QTest::newRow("https to https") << QStringList{"https", "https"} << true;
    QTest::newRow("http to https") << QStringList{"http", "https"} << true;
    QTest::newRow("http to http") << QStringList{"http", "http"} << true;
    QTest::newRow("https back to http") << QStringList{"https", "http"} << false;
    QTest::newRow("http to https, back to http") << QStringList{"http", "https", "http"} << false;
}

void TestHttpsRedirect::redirectChains() {
    QFETCH(QStringList, schemes);
    QFETCH(bool, followed);
    const cw::HttpReply reply = HttpGet(chain(schemes));
    QCOMPARE(reply.status, followed ? 200 : 0);
    QCOMPARE(reply.body, followed ? QStringLiteral("reached") : QString());
}

QTEST_GUILESS_MAIN(TestHttpsRedirect)
#include "tst_httpsredirect.moc"
