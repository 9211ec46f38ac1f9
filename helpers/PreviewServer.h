#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QSocketNotifier;

namespace cw {

class PreviewConnection;

// A small web server on 127.0.0.1 that serves one file, the current preview page, under a
// random path. A page opened from it has an http origin, so the browser sends a Referer with
// the player's request, which the video service needs. It answers GET (and HEAD) of that one
// address, asked for by its own name (Host 127.0.0.1:PORT or localhost:PORT), nothing else.
// It holds at most MaxConnections connections; a new one beyond that drops the one that has
// been quiet longest.
//
// Plain sockets on the event loop rather than Qt Network: the window would otherwise load
// that library and its own dependencies at every start, for a server that most runs never
// start.
class PreviewServer : public QObject {
    Q_OBJECT
public:
    explicit PreviewServer(QObject* parent = nullptr);
    ~PreviewServer() override;

    static constexpr int MaxConnections = 32;

    // The address under which filePath is served from now on, starting the server on first
    // use; an empty address when the server cannot start.
    QUrl publish(const QString& filePath);

private:
    bool listen();
    void acceptAll();
    void read(PreviewConnection* connection);
    void answer(PreviewConnection* connection, const QByteArray& head);
    void flush(PreviewConnection* connection);
    void drop(PreviewConnection* connection);
    void makeRoom();

    // The open connections, the one quiet longest first.
    QList<PreviewConnection*> m_connections;
    int m_listener = -1;
    quint16 m_port = 0;
    QSocketNotifier* m_accepting = nullptr;
    QString m_path; // "/<random>/<file name>"
    QString m_file;
};

} // namespace cw
