#pragma once

#include <QStackedWidget>
#include <QUrl>

class QLabel;

namespace cw {

class WelcomeBrowserControl;

// The page area of the welcome tab. It shows the placeholder until the browser has shown its
// first page, then the browser; a page of the program's own when a page could not be loaded
// (with a Retry link) or when the browser module is missing. The placeholder is not a page of
// the browser, so that its history never leads back to it.
class WelcomePane : public QStackedWidget {
    Q_OBJECT
public:
    explicit WelcomePane(const QString& placeholderHtml, QWidget* parent = nullptr);

    // Loads the browser module and makes the view in this pane; false, with the page saying
    // so, when the module is missing or does not load.
    bool CreateBrowser(const QString& moduleFile);
    // The browser's view; nullptr until made.
    QWidget* Browser() const;

    void Navigate(const QUrl& url);
    void Back();
    void Forward();

    static const QString NotAvailableText;
    static const QString NotLoadedText;

    QLabel* Placeholder = nullptr;
    // The page of the program's own; nullptr until first shown.
    QLabel* Message = nullptr;
    QLabel* RetryLink = nullptr;

signals:
    // Command 1 is forward, 2 is back.
    void CommandStateChange(int command, bool enable);

private:
    void NavigationFinished(bool ok, const QUrl& url);
    void ShowMessage(const QString& text, bool retry);

    QWidget* m_messagePage = nullptr;
    WelcomeBrowserControl* m_browser = nullptr;
    QUrl m_failed;
};

} // namespace cw
