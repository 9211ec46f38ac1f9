#include "PreviewServer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

namespace cw {

namespace {

constexpr qint64 MaxRequest = 16 * 1024; // a browser's request head is far smaller
constexpr int IdleMs = 10000;

QByteArray Reply(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                 bool withBody) {
    QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (withBody)
        reply += body;
    return reply;
}

QByteArray Plain(const QByteArray& status, bool withBody = true) {
    return Reply(status, "text/plain; charset=utf-8", status + "\n", withBody);
}

} // namespace

PreviewServer::PreviewServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl PreviewServer::publish(const QString& filePath) {
    if (!m_server.isListening()) {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return {};
        QByteArray token(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 4);
        m_path = QLatin1Char('/') + QString::fromLatin1(token.toHex()) + QLatin1Char('/');
    }
    m_file = filePath;
    const QString name = QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(filePath).fileName()));
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server.serverPort());
    url.setPath(m_path + name, QUrl::TolerantMode);
    return url;
}

void PreviewServer::serve(QTcpSocket* socket) {
    // A connection that never completes its request is dropped after a while.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    idle->start(IdleMs);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (socket->property("answered").toBool()) {
            socket->readAll();
            return;
        }
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head.size() > MaxRequest)
                socket->abort();
            else
                socket->setProperty("head", head);
            return;
        }
        socket->setProperty("answered", true);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        QByteArray reply;
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/")) {
            reply = Plain("400 Bad Request");
        } else {
            const QByteArray& method = requestLine[0];
            const bool headOnly = method == "HEAD";
            const QString path = QUrl(QString::fromLatin1(requestLine[1])).path();
            const QString name = QFileInfo(m_file).fileName();
            if (method != "GET" && !headOnly) {
                reply = Plain("405 Method Not Allowed");
                reply.insert(reply.indexOf("\r\n") + 2, "Allow: GET, HEAD\r\n");
            } else if (m_file.isEmpty() || path != m_path + name) {
                reply = Plain("404 Not Found", !headOnly);
            } else {
                QFile file(m_file);
                if (file.open(QIODevice::ReadOnly))
                    reply = Reply("200 OK", "text/html; charset=utf-8", file.readAll(), !headOnly);
                else
                    reply = Plain("404 Not Found", !headOnly);
            }
        }
        socket->write(reply);
        socket->disconnectFromHost();
    });
}

} // namespace cw
