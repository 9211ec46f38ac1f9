#pragma once

#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTest>

// The test server of http_fixture.py, on 127.0.0.1 and a free port, for one test program.
class HttpFixture {
public:
    // Starts the server; QVERIFY-style failures are left to the caller through ok(). Given a
    // certificate and its key (PEM files), it serves https as well.
    explicit HttpFixture(const QString& certificate = {}, const QString& key = {}) {
        m_server.setProgram(QStringLiteral(PYTHON3_EXECUTABLE));
        QStringList arguments{QStringLiteral(HTTP_FIXTURE_SCRIPT)};
        if (!certificate.isEmpty())
            arguments << certificate << key;
        m_server.setArguments(arguments);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        const QList<QByteArray> ports = m_server.readLine().simplified().split(' ');
        m_port = ports.value(0).toInt();
        m_stuckPort = ports.value(1).toInt();
        m_tlsPort = ports.value(2).toInt();
    }
    ~HttpFixture() {
        // Closing its input ends the server; kill it if it lingers.
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }
    HttpFixture(const HttpFixture&) = delete;
    HttpFixture& operator=(const HttpFixture&) = delete;

    bool ok() const { return m_port > 0 && m_stuckPort > 0; }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    // The same routes over TLS; only when the fixture was given a certificate.
    QString httpsUrl(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_tlsPort).arg(path);
    }
    bool servesHttps() const { return m_tlsPort > 0; }

    // The port on 127.0.0.1 whose connections never open.
    int stuckPort() const { return m_stuckPort; }

    // An address on 127.0.0.1 where nothing listens: the connection is refused at once.
    static QString refusedUrl(const QString& path = QStringLiteral("/")) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    }

private:
    QProcess m_server;
    int m_port = 0;
    int m_stuckPort = 0;
    int m_tlsPort = 0;
};
