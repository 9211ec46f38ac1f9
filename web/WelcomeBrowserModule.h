#pragma once

// What the window and the welcome-browser module share: a plain interface, so that the window
// loads the module (and the web engine behind it) after its first paint and never links it.

#include <QUrl>
#include <QtPlugin>
#include <functional>

class QWidget;

namespace cw {

// What the browser reports back to the window.
struct WelcomeBrowserEvents {
    // Command 1 is forward, 2 is back; enable says whether the history has a step that way.
    std::function<void(int command, bool enable)> commandStateChange;
    // A navigation of the whole page has ended: shown, or failed (not when it was cancelled).
    std::function<void(bool ok, const QUrl& url)> navigationFinished;
};

// One browser view; its widget belongs to the parent it was made for.
class WelcomeBrowserControl {
public:
    virtual ~WelcomeBrowserControl() = default;
    virtual QWidget* widget() = 0;
    // Starts loading the address; returns at once.
    virtual void navigate(const QUrl& url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
};

// The module's one entry point.
class WelcomeBrowserFactory {
public:
    virtual ~WelcomeBrowserFactory() = default;
    virtual WelcomeBrowserControl* create(QWidget* parent, const WelcomeBrowserEvents& events) = 0;
};

} // namespace cw

#define CW_WELCOME_BROWSER_IID "example.forgewell.Clipwright.WelcomeBrowserFactory/1"
Q_DECLARE_INTERFACE(cw::WelcomeBrowserFactory, CW_WELCOME_BROWSER_IID)
