#pragma once

#include "WelcomeBrowserModule.h"

#include <QWebEngineView>

// The welcome browser on Qt WebEngine: follows the page's links by itself, opens links that ask
// for a new window in the same view, and reports its history and the end of each navigation.
class WelcomeView : public QWebEngineView, public cw::WelcomeBrowserControl {
    Q_OBJECT
public:
    WelcomeView(QWidget* parent, const cw::WelcomeBrowserEvents& events);

    QWidget* widget() override { return this; }
    void navigate(const QUrl& url) override;
    void goBack() override;
    void goForward() override;

private:
    cw::WelcomeBrowserEvents m_events;
};
