// The main window's "Check the video" against a loopback stand-in for the video service's
// oEmbed address: real clicks, the answer in the background, the title field filled only when
// it holds nothing of the user's own.

#include "HttpFixture.h"
#include "files/ProjectFile.h"
#include "forms/MainFrm.h"
#include "tests/forms/FakeDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

#include <memory>

namespace {

// The label text while a check is underway; it contains an ellipsis character, so it is built from
// UTF-8.
const QString Checking = QString::fromUtf8("Checking the video…");
// The title that a fetched title may replace, just as it may fill an empty field (see the 200
// rows).
const QString DefaultTitle = QStringLiteral("YouTube video player");

} // namespace

// Drives the real TMainForm by clicks and keys. The HTTP fixture is shared by all test functions,
// while the folder, the dialogs and the window are made anew for each one.
class TestCheckVideoWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void verdicts_data();
    void verdicts();
    void verdictGoesWithItsLink();
    void windowAnswersWhileTheServiceIsSlow();
    void nothingIsSentUnlessAsked();
    void answerForAnotherLinkIsDropped();

private:
    // Shows the Video settings tab and clicks the button as a user would.
    void clickCheck();

    // Started once in initTestCase and kept until the test object is destroyed.
    std::unique_ptr<HttpFixture> m_http;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<TMainForm> m_window;
};

void TestCheckVideoWindow::initTestCase() {
    m_http = std::make_unique<HttpFixture>();
    // ok() only needs the plain and stuck ports; these tests use no TLS.
    QVERIFY2(m_http->ok(), "the test HTTP server did not start");
}

void TestCheckVideoWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // FakeDialogs answers the window's dialogs; verdictGoesWithItsLink queues file names in
    // openAnswers.
    m_dialogs = std::make_unique<FakeDialogs>();
    // The maker's site is the stand-in too, so that the version check stays on this machine.
    m_window = std::make_unique<TMainForm>(
        *m_dialogs, m_dir->filePath(QStringLiteral("clipwright")), m_http->url(QString()));
    // The fixture's /oembed route gives the answers that verdicts_data expects for each video id
    // in the links.
    m_window->OEmbedURL = m_http->url(QStringLiteral("/oembed"));
    m_window->show();
    // Mouse clicks need an exposed window to land on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Switches to the tab that holds the Check button; clickCheck requires the button to be
    // visible.
    m_window->MainPageControl->setCurrentIndex(1);
    m_window->VideoSettingsPageControl->setCurrentIndex(0);
}

void TestCheckVideoWindow::cleanup() {
    // The window goes first, before the dialogs and the folder it was given at construction.
    m_window.reset();
    m_dialogs.reset();
    m_dir.reset();
}

void TestCheckVideoWindow::clickCheck() {
    // Guards against clicking a button on a hidden tab.
    QVERIFY(m_window->CheckVideoBtn->isVisible());
    QTest::mouseClick(m_window->CheckVideoBtn, Qt::LeftButton);
}

void TestCheckVideoWindow::verdicts_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("titleBefore");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("titleAfter");

    // Curly quotes in the title test that non-ASCII text passes through the fetch into the field
    // unchanged.
    const QString fine = QString::fromUtf8("A “fine” day out");
    QTest::newRow("200, empty title filled")
        << "https://youtu.be/AbCdEfGhIjK"
        << "" << QString::fromUtf8("Embeddable: A “fine” day out — Café Channel") << fine;
    // A watch link with an extra query parameter is still recognised, and the default title counts
    // as empty.
    QTest::newRow("200, default title replaced")
        << "https://www.youtube.com/watch?v=AbCdEfGhIjK&t=3" << DefaultTitle
        << QString::fromUtf8("Embeddable: A “fine” day out — Café Channel") << fine;
    // A title the user typed is never overwritten, even on success.
    QTest::newRow("200, the user's title kept")
        << "https://youtu.be/AbCdEfGhIjK"
        << "Our summer film" << QString::fromUtf8("Embeddable: A “fine” day out — Café Channel")
        << "Our summer film";
    // This video id makes the fixture answer 401, which becomes the refusal message.
    QTest::newRow("401") << "https://youtu.be/NotEmbeddab"
                         << ""
                         << "The owner of this video does not allow embedding."
                         << "";
    QTest::newRow("404") << "https://youtu.be/NoSuchVideo" << DefaultTitle
                         << "This video does not exist." << DefaultTitle;
    // The fixture answers this id with a body that cannot be read as an oEmbed answer.
    QTest::newRow("garbage") << "https://youtu.be/GarbageAns0"
                             << ""
                             << "The video service's answer could not be read."
                             << "";
    // A link with no video in it is rejected without asking the service.
    QTest::newRow("no video in the link")
        << "https://www.example.com/"
        << ""
        << "The link does not appear to be a Youtube video link, please enter the correct "
           "Youtube video link."
        << "";
}

void TestCheckVideoWindow::verdicts() {
    QFETCH(QString, link);
    QFETCH(QString, titleBefore);
    QFETCH(QString, result);
    TMainForm& w = *m_window;
    w.YouTubeEdit->setText(link);
    w.PlayerTitleEdit->setText(titleBefore);

    clickCheck();
    // The answer arrives in the background, so the label is polled for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(w.CheckVideoResultLabel->text(), result, 10000);
    // The button is re-enabled once a verdict is shown.
    QVERIFY(w.CheckVideoBtn->isEnabled());
    QTEST(w.PlayerTitleEdit->text(), "titleAfter");
    // The settings the window hands out agree with the field.
    QTEST(w.GetPlayerSettings().PlayerTitleEdit, "titleAfter");
}

void TestCheckVideoWindow::verdictGoesWithItsLink() {
    TMainForm& w = *m_window;
    const QString embeddable = QString::fromUtf8("Embeddable: A “fine” day out — Café Channel");
    auto check = [&](const QString& link, const QString& verdict) {
        w.YouTubeEdit->setText(link);
        clickCheck();
        QTRY_COMPARE_WITH_TIMEOUT(w.CheckVideoResultLabel->text(), verdict, 10000);
    };
    // Saves a project whose only non-default setting is the link, and returns its path.
    auto projectWithLink = [&](const QString& name, const QString& link) {
        cw::PlayerSettings s;
        s.YouTubeEdit = link;
        const QString path = m_dir->filePath(name);
        cw::SaveProject(path, s);
        return path;
    };

    // Typing in the link.
    check(QStringLiteral("https://youtu.be/AbCdEfGhIjK"), embeddable);
    QTest::keyClick(w.YouTubeEdit, Qt::Key_End);
    QTest::keyClicks(w.YouTubeEdit, QStringLiteral("x"));
    // Any edit to the link clears the shown verdict and its tooltip.
    QCOMPARE(w.CheckVideoResultLabel->text(), QString());
    QCOMPARE(w.CheckVideoResultLabel->toolTip(), QString());

    // Opening a project with another link, and with the same one.
    check(QStringLiteral("https://youtu.be/AbCdEfGhIjK"), embeddable);
    // The two queued answers are consumed in order by the next two Open clicks.
    m_dialogs->openAnswers << projectWithLink(QStringLiteral("same.cwpf"),
                                              QStringLiteral("https://youtu.be/AbCdEfGhIjK"))
                           << projectWithLink(QStringLiteral("other.cwpf"),
                                              QStringLiteral("https://youtu.be/NoSuchVideo"));
    QTest::mouseClick(w.OpenProjectBtn, Qt::LeftButton);
    // Opening a project with the same link keeps the verdict.
    QCOMPARE(w.CheckVideoResultLabel->text(), embeddable);
    QTest::mouseClick(w.OpenProjectBtn, Qt::LeftButton);
    QCOMPARE(w.YouTubeEdit->text(), QStringLiteral("https://youtu.be/NoSuchVideo"));
    // Opening a project with another link clears the verdict.
    QCOMPARE(w.CheckVideoResultLabel->text(), QString());
}

void TestCheckVideoWindow::windowAnswersWhileTheServiceIsSlow() {
    TMainForm& w = *m_window;
    // The fixture answers this id with nothing, which tests both responsiveness and the timeout.
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/SlowAnswer0"));
    QElapsedTimer clock;
    clock.start();
    clickCheck();
    // Clicking shows the checking text at once and disables the button until the check ends.
    QCOMPARE(w.CheckVideoResultLabel->text(), Checking);
    QVERIFY(!w.CheckVideoBtn->isEnabled());

    // The window takes clicks and keys at once while the service says nothing.
    QTabBar* tabs = w.VideoSettingsPageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(w.VideoSettingsPageControl->currentIndex(), 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::keyClicks(w.YouTubeEdit, QStringLiteral("?t=1"));
    QCOMPARE(w.YouTubeEdit->text(), QStringLiteral("https://youtu.be/SlowAnswer0?t=1"));
    // Every interaction above finished within 2 s, so the UI was not blocked by the pending fetch.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(w.CheckVideoResultLabel->text(), Checking);

    // The fetch gives up once nothing came for 4 s.
    QTRY_COMPARE_WITH_TIMEOUT(w.CheckVideoResultLabel->text(),
                              QStringLiteral("The video service could not be reached."), 10000);
    // 3900 ms leaves slack below the 4 s timeout for timer rounding.
    QVERIFY(clock.elapsed() >= 3900);
    QVERIFY(w.CheckVideoBtn->isEnabled());
    // A failed fetch leaves the title untouched.
    QCOMPARE(w.PlayerTitleEdit->text(), DefaultTitle);
}

void TestCheckVideoWindow::nothingIsSentUnlessAsked() {
    // A bare listener that accepts connections but never answers, so any request the window makes
    // shows up here.
    QTcpServer service;
    QVERIFY(service.listen(QHostAddress::LocalHost));
    TMainForm& w = *m_window;
    // Points the window at this listener instead of the fixture.
    w.OEmbedURL = QStringLiteral("http://127.0.0.1:%1/oembed").arg(service.serverPort());

    // Typing a link, Go and the other tabs ask nothing.
    QTest::keyClicks(w.YouTubeEdit, QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    QTest::mouseClick(w.GoBtn, Qt::LeftButton);
    // Go produced output without asking the service.
    QVERIFY(!w.OutputText().isEmpty());
    for (int tab = 1; tab < w.VideoSettingsPageControl->count(); ++tab)
        w.VideoSettingsPageControl->setCurrentIndex(tab);
    w.VideoSettingsPageControl->setCurrentIndex(0);
    // Within 500 ms no connection came from typing, Go or switching tabs.
    QVERIFY(!service.waitForNewConnection(500));

    clickCheck();
    // Only the Check button opens a connection.
    QVERIFY(service.waitForNewConnection(5000));
    // The stand-in never answers; closing the window must not wait for it.
    QElapsedTimer clock;
    clock.start();
    m_window.reset();
    // Destroying the window while the request hangs must take under a second.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestCheckVideoWindow::answerForAnotherLinkIsDropped() {
    TMainForm& w = *m_window;
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/SlowAnswer0"));
    w.PlayerTitleEdit->clear();
    clickCheck();
    // Ctrl+A selects the whole link, so the typed text replaces it.
    QTest::keyClick(w.YouTubeEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.YouTubeEdit, QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    // Editing the link while a check runs leaves the checking text in place; the change is only
    // applied once the check ends.
    QCOMPARE(w.CheckVideoResultLabel->text(), Checking);
    // The slow fetch ends by giving up, which re-enables the button.
    QTRY_VERIFY_WITH_TIMEOUT(w.CheckVideoBtn->isEnabled(), 10000);
    // The result belonged to the old link, so neither a verdict nor a title is shown.
    QCOMPARE(w.CheckVideoResultLabel->text(), QString());
    QCOMPARE(w.PlayerTitleEdit->text(), QString());
}

int main(int argc, char* argv[]) {
    // The main window's welcome browser refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A full QApplication is needed, since the test shows a real window.
    QApplication app(argc, argv);
    TestCheckVideoWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_checkvideo_window.moc"
