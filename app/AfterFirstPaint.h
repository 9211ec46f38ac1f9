#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs a step once, just after a widget has been painted for the first time, so that what the
// first picture does not need does not delay it.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QObject* widget, std::function<void()> step)
        : QObject(widget), m_step(std::move(step)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_step();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_step;
};
