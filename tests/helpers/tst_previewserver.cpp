/*
 * Runs a real PreviewServer on loopback and talks to it in raw HTTP bytes. Each test publishes a
 * page file and takes the port and the random path from the returned URL, so publish must come
 * before any request. Ask does the blocking socket work on a worker thread, while AskLater keeps
 * this thread's event loop running, because the server lives here. The tests check which requests
 * get the page and which get 400, 404, 405 or 421, that the page is read again for each request,
 * that a large body arrives whole, and how connections beyond MaxConnections are dropped.
 */
#include "helpers/PreviewServer.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using cw::PreviewServer;

namespace {

// Sends one raw request and returns the whole reply.
QByteArray Ask(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A failed connect gives an empty reply, so callers see a failed startsWith check rather than
    // a hang.
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(request);
    QByteArray reply;
    // Reads until the server closes the connection or 3 s pass with no data; the last readAll
    // collects bytes that arrived together with the close.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
        reply += socket.readAll();
    return reply + socket.readAll();
}

// Asks while the server's event loop runs: the server lives on this thread.
QByteArray AskLater(quint16 port, const QByteArray& request) {
    QByteArray reply;
    // Ask blocks, so it runs on its own thread; reply is captured by reference and written only by
    // that thread, before it finishes.
    QThread* thread = QThread::create([&] { reply = Ask(port, request); });
    thread->start();
    // Without this loop the server on this thread would never accept or answer, and Ask would time
    // out with an empty reply.
    while (!thread->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // wait() after isFinished ensures the thread has fully ended before it is deleted.
    thread->wait();
    delete thread;
    return reply;
}

QByteArray HostLine(quint16 port) {
    return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

// A page to serve, in a folder of its own.
struct Page {
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir exists before its path is taken; if the
    // write fails the page is simply absent.
    QString path = dir.filePath(QStringLiteral("previewfile.html"));
    Page() {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("<html>page</html>");
    }
};

} // namespace

class TestPreviewServer : public QObject {
    Q_OBJECT
private slots:
    void servesTheCurrentPageOnly();
    void refusesOtherMethodsAndJunk();
    void answersOnlyItsOwnHostName_data();
    void answersOnlyItsOwnHostName();
    void servesALargePageWhole();
    void dropsTheQuietestConnectionForANewOne();
    void heldConnectionsDoNotStarveARequest();
};

void TestPreviewServer::servesTheCurrentPageOnly() {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("previewfile.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html>first</html>");
    file.close();

    PreviewServer server;
    const QUrl url = server.publish(page);
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QVERIFY(url.path().endsWith(QStringLiteral("/previewfile.html")));
    // The published path carries a random folder before the file name, making it longer than the
    // bare name.
    QVERIFY(url.path().size() > 30); // a random folder nobody can guess
    const auto port = quint16(url.port());

    const QByteArray get = "GET " + url.path().toLatin1() +
                           " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    QByteArray reply = AskLater(port, get);
    QVERIFY2(reply.startsWith("HTTP/1.1 200 OK\r\n"), reply.constData());
    QVERIFY(reply.contains("Content-Type: text/html; charset=utf-8\r\n"));
    // The body follows the first blank line, byte for byte as the file held it.
    QVERIFY(reply.endsWith("\r\n\r\n<html>first</html>"));

    // The page is read anew for each request: a second preview shows at once.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<html>second</html>");
    file.close();
    // Publishing the same file again keeps the same URL, so the same request reaches the new
    // content.
    QCOMPARE(server.publish(page), url);
    QVERIFY(AskLater(port, get).endsWith("<html>second</html>"));

    // Nothing else is served: not the folder, not a guess, not another file beside it.
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/previewfile.html"),
                                   url.path().toLatin1().replace("previewfile", "other")}) {
        // Three misses, each a 404: the root, the bare file name without the random folder, and a
        // sibling name inside the random folder.
        QVERIFY2(AskLater(port, "GET " + path + " HTTP/1.1\r\n" + HostLine(port) + "\r\n")
                     .startsWith("HTTP/1.1 404"),
                 path.constData());
    }
}

void TestPreviewServer::refusesOtherMethodsAndJunk() {
    QTemporaryDir dir;
    PreviewServer server;
    // No file is ever written at this path in this test.
    const QUrl url = server.publish(dir.filePath(QStringLiteral("previewfile.html")));
    const auto port = quint16(url.port());
    const QByteArray path = url.path().toLatin1();
    // POST is refused with 405, and the reply names the two accepted methods in Allow.
    QVERIFY(AskLater(port, "POST " + path + " HTTP/1.1\r\n" + HostLine(port) +
                               "Content-Length: 0\r\n\r\n")
                .startsWith("HTTP/1.1 405 Method Not Allowed\r\nAllow: GET, HEAD\r\n"));
    // Each malformed request line gets 400: no method at all, a leading blank, stray carriage
    // returns before the method, and two blanks after it.
    for (const QByteArray& line : {QByteArray("nonsense"), " GET " + path + " HTTP/1.1",
                                   "\r\rHEAD " + path + " HTTP/1.1", "GET  " + path + " HTTP/1.1"})
        QVERIFY2(AskLater(port, line + "\r\n" + HostLine(port) + "\r\n").startsWith("HTTP/1.1 400"),
                 line.constData());
    // The page does not exist yet: no page, and no crash.
    QVERIFY(AskLater(port, "GET " + path + " HTTP/1.1\r\n" + HostLine(port) + "\r\n")
                .startsWith("HTTP/1.1 404"));
    // A request head that never ends is cut off.
    QVERIFY(AskLater(port, QByteArray(20000, 'a')).isEmpty());
}

void TestPreviewServer::answersOnlyItsOwnHostName_data() {
    // Rows use %1 where the real port goes; answersOnlyItsOwnHostName substitutes it before
    // sending.
    QTest::addColumn<QByteArray>("hostLines"); // %1 is the server's port
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("address and port") << QByteArray("Host: 127.0.0.1:%1\r\n") << QByteArray("200");
    // Header name case, host case and blanks around the value do not matter.
    QTest::newRow("localhost") << QByteArray("host:  LocalHost:%1 \r\n") << QByteArray("200");
    QTest::newRow("another site") << QByteArray("Host: evil.example\r\n") << QByteArray("421");
    QTest::newRow("another site, same port")
        << QByteArray("Host: evil.example:%1\r\n") << QByteArray("421");
    QTest::newRow("no port") << QByteArray("Host: 127.0.0.1\r\n") << QByteArray("421");
    // Prefixing a 1 names a different port, for example 8080 becomes 18080.
    QTest::newRow("other port") << QByteArray("Host: 127.0.0.1:1%1\r\n") << QByteArray("421");
    QTest::newRow("no host") << QByteArray() << QByteArray("421");
    // A second Host line makes the request malformed (400), not merely misdirected (421).
    QTest::newRow("two hosts") << QByteArray("Host: 127.0.0.1:%1\r\nHost: evil.example\r\n")
                               << QByteArray("400");
    // A header line starting with a blank is refused with 400, even though a valid Host line
    // follows it.
    QTest::newRow("host hidden in a folded line")
        << QByteArray("X-A: b\r\n Host: evil.example\r\nHost: 127.0.0.1:%1\r\n")
        << QByteArray("400");
    // A blank before the colon is refused with 400 as well.
    QTest::newRow("space before the colon")
        << QByteArray("Host : evil.example\r\nHost: 127.0.0.1:%1\r\n") << QByteArray("400");
}

void TestPreviewServer::answersOnlyItsOwnHostName() {
    QFETCH(QByteArray, hostLines);
    QFETCH(QByteArray, status);
    Page page;
    PreviewServer server;
    const QUrl url = server.publish(page.path);
    const auto port = quint16(url.port());
    hostLines.replace("%1", QByteArray::number(port));
    const QByteArray reply =
        AskLater(port, "GET " + url.path().toLatin1() + " HTTP/1.1\r\n" + hostLines + "\r\n");
    QVERIFY2(reply.startsWith("HTTP/1.1 " + status), reply.constData());
    // The body appears exactly for the 200 rows.
    QCOMPARE(reply.contains("<html>page</html>"), status == "200");
}

void TestPreviewServer::servesALargePageWhole() {
    // Far more than the socket takes at once: the rest goes out as the browser reads.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("previewfile.html"));
    // 6 MiB of filler plus 13 bytes of tags gives 6291469 bytes, the Content-Length expected
    // below.
    QByteArray page(6 * 1024 * 1024, 'x');
    page.prepend("<html>").append("</html>");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page);
    file.close();
    PreviewServer server;
    const QUrl url = server.publish(path);
    const auto port = quint16(url.port());
    const QByteArray reply =
        AskLater(port, "GET " + url.path().toLatin1() + " HTTP/1.1\r\n" + HostLine(port) + "\r\n");
    QVERIFY(reply.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(reply.contains("\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n"));
    // Everything after the first blank line must equal the file, so no part of the body is lost or
    // repeated.
    QCOMPARE(reply.mid(reply.indexOf("\r\n\r\n") + 4), page);
}

void TestPreviewServer::dropsTheQuietestConnectionForANewOne() {
    Page page;
    PreviewServer server;
    const auto port = quint16(server.publish(page.path).port());
    // The vector owns the sockets, and they close when the test ends.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    auto open = [&] {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(held.back()->waitForConnected(3000));
        // The short pause lets the server accept each socket before the next, so its order of
        // arrival is the order in held.
        QTest::qWait(10); // taken by the server in this order
    };
    // This fills the server exactly to its limit.
    for (int i = 0; i < PreviewServer::MaxConnections; ++i)
        open();
    // The first one starts a request: now the second has been quiet longest.
    held[0]->write("GET / HTTP/1.1\r\n");
    // The partial request must reach the server first, so that held[0] counts as recently active
    // and held[1] becomes the quietest.
    QVERIFY(held[0]->waitForBytesWritten(3000));
    QTest::qWait(50);
    // One more than MaxConnections forces the server to drop one connection.
    open();
    QTRY_COMPARE(held[1]->state(), QAbstractSocket::UnconnectedState);
    // The extra wait gives a wrong second drop time to show up before the survivors are checked.
    QTest::qWait(100);
    QCOMPARE(held[0]->state(), QAbstractSocket::ConnectedState);
    for (std::size_t i = 2; i < held.size(); ++i)
        QCOMPARE(held[i]->state(), QAbstractSocket::ConnectedState);
}

void TestPreviewServer::heldConnectionsDoNotStarveARequest() {
    Page page;
    PreviewServer server;
    const QUrl url = server.publish(page.path);
    const auto port = quint16(url.port());
    std::vector<std::unique_ptr<QTcpSocket>> held;
    // In batches that the listening queue takes whole; the server takes them in and, beyond
    // its limit, drops them again while the event loop runs.
    for (int i = 0; i < 300; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, port);
        // Pauses after every 20 connects, so the listen queue never overflows and every socket
        // reaches the server.
        if (i % 20 == 19)
            QTest::qWait(20);
    }
    // Gives the server time to accept the surplus and drop it.
    QTest::qWait(200);
    const QByteArray reply =
        AskLater(port, "GET " + url.path().toLatin1() + " HTTP/1.1\r\n" + HostLine(port) + "\r\n");
    // After 300 connection attempts, a real request still gets the page.
    QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.constData());
    // Polls until the surplus sockets have closed; at most MaxConnections of the held ones stay
    // open.
    QTRY_VERIFY(std::count_if(held.begin(), held.end(), [](const auto& s) {
                    return s->state() == QAbstractSocket::ConnectedState;
                }) <= PreviewServer::MaxConnections);
}

// A core application without a GUI is enough, since only sockets and files are used.
QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_previewserver.moc"
