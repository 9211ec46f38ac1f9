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
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(request);
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
        reply += socket.readAll();
    return reply + socket.readAll();
}

// Asks while the server's event loop runs: the server lives on this thread.
QByteArray AskLater(quint16 port, const QByteArray& request) {
    QByteArray reply;
    QThread* thread = QThread::create([&] { reply = Ask(port, request); });
    thread->start();
    while (!thread->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread->wait();
    delete thread;
    return reply;
}

} // namespace

class TestPreviewServer : public QObject {
    Q_OBJECT
private slots:
    void servesTheCurrentPageOnly();
    void refusesOtherMethodsAndJunk();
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
    QVERIFY(url.path().size() > 30); // a random folder nobody can guess
    const auto port = quint16(url.port());

    const QByteArray get = "GET " + url.path().toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n";
    QByteArray reply = AskLater(port, get);
    QVERIFY2(reply.startsWith("HTTP/1.1 200 OK\r\n"), reply.constData());
    QVERIFY(reply.contains("Content-Type: text/html; charset=utf-8\r\n"));
    QVERIFY(reply.endsWith("\r\n\r\n<html>first</html>"));

    // The page is read anew for each request: a second preview shows at once.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<html>second</html>");
    file.close();
    QCOMPARE(server.publish(page), url);
    QVERIFY(AskLater(port, get).endsWith("<html>second</html>"));

    // Nothing else is served: not the folder, not a guess, not another file beside it.
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/previewfile.html"),
                                   url.path().toLatin1().replace("previewfile", "other")}) {
        QVERIFY2(AskLater(port, "GET " + path + " HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404"),
                 path.constData());
    }
}

void TestPreviewServer::refusesOtherMethodsAndJunk() {
    QTemporaryDir dir;
    PreviewServer server;
    const QUrl url = server.publish(dir.filePath(QStringLiteral("previewfile.html")));
    const auto port = quint16(url.port());
    const QByteArray path = url.path().toLatin1();
    QVERIFY(AskLater(port, "POST " + path + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                .startsWith("HTTP/1.1 405 Method Not Allowed\r\nAllow: GET, HEAD\r\n"));
    QVERIFY(AskLater(port, "nonsense\r\n\r\n").startsWith("HTTP/1.1 400"));
    // The page does not exist yet: no page, and no crash.
    QVERIFY(AskLater(port, "GET " + path + " HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404"));
    // A request head that never ends is cut off.
    QVERIFY(AskLater(port, QByteArray(20000, 'a')).isEmpty());
}

QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_previewserver.moc"
