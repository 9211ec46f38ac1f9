/*
 * Switches a stacked widget between the placeholder made at construction, the browser view that
 * CreateBrowser adds, and a message page that ShowMessage builds on first need. Navigate, Back and
 * Forward do nothing until CreateBrowser has made the browser. Each finished navigation reported
 * by the browser shows the browser view on success, or else the message page with a Retry link to
 * the failed address.
 */
#include "WelcomePane.h"

#include "WelcomeModule.h"
#include "web/WelcomeBrowserModule.h"

#include <QLabel>
#include <QVBoxLayout>

namespace cw {

const QString WelcomePane::NotAvailableText = QStringLiteral("The welcome page is not available.");
const QString WelcomePane::NotLoadedText = QStringLiteral("The welcome page could not be loaded.");

namespace {

// A page of the program's own looks like a plain web page: white, text at the top left.
QWidget* PlainPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    // Needed for the Window colour set below to be painted; otherwise the parent's background
    // shows through.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(p);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    return page;
}

} // namespace

WelcomePane::WelcomePane(const QString& placeholderHtml, QWidget* parent) : QStackedWidget(parent) {
    QWidget* placeholderPage = PlainPage(this);
    Placeholder = new QLabel(placeholderHtml, placeholderPage);
    Placeholder->setObjectName(QStringLiteral("WelcomePlaceholder"));
    Placeholder->setTextFormat(Qt::RichText);
    placeholderPage->layout()->addWidget(Placeholder);
    // The cast holds because PlainPage always gives its page a QVBoxLayout; the stretch keeps the
    // label at the top.
    static_cast<QVBoxLayout*>(placeholderPage->layout())->addStretch(1);
    addWidget(placeholderPage);

    setCurrentIndex(0);
}

bool WelcomePane::CreateBrowser(const QString& moduleFile) {
    // A second call reuses the browser already made and reports success without loading the module
    // again.
    if (m_browser)
        return true;
    WelcomeBrowserFactory* factory = LoadWelcomeModule(moduleFile);
    if (!factory) {
        // No Retry link here: navigating again cannot help while there is no browser.
        ShowMessage(NotAvailableText, false);
        return false;
    }
    WelcomeBrowserEvents events;
    // Both callbacks capture this pane: command changes become the CommandStateChange signal, and
    // finished navigations go to NavigationFinished.
    events.commandStateChange = [this](int command, bool enable) {
        emit CommandStateChange(command, enable);
    };
    events.navigationFinished = [this](bool ok, const QUrl& url) { NavigationFinished(ok, url); };
    m_browser = factory->create(this, events);
    addWidget(m_browser->widget());
    return true;
}

QWidget* WelcomePane::Browser() const {
    return m_browser ? m_browser->widget() : nullptr;
}

void WelcomePane::Navigate(const QUrl& url) {
    if (m_browser)
        m_browser->navigate(url);
}

void WelcomePane::Back() {
    if (m_browser)
        m_browser->goBack();
}

void WelcomePane::Forward() {
    if (m_browser)
        m_browser->goForward();
}

void WelcomePane::NavigationFinished(bool ok, const QUrl& url) {
    if (ok) {
        setCurrentWidget(m_browser->widget());
    } else {
        // Kept so that the Retry link can navigate to the same address again.
        m_failed = url;
        ShowMessage(NotLoadedText, true);
    }
}

void WelcomePane::ShowMessage(const QString& text, bool retry) {
    // Made when first needed: most runs never show it, and the first paint should not wait.
    if (!m_messagePage) {
        m_messagePage = PlainPage(this);
        Message = new QLabel(m_messagePage);
        Message->setObjectName(QStringLiteral("WelcomeMessage"));
        // Plain text, so the message is shown literally, unlike the rich-text placeholder.
        Message->setTextFormat(Qt::PlainText);
        RetryLink = new QLabel(QStringLiteral("<a href=\"#retry\">Retry</a>"), m_messagePage);
        RetryLink->setObjectName(QStringLiteral("WelcomeRetry"));
        RetryLink->setTextFormat(Qt::RichText);
        RetryLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
        // m_failed is read when the link is activated, not when it is connected, so the link
        // always retries the latest failure.
        connect(RetryLink, &QLabel::linkActivated, this, [this] { Navigate(m_failed); });
        auto* layout = static_cast<QVBoxLayout*>(m_messagePage->layout());
        layout->addWidget(Message, 0, Qt::AlignLeft);
        layout->addWidget(RetryLink, 0, Qt::AlignLeft);
        layout->addStretch(1);
        addWidget(m_messagePage);
    }
    Message->setText(text);
    // One page serves both messages, so the link is shown or hidden on every call.
    RetryLink->setVisible(retry);
    setCurrentWidget(m_messagePage);
}

} // namespace cw
