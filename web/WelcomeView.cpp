#include "WelcomeView.h"

#include <QAction>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

WelcomeView::WelcomeView(QWidget* parent, const cw::WelcomeBrowserEvents& events)
    : QWebEngineView(parent), m_events(events) {
    // The window shows a page of its own when a navigation fails.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    QAction* back = pageAction(QWebEnginePage::Back);
    QAction* forward = pageAction(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this, [this, back] {
        if (m_events.commandStateChange)
            m_events.commandStateChange(2, back->isEnabled());
    });
    connect(forward, &QAction::changed, this, [this, forward] {
        if (m_events.commandStateChange)
            m_events.commandStateChange(1, forward->isEnabled());
    });

    connect(page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                if (!m_events.navigationFinished)
                    return;
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                    m_events.navigationFinished(true, info.url());
                else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                    m_events.navigationFinished(false, info.url());
            });

    // There is no second window to open: target="_blank" and window.open load here. Leaving
    // the request unanswered drops the page the engine had prepared for it.
    connect(page(), &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                if (request.requestedUrl().isValid())
                    load(request.requestedUrl());
            });
}

void WelcomeView::navigate(const QUrl& url) {
    load(url);
}

void WelcomeView::goBack() {
    back();
}

void WelcomeView::goForward() {
    forward();
}
