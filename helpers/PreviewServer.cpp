#include "PreviewServer.h"

#include "PreviewRequest.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cw {

namespace {

constexpr qint64 MaxRequest = 16 * 1024; // a browser's request head is far smaller
constexpr int IdleMs = 10000;
// While the descriptors run out, how long the server stops taking connections.
constexpr int NoDescriptorsPauseMs = 100;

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

// One accepted connection: its socket, what it sent so far and what is still to be sent.
class PreviewConnection : public QObject {
public:
    PreviewConnection(int fd, QObject* server)
        : QObject(server), fd(fd), reading(fd, QSocketNotifier::Read),
          writing(fd, QSocketNotifier::Write) {
        writing.setEnabled(false);
        // A connection that never completes its request is dropped after a while.
        idle.setSingleShot(true);
        idle.start(IdleMs);
    }
    ~PreviewConnection() override { close(); }

    void close() {
        reading.setEnabled(false);
        writing.setEnabled(false);
        idle.stop();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    int fd;
    QSocketNotifier reading;
    QSocketNotifier writing;
    QTimer idle;
    QByteArray head;
    QByteArray out;
    qsizetype sent = 0; // of out
    bool answered = false;
};

PreviewServer::PreviewServer(QObject* parent) : QObject(parent) {}

PreviewServer::~PreviewServer() {
    // The connections are children, deleted after this.
    if (m_listener >= 0)
        ::close(m_listener);
}

bool PreviewServer::listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // any free port
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_port = ntohs(address.sin_port);
    m_accepting = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &PreviewServer::acceptAll);
    return true;
}

QUrl PreviewServer::publish(const QString& filePath) {
    if (m_listener < 0) {
        if (!listen())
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
    url.setPort(m_port);
    url.setPath(m_path + name, QUrl::TolerantMode);
    return url;
}

void PreviewServer::acceptAll() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The queue stays full and would wake the loop at once, again and again.
                m_accepting->setEnabled(false);
                QTimer::singleShot(NoDescriptorsPauseMs, this,
                                   [this] { m_accepting->setEnabled(true); });
            }
            return;
        }
        makeRoom();
        // A child of the server: one dropped but not yet deleted goes with the server too.
        auto* connection = new PreviewConnection(fd, this);
        m_connections.append(connection);
        connect(&connection->reading, &QSocketNotifier::activated, this,
                [this, connection] { read(connection); });
        connect(&connection->writing, &QSocketNotifier::activated, this,
                [this, connection] { flush(connection); });
        connect(&connection->idle, &QTimer::timeout, this,
                [this, connection] { drop(connection); });
    }
}

void PreviewServer::read(PreviewConnection* connection) {
    // The one heard from last is the last to be dropped for room.
    m_connections.removeOne(connection);
    m_connections.append(connection);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (connection->answered)
                continue; // what follows the request (a body) is not read
            connection->head.append(buffer, n);
            const qsizetype end = connection->head.indexOf("\r\n\r\n");
            if (end >= 0) {
                answer(connection, connection->head.left(end));
                if (!m_connections.contains(connection))
                    return;
            } else if (connection->head.size() > MaxRequest) {
                drop(connection);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The other end has closed, or the connection failed.
        drop(connection);
        return;
    }
}

void PreviewServer::answer(PreviewConnection* connection, const QByteArray& head) {
    connection->answered = true;
    connection->head.clear();
    const QString page = m_file.isEmpty() ? QString() : m_path + QFileInfo(m_file).fileName();
    const PreviewRequest request = ReadPreviewRequest(head, m_port, page);
    const bool body = !request.headOnly;
    QByteArray reply;
    switch (request.answer) {
    case PreviewAnswer::BadRequest: reply = Plain("400 Bad Request"); break;
    case PreviewAnswer::MisdirectedHost: reply = Plain("421 Misdirected Request", body); break;
    case PreviewAnswer::MethodNotAllowed:
        reply = Plain("405 Method Not Allowed");
        reply.insert(reply.indexOf("\r\n") + 2, "Allow: GET, HEAD\r\n");
        break;
    case PreviewAnswer::NotFound: reply = Plain("404 Not Found", body); break;
    case PreviewAnswer::Page: {
        QFile file(m_file);
        if (file.open(QIODevice::ReadOnly))
            reply = Reply("200 OK", "text/html; charset=utf-8", file.readAll(), body);
        else
            reply = Plain("404 Not Found", body);
        break;
    }
    }
    connection->out = reply;
    connection->sent = 0;
    flush(connection);
}

void PreviewServer::flush(PreviewConnection* connection) {
    // An offset rather than removing what went out: a large page leaves in many pieces.
    while (connection->sent < connection->out.size()) {
        const ssize_t n = ::send(connection->fd, connection->out.constData() + connection->sent,
                                 size_t(connection->out.size() - connection->sent), MSG_NOSIGNAL);
        if (n > 0) {
            connection->sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            connection->writing.setEnabled(true);
            return;
        } else {
            drop(connection);
            return;
        }
    }
    connection->writing.setEnabled(false);
    connection->out.clear();
    // All sent: say so, and let the browser close its end, so that whatever it still sends
    // does not make the system throw the reply away (the idle limit still holds).
    ::shutdown(connection->fd, SHUT_WR);
}

void PreviewServer::drop(PreviewConnection* connection) {
    m_connections.removeOne(connection);
    // Closed now, deleted once the notifier that may have called this has returned.
    connection->close();
    connection->deleteLater();
}

void PreviewServer::makeRoom() {
    while (m_connections.size() >= MaxConnections)
        drop(m_connections.first());
}

} // namespace cw
