/*
 * Each get() runs its fetch on a fresh QThread and returns the reply through a queued call to
 * deliver(). A new get() sets the previous fetch's shared flag and raises the generation, so a
 * late reply from an abandoned worker is dropped. Finished workers delete themselves; the
 * destructor waits for the rest.
 */
#include "BackgroundFetch.h"

#include "helpers/HttpFetch.h"

#include <QThread>

namespace cw {

BackgroundFetch::BackgroundFetch(QObject* parent) : QObject(parent) {}

BackgroundFetch::~BackgroundFetch() {
    cancel();
    // The workers see the flag within one poll slice; after that nothing refers to this object.
    for (QThread* worker : std::as_const(m_workers)) {
        worker->wait();
        delete worker;
    }
}

void BackgroundFetch::get(const QString& url) {
    cancel();
    // The generation ties each reply to the get() that started it.
    const quint64 generation = ++m_generation;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_running = true;
    const std::shared_ptr<std::atomic<bool>> flag = m_cancel;
    // The worker holds its own copy of the flag, which stays alive after cancel() resets m_cancel.
    QThread* worker = QThread::create([this, url, flag, generation] {
        FetchControl control;
        control.cancel = flag.get();
        const HttpReply reply = HttpGet(url, control);
        if (flag->load())
            return;
        // Queued: runs on this object's thread; dropped by Qt if the object is gone.
        QMetaObject::invokeMethod(
            this,
            [this, generation, url, reply] { deliver(generation, url, reply.status, reply.body); },
            Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("BackgroundFetch"));
    m_workers.append(worker);
    // A finished worker leaves m_workers, so the destructor waits only on those still running.
    connect(worker, &QThread::finished, this, [this, worker] {
        m_workers.removeOne(worker);
        worker->deleteLater();
    });
    worker->start();
}

void BackgroundFetch::cancel() {
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
    m_running = false;
}

void BackgroundFetch::deliver(quint64 generation, const QString& url, int status,
                              const QString& body) {
    // A reply from an earlier get(), or one arriving after cancel(), is dropped here.
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    m_cancel.reset();
    emit finished(url, status, body);
}

} // namespace cw
