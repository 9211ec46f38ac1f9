#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace cw {

// Runs one HTTP GET (HttpGet: the program's fetch rules, a 15 s deadline) on a worker thread
// and hands the answer back on the thread that owns this object, as the queued signal
// finished(url, status, body): status is the final reply's HTTP status, or 0 when there was
// no reply (see HttpReply). The window never waits on the network this way.
//
// One fetch at a time per object: get() while a fetch runs abandons that one, whose answer is
// then never delivered; use one object per kind of request. Destroying the object (closing
// the program) cancels what runs and waits only for the worker to notice, a tenth of a second
// at most. Usage:
//
//     auto* fetch = new cw::BackgroundFetch(this);
//     connect(fetch, &cw::BackgroundFetch::finished, this, &Window::Answered);
//     fetch->get(address);
class BackgroundFetch : public QObject {
    Q_OBJECT
public:
    explicit BackgroundFetch(QObject* parent = nullptr);
    ~BackgroundFetch() override;

    void get(const QString& url);
    // Abandons the running fetch, if any; no answer of it is delivered.
    void cancel();
    // True from get() until finished is emitted or the fetch is abandoned.
    bool isRunning() const { return m_running; }

signals:
    void finished(const QString& url, int status, const QString& body);

private:
    void deliver(quint64 generation, const QString& url, int status, const QString& body);

    QList<QThread*> m_workers;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_generation = 0;
    bool m_running = false;
};

} // namespace cw
