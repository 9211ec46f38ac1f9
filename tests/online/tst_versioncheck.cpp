/*
 * Tests the version check that runs once per program run. It covers parsing and comparing dotted
 * versions, the cache-breaking query token, the outcome and state left by RunVersionCheck, the
 * TVersionForm dialog and the main window's background check. The dialog is covered for its
 * fetched message, layout, link handling, refusal to load local resources, scrolling and download
 * link. The dialog is always ended by a press on its Close button. showAndClose does this for the
 * modal exec run inside the check's callback, and CloseWhenShown polls for showings that come up
 * later from a background answer. Tests that replace the web page opener rely on cleanup to reset
 * it after each test function.
 */
#include "HttpFixture.h"
#include "forms/MainFrm.h"
#include "forms/MessageView.h"
#include "forms/UserDialogs.h"
#include "forms/VersionFrm.h"
#include "helpers/HttpFetch.h"
#include "helpers/Shell.h"
#include "online/VersionCheck.h"
#include "tests/forms/FakeDialogs.h"
#include <QTemporaryDir>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using namespace cw;

// Registered so that VersionCheckOutcome can serve as a QTest column in check_data.
Q_DECLARE_METATYPE(cw::VersionCheckOutcome)

namespace {

// What the dialog showed while it was up.
struct Seen {
    bool shown = false;
    QString installed;
    QString available;
    bool messageVisible = false;
    QString message;
    // Height of the window frame, decorations included; dialogMessage compares it with the form's
    // two height constants.
    int outerHeight = 0;
    // Height of the client area without the frame, taken for comparison with outerHeight.
    int clientHeight = 0;
};

// Shows the dialog modally as the main window does, notes what it shows, then presses Close.
void showAndClose(TVersionForm& form, const QString& available, Seen& seen) {
    form.setCheckedVersion(available);
    // A zero timer fires only once exec's event loop runs, so the dialog is up when it is read.
    // The click on Close ends exec, and the references captured here stay valid because exec
    // blocks until then.
    QTimer::singleShot(0, &form, [&] {
        seen.shown = form.isVisible();
        seen.installed = form.InstalledLabel->text();
        seen.available = form.AvailableLabel->text();
        seen.messageVisible = form.MessageLabel->isVisible();
        seen.message = form.MessageLabel->toPlainText();
        seen.outerHeight = form.frameGeometry().height();
        seen.clientHeight = form.height();
        QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
    });
    form.exec();
}

// Notes what the dialog shows as soon as it is up, then presses Close; for showings that come
// up later, from an answer in the background.
class CloseWhenShown : public QObject {
public:
    // Polls every 20 ms with a timer owned by this object, so polling stops when the closer goes
    // out of scope.
    CloseWhenShown(TVersionForm& form, Seen& seen) : m_form(form), m_seen(seen) { startTimer(20); }

protected:
    void timerEvent(QTimerEvent*) override {
        // Ticks before the dialog is up do nothing. Once it is up, one tick records what it shows
        // and presses Close.
        if (!m_form.isVisible())
            return;
        m_seen.shown = true;
        m_seen.installed = m_form.InstalledLabel->text();
        m_seen.available = m_form.AvailableLabel->text();
        m_seen.messageVisible = m_form.MessageLabel->isVisible();
        m_seen.message = m_form.MessageLabel->toPlainText();
        m_seen.outerHeight = m_form.frameGeometry().height();
        m_seen.clientHeight = m_form.height();
        QTest::mouseClick(m_form.CloseBtn, Qt::LeftButton);
    }

private:
    TVersionForm& m_form;
    Seen& m_seen;
};

} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void token_data();
    void token();
    void parseVersion_data();
    void parseVersion();
    void compareVersions_data();
    void compareVersions();
    void check_data();
    void check();
    void completedCheckDoesNotRunAgain();
    void dialogMessage_data();
    void dialogMessage();
    void dialogLayoutKeepsEverythingInside_data();
    void dialogLayoutKeepsEverythingInside();
    void messageLinks_data();
    void messageLinks();
    void messageLoadsNothing_data();
    void messageLoadsNothing();
    void longMessageScrolls();
    void downloadLinkOpensPageAndEndsProgram();
    void downloadLinkWithoutBrowserKeepsProgram();
    void mainWindowChecksOnceAndShowsTheDialog();
    void windowAnswersDuringTheCheckWhichEndsByItsDeadline();
    void closingTheWindowDuringTheCheckIsQuick();

private:
    std::unique_ptr<HttpFixture> m_http;
};

void TestVersionCheck::initTestCase() {
    m_http = std::make_unique<HttpFixture>();
    QVERIFY2(m_http->ok(), "the test HTTP server did not start");
}

void TestVersionCheck::cleanup() {
    // Runs after every test function: the opener lambdas capture locals of their test, so they
    // must not outlive it.
    SetWebpageOpener({});
}

void TestVersionCheck::token_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("token");
    // The expected tokens are the time as a share of the day with its decimal point dropped: 18:00
    // is 0.75, written "075". Below 864 ms, that is under 0.00001 of a day, the number is written
    // in exponent form.
    QTest::newRow("18:00") << QTime(18, 0) << "075";
    QTest::newRow("06:00") << QTime(6, 0) << "025";
    QTest::newRow("midnight") << QTime(0, 0) << "0";
    QTest::newRow("15 significant digits") << QTime(12, 34, 56, 789) << "0524268391203704";
    QTest::newRow("last millisecond") << QTime(23, 59, 59, 999) << "0999999988425926";
    QTest::newRow("first second: plain") << QTime(0, 0, 1) << "00000115740740740741";
    QTest::newRow("first 864 ms: scientific") << QTime(0, 0, 0, 500) << "578703703703704e-06";
}

void TestVersionCheck::token() {
    QFETCH(QTime, time);
    QTEST(CacheBreakingToken(time), "token");
}

void TestVersionCheck::parseVersion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("parts"); // empty: no version
    QTest::newRow("four parts") << "1.0.0.5" << QList<int>{1, 0, 0, 5};
    QTest::newRow("one part") << "7" << QList<int>{7};
    // Up to four parts of at most 65535 each; 65536 or a fifth part makes the text no version.
    QTest::newRow("largest parts") << "65535.0.0.65535" << QList<int>{65535, 0, 0, 65535};
    QTest::newRow("leading zeros") << "01.002" << QList<int>{1, 2};
    QTest::newRow("empty") << "" << QList<int>{};
    QTest::newRow("five parts") << "1.2.3.4.5" << QList<int>{};
    QTest::newRow("part too large") << "1.65536" << QList<int>{};
    QTest::newRow("huge part") << "99999999999999999999" << QList<int>{};
    QTest::newRow("empty part") << "1..2" << QList<int>{};
    QTest::newRow("trailing dot") << "1.0." << QList<int>{};
    // One plus sign is accepted at the very start only; two signs, or a sign inside a part, are
    // rejected.
    QTest::newRow("plus sign") << "+1.0.0.5" << QList<int>{1, 0, 0, 5};
    QTest::newRow("two signs") << "++1.0" << QList<int>{};
    QTest::newRow("sign inside") << "1.+0" << QList<int>{};
    QTest::newRow("negative") << "-1" << QList<int>{};
    QTest::newRow("blank inside") << "1. 0" << QList<int>{};
    QTest::newRow("letter") << "1.0a" << QList<int>{};
    // Only ASCII digits count; a digit from another script makes the text unreadable.
    QTest::newRow("non-ASCII digit") << "1.\u0662" << QList<int>{};
    QTest::newRow("HTML") << "<html>" << QList<int>{};
}

void TestVersionCheck::parseVersion() {
    QFETCH(QString, text);
    QFETCH(QList<int>, parts);
    const auto parsed = ParseVersion(text);
    // An empty parts list in a row means the text must not parse at all.
    QCOMPARE(parsed.has_value(), !parts.isEmpty());
    if (parsed)
        QCOMPARE(*parsed, parts);
}

void TestVersionCheck::compareVersions_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("last part") << "1.0.0.5"
                               << "1.0.0.4" << 1;
    QTest::newRow("equal") << "1.0.0.4"
                           << "1.0.0.4" << 0;
    QTest::newRow("numbers, not digits") << "1.0.0.10"
                                         << "1.0.0.9" << 1;
    QTest::newRow("fewer parts, higher major") << "2.0"
                                               << "1.0.0.4" << 1;
    QTest::newRow("missing parts are 0") << "1.0"
                                         << "1.0.0.0" << 0;
    QTest::newRow("missing part below a set one") << "1.0"
                                                  << "1.0.0.1" << -1;
    QTest::newRow("earlier part decides") << "1.0.1.0"
                                          << "1.0.0.9" << 1;
}

void TestVersionCheck::compareVersions() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const auto va = ParseVersion(a);
    const auto vb = ParseVersion(b);
    QVERIFY(va && vb);
    QCOMPARE(CompareVersions(*va, *vb), order);
    // Swapping the arguments must negate the result, which also checks that equal versions give 0
    // both ways.
    QCOMPARE(CompareVersions(*vb, *va), -order);
}

void TestVersionCheck::check_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("path"); // of the version endpoint; "" = unreachable
    QTest::addColumn<VersionCheckOutcome>("outcome");
    QTest::addColumn<QString>("checked"); // SOFTCHECKEDVERSION afterwards
    using O = VersionCheckOutcome;
    // The trailing CR LF is trimmed from the answer before it is stored and compared; the "older"
    // row shows blanks around it are trimmed as well.
    QTest::newRow("newer, with a line break")
        << "1.0.0.4"
        << "/text/1.0.0.5%0D%0A" << O::NewerShown << "1.0.0.5";
    QTest::newRow("newer by a two-digit part") << "1.0.0.9"
                                               << "/text/1.0.0.10" << O::NewerShown << "1.0.0.10";
    QTest::newRow("newer major with fewer parts") << "1.0.0.4"
                                                  << "/text/2.0" << O::NewerShown << "2.0";
    QTest::newRow("equal") << "1.0.0.4"
                           << "/text/1.0.0.4" << O::UpToDate << "1.0.0.4";
    QTest::newRow("older") << "1.0.0.4"
                           << "/text/%201.0.0.3%20" << O::UpToDate << "1.0.0.3";
    QTest::newRow("unreachable") << "1.0.0.4"
                                 << "" << O::NoAnswer << "";
    QTest::newRow("error status") << "1.0.0.4"
                                  << "/status/500" << O::NoAnswer << "";
    // The trimmed answer is stored in SOFTCHECKEDVERSION even when it is no version, as the HTML
    // and "soon" rows show. An unreachable address or an error status leaves it empty.
    QTest::newRow("HTML page with status 200")
        << "1.0.0.4"
        << "/typed/text%2Fhtml/%3Chtml%3E%3Cbody%3E1.0.0.5%3C%2Fbody%3E%3C%2Fhtml%3E" << O::NoAnswer
        << "<html><body>1.0.0.5</body></html>";
    QTest::newRow("junk") << "1.0.0.4"
                          << "/text/soon" << O::NoAnswer << "soon";
    // An unreadable installed version gives NoAnswer, even though the endpoint answered with a
    // valid newer version.
    QTest::newRow("own version unreadable") << ""
                                            << "/text/1.0.0.5" << O::NoAnswer << "1.0.0.5";
}

void TestVersionCheck::check() {
    QFETCH(QString, installed);
    QFETCH(QString, path);
    QFETCH(VersionCheckOutcome, outcome);
    const QString versionUrl =
        path.isEmpty() ? HttpFixture::refusedUrl(QStringLiteral("/version")) : m_http->url(path);

    QStringList asked;
    // Wraps the real fetch and records every address asked, for the query check at the end.
    const FetchFunction fetch = [&](const QString& url) {
        asked << url;
        return MyGetContents(url);
    };
    TVersionForm form;
    form.setSoftVersion(installed);
    // The dialog is given a message address that answers with an empty body.
    form.setVersionMessageURL(m_http->url("/size/0"));
    Seen seen;
    VersionCheckState state;
    const auto result = RunVersionCheck(
        state, installed, versionUrl,
        [&](const QString& available) { showAndClose(form, available, seen); }, fetch);

    QCOMPARE(result, outcome);
    QTEST(state.SOFTCHECKEDVERSION, "checked");
    // Only a check that got a usable answer is counted; after NoAnswer the count stays 0, so a
    // later check in the same run may still ask.
    const bool counted = outcome != VersionCheckOutcome::NoAnswer;
    QCOMPARE(state.VersionCheckCount, counted ? 1 : 0);
    QCOMPARE(seen.shown, outcome == VersionCheckOutcome::NewerShown);
    if (seen.shown) {
        QCOMPARE(seen.installed, QStringLiteral("Installed Version: ") + installed);
        QCOMPARE(seen.available, QStringLiteral("Available Version: ") + state.SOFTCHECKEDVERSION);
    }
    // The version endpoint is asked once, with nothing but the time token as its query.
    QCOMPARE(asked.size(), 1);
    // The address asked must be the version address, then "?", then the token in plain or exponent
    // form, as in token_data.
    QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(versionUrl) +
                                QStringLiteral("\\?[0-9]+(e-[0-9]+)?$"))
                 .match(asked[0])
                 .hasMatch(),
             qPrintable(asked[0]));
}

void TestVersionCheck::completedCheckDoesNotRunAgain() {
    int asked = 0;
    bool shown = false;
    VersionCheckState state;
    // A count of 1 makes RunVersionCheck stop with AlreadyDone before it fetches or shows
    // anything.
    state.VersionCheckCount = 1;
    const auto result = RunVersionCheck(
        state, QStringLiteral("1.0.0.4"), m_http->url("/text/9.0"),
        [&](const QString&) { shown = true; },
        [&](const QString& url) {
            ++asked;
            return MyGetContents(url);
        });
    QCOMPARE(result, VersionCheckOutcome::AlreadyDone);
    QCOMPARE(asked, 0);
    QVERIFY(!shown);
    QCOMPARE(state.VersionCheckCount, 1);
}

void TestVersionCheck::dialogMessage_data() {
    QTest::addColumn<QString>("path"); // of the message endpoint; "" = unreachable
    QTest::addColumn<bool>("messageShown");
    QTest::addColumn<QString>("message");
    // An HTML message shows its text without tags and trimmed. A message of blanks only, an empty
    // message or an unreachable address hides the message and gives the shorter dialog.
    QTest::newRow("HTML message") << "/text/%20%3Cb%3EFaster%3C%2Fb%3E%20start-up%0A" << true
                                  << "Faster start-up";
    QTest::newRow("plain message") << "/text/Version%202%20is%20out" << true << "Version 2 is out";
    QTest::newRow("blanks only") << "/text/%20%0D%0A%09%20" << false << "";
    QTest::newRow("empty") << "/size/0" << false << "";
    QTest::newRow("unreachable") << "" << false << "";
}

void TestVersionCheck::dialogMessage() {
    QFETCH(QString, path);
    QFETCH(bool, messageShown);
    QFETCH(QString, message);
    TVersionForm form;
    const QString messageUrl =
        path.isEmpty() ? HttpFixture::refusedUrl(QStringLiteral("/msg")) : m_http->url(path);
    form.setVersionMessageURL(messageUrl);
    form.setSoftVersion(QStringLiteral("1.0.0.4"));
    form.setCheckedVersion(QStringLiteral("1.0.0.5"));

    // Shown twice, as a dialog reused within a run would be: the message is fetched each time.
    for (int showing = 1; showing <= 2; ++showing) {
        Seen seen;
        // Made anew for each showing, so each showing is recorded into its own Seen and the old
        // closer's timer stops.
        CloseWhenShown closer(form, seen);
        QSignalSpy closed(&form, &TVersionForm::Closed);
        form.ShowWhenReady();
        // ShowWhenReady first fetches the message and only then shows the dialog; Closed is
        // emitted after the press on Close.
        QVERIFY(!form.isVisible()); // not before the message is in
        QVERIFY(closed.wait(10000));
        QVERIFY(seen.shown);
        QCOMPARE(seen.installed, QStringLiteral("Installed Version: 1.0.0.4"));
        QCOMPARE(seen.available, QStringLiteral("Available Version: 1.0.0.5"));
        QCOMPARE(seen.messageVisible, messageShown);
        if (messageShown)
            QCOMPARE(seen.message, message);
        // Whether the message is shown decides which of the two fixed outer heights the dialog
        // gets.
        QCOMPARE(seen.outerHeight, messageShown ? TVersionForm::HeightWithMessage
                                                : TVersionForm::HeightWithoutMessage);
        QVERIFY(!form.isVisible());
    }
}

void TestVersionCheck::dialogLayoutKeepsEverythingInside_data() {
    QTest::addColumn<QString>("dis");
    QTest::newRow("with message") << "show";
    QTest::newRow("without message") << "hide";
}

void TestVersionCheck::dialogLayoutKeepsEverythingInside() {
    QFETCH(QString, dis);
    TVersionForm form;
    // The longest possible versions, so the label widths are checked against their widest text.
    form.setSoftVersion(QStringLiteral("65535.65535.65535.65535"));
    form.setCheckedVersion(QStringLiteral("65535.65535.65535.65535"));
    form.show();
    form.VersionMessage(QStringLiteral("A message"), dis);
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("A New Software Version is Available ..."));
    QCOMPARE(form.width(), 434);
    QVERIFY(form.windowFlags().testFlag(Qt::Tool));
    const QRect client = form.rect();
    // Panel2 is a 42-pixel strip at the bottom holding the Close button, and Panel1 fills the rest
    // of the 434-pixel width.
    QCOMPARE(form.Panel2->geometry(), QRect(0, client.height() - 42, 434, 42));
    QVERIFY(form.Panel2->rect().contains(form.CloseBtn->geometry()));
    QCOMPARE(form.Panel1->geometry(), QRect(0, 0, 434, client.height() - 42));

    // Every label lies whole inside its panel, at its designed place, and shows its whole text.
    QVERIFY(form.MessagePanel->rect().contains(form.MessageLabel->geometry()));
    for (QLabel* label : {form.Label1, form.InfoLabel, form.InstalledLabel, form.AvailableLabel,
                          form.VersionsLabel}) {
        const QWidget* panel = label->parentWidget();
        QVERIFY2(panel->rect().contains(label->geometry()), qPrintable(label->objectName()));
        // Wrapped labels must be tall enough for their text at their width; unwrapped labels must
        // be wide enough for it.
        if (label->wordWrap())
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(label->objectName()));
        else
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    }
    // The bottom of Panel1 is as far down as anything can be seen, so the inner panels must end
    // above it.
    const int visibleBottom = form.Panel1->height();
    QVERIFY(form.W7Panel1->geometry().bottom() < visibleBottom);
    QVERIFY(form.W7Panel2->geometry().bottom() < visibleBottom);
    if (dis == QLatin1String("show"))
        QVERIFY(form.MessagePanel->geometry().bottom() < visibleBottom);
    else
        QVERIFY(!form.MessagePanel->isVisible() ||
                form.MessagePanel->geometry().top() >= visibleBottom);
}

void TestVersionCheck::messageLinks_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opened");
    // Only http, https and mailto links are handed to the opener. The last row shows the scheme
    // itself is checked, not a "mailto:" anywhere in the address.
    QTest::newRow("web address") << "http://127.0.0.1/news" << true;
    QTest::newRow("secure web address") << "https://forgewell.example/news" << true;
    QTest::newRow("mail") << "mailto:support@forgewell.example" << true;
    QTest::newRow("relative page") << "news.html" << false;
    QTest::newRow("script") << "javascript:void(0)" << false;
    QTest::newRow("script with slashes") << "javascript://%0Aalert(1)" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("share") << "smb://server/share" << false;
    QTest::newRow("mailto inside another scheme") << "file:///tmp/mailto:x" << false;
}

void TestVersionCheck::messageLinks() {
    QFETCH(QString, target);
    QFETCH(bool, opened);
    QStringList calls;
    // An opener that notes each address and reports that a browser was started.
    SetWebpageOpener([&](const QString& url) {
        calls << url;
        return true;
    });
    TVersionForm form;
    // setMessageAnswer puts the message in directly, without fetching it.
    form.setMessageAnswer(QStringLiteral("<a href=\"%1\">news</a> and more").arg(target));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // A real click on the link's first letter.
    QTextCursor cursor(form.MessageLabel->document());
    cursor.setPosition(1);
    // The rectangle at position 1 lies between the first two letters, so 2 pixels to the left of
    // its centre is inside the link's first letter.
    const QPoint onLink = form.MessageLabel->cursorRect(cursor).center() - QPoint(2, 0);
    QTest::mouseClick(form.MessageLabel->viewport(), Qt::LeftButton, {}, onLink);
    QCOMPARE(calls, opened ? QStringList{target} : QStringList{});
}

void TestVersionCheck::messageLoadsNothing_data() {
    QTest::addColumn<QString>("message"); // %1 is a FIFO, %2 a red picture
    // Reading /dev/zero never ends, so loading it would hang the test.
    QTest::newRow("endless device") << "<p>News</p><img src=\"/dev/zero\">";
    QTest::newRow("FIFO") << "<p>News</p><img src=\"%1\" width=\"20\" height=\"20\">";
    QTest::newRow("local picture") << "<p>News</p><img src=\"%2\"><img src=\"file://%2\">";
    QTest::newRow("picture in a table") << "<table><tr><td><img src=\"%2\"></td></tr></table>";
    QTest::newRow("backgrounds")
        << "<body background=\"%2\"><table background=\"%1\"><tr><td "
           "style=\"background-image:url(%2)\">News</td></tr></table></body>";
    QTest::newRow("style sheet") << "<link rel=\"stylesheet\" href=\"%1\"><p>News</p>";
}

void TestVersionCheck::messageLoadsNothing() {
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading blocks while no writer exists, so any attempt to load it would
    // hang here.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString picture = dir.filePath(QStringLiteral("red.png"));
    // A solid red picture, so any of its pixels drawn in the label can be detected by colour.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));

    TVersionForm form;
    form.setMessageAnswer(message.arg(fifo, picture));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Laid out and drawn: a picture that were loaded would show, a FIFO would hang here.
    const QImage drawn = form.MessageLabel->grab().toImage();
    // Every pixel of the drawn label is checked; the test expects nothing else in the label to be
    // pure red.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(drawn.pixelColor(x, y) != QColor(Qt::red), "a local picture was drawn");
}

void TestVersionCheck::longMessageScrolls() {
    TVersionForm form;
    QStringList lines;
    // Sixty lines are more than the message panel can show, so a vertical scroll range must
    // appear.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    form.setMessageAnswer(QStringLiteral("<p>") + lines.join(QStringLiteral("<br>")) +
                          QStringLiteral("</p>"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.MessageLabel->verticalScrollBar()->maximum() > 0);
    form.MessageLabel->verticalScrollBar()->setValue(
        form.MessageLabel->verticalScrollBar()->maximum());
    // The whole text is kept, down to the last line, after scrolling to the end.
    QVERIFY(form.MessageLabel->toPlainText().endsWith(QStringLiteral("Line 60")));
    QVERIFY(form.MessagePanel->rect().contains(form.MessageLabel->geometry()));
}

void TestVersionCheck::downloadLinkOpensPageAndEndsProgram() {
    // A stand-in for the main window, to see that it is not closed on this path: closing it is
    // what would write the settings file.
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Clipwright"));
    int closeEvents = 0;
    struct CloseCounter : QObject {
        int* count;
        explicit CloseCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close)
                ++*count;
            return false;
        }
    } counter(&closeEvents);
    mainWindow.installEventFilter(&counter);
    mainWindow.show();

    QStringList opened;
    SetWebpageOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    TVersionForm form(&mainWindow);
    form.setSoftVersion(QStringLiteral("1.0.0.4"));
    form.setVersionMessageURL(m_http->url("/size/0"));
    form.setDownloadURL(QStringLiteral("http://127.0.0.1/apps/clipwright/download.php"));

    VersionCheckState state;
    auto outcome = VersionCheckOutcome::AlreadyDone;
    bool clicked = false;
    // Run as in the program: the check starts inside the application's event loop, and the
    // dialog's modal loop is nested in it.
    QTimer::singleShot(0, &mainWindow, [&] {
        outcome = RunVersionCheck(state, QStringLiteral("1.0.0.4"), m_http->url("/text/1.0.0.5"),
                                  [&](const QString& available) {
                                      form.setCheckedVersion(available);
                                      QTimer::singleShot(0, &form, [&] {
                                          clicked = form.isVisible();
                                          QTest::mouseClick(form.VersionsLabel, Qt::LeftButton);
                                      });
                                      form.exec();
                                  });
    });
    // After 20 s the loop ends with 1, so a hang fails the comparison below instead of blocking
    // the run.
    QTimer::singleShot(20000, &mainWindow, [] { QCoreApplication::exit(1); }); // safety net
    // A result of 0 means the click on the download link ended the program's event loop.
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(clicked);
    QCOMPARE(opened, QStringList{QStringLiteral("http://127.0.0.1/apps/clipwright/download.php"
                                                "?ver=1.0.0.4&title=Clipwright")});
    QCOMPARE(outcome, VersionCheckOutcome::NewerShown);
    QCOMPARE(state.VersionCheckCount, 1);
    // No Close event reached the main window, so the program ended without the path that writes
    // the settings file.
    QCOMPARE(closeEvents, 0);
    QVERIFY(mainWindow.isVisible());
}

void TestVersionCheck::downloadLinkWithoutBrowserKeepsProgram() {
    FakeDialogs dialogs;
    // A browser that fails to start must produce an error message through the dialogs and leave
    // both the form and the program running.
    dialogs.browserStarts = false;
    TVersionForm form;
    form.setDialogs(&dialogs);
    form.setSoftVersion(QStringLiteral("1.0.0.4"));
    form.setDownloadURL(QStringLiteral("http://127.0.0.1/apps/clipwright/download.php"));
    form.setMainCaption(QStringLiteral("Clipwright"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.VersionsLabel, Qt::LeftButton); });
    // Had the click ended the program, the loop would end with 0 before this.
    QTimer::singleShot(500, &form, [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(dialogs.log,
             QStringList{QStringLiteral("Error|No web browser could be started to open "
                                        "http://127.0.0.1/apps/clipwright/download.php"
                                        "?ver=1.0.0.4&title=Clipwright.")});
    QVERIFY(form.isVisible());
}

void TestVersionCheck::mainWindowChecksOnceAndShowsTheDialog() {
    cw::QtUserDialogs dialogs; // the check asks nothing of the user
    QTemporaryDir dir;
    // The settings go into a temporary folder, and the last argument is the test server's base
    // address.
    TMainForm w(dialogs, dir.filePath(QStringLiteral("clipwright")), m_http->url(QString()));
    TVersionForm form(&w);
    // The main window shows this form, so the closer below can watch it.
    w.VersionForm = &form;
    w.Paths.SOFTVERSION = QStringLiteral("1.0.0.4");
    w.Paths.VersionURL = m_http->url("/text/%2B1.0.0.5");
    w.Paths.VersionMessageURL = m_http->url("/text/Faster%20start");

    Seen seen;
    {
        CloseWhenShown closer(form, seen);
        w.CheckVersion();
        // CheckVersion returns at once with the check still running in the background.
        QVERIFY(w.VersionCheckRunning());
        // The closer's scope ends only after the check has finished, so it watches for the whole
        // check.
        QTRY_VERIFY_WITH_TIMEOUT(!w.VersionCheckRunning(), 10000);
    }
    QVERIFY(seen.shown);
    QCOMPARE(seen.installed, QStringLiteral("Installed Version: 1.0.0.4"));
    QCOMPARE(seen.available, QStringLiteral("Available Version: +1.0.0.5"));
    QCOMPARE(seen.message, QStringLiteral("Faster start"));

    // Once per run: a completed check does not ask again.
    seen = Seen();
    CloseWhenShown closer(form, seen);
    w.CheckVersion();
    // The second call starts no check, because one was already completed; the 300 ms wait leaves
    // time for a showing to appear if one were made.
    QVERIFY(!w.VersionCheckRunning());
    QTest::qWait(300);
    QVERIFY(!seen.shown);
}

void TestVersionCheck::windowAnswersDuringTheCheckWhichEndsByItsDeadline() {
    cw::QtUserDialogs dialogs;
    QTemporaryDir dir;
    TMainForm w(dialogs, dir.filePath(QStringLiteral("clipwright")), m_http->url(QString()));
    TVersionForm form(&w);
    w.VersionForm = &form;
    // A version endpoint that sends a byte every 3.9 s: never idle long enough to be dropped.
    w.Paths.VersionURL = m_http->url("/drip/3900");
    QElapsedTimer clock;
    clock.start();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Nothing here calls CheckVersion: the window's first activation starts the check.
    QTRY_VERIFY(w.VersionCheckRunning()); // started by the first activation

    // A click on the "Video Player" tab takes effect at once, while the answer trickles in.
    QTabBar* tabs = w.MainPageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(w.MainPageControl->currentIndex(), 1);
    QVERIFY(w.VersionCheckRunning());
    // Under 3 s, before the first dripped byte even arrives, so the tab change did not wait for
    // the check.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

    // The fetch gives up by its deadline; the check stays open and shows nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!w.VersionCheckRunning(), int(cw::FetchDeadline.count()) + 3000);
    const qint64 ms = clock.elapsed();
    qInfo("the check against a dripping endpoint ended after %lld ms", ms);
    QVERIFY(ms >= cw::FetchDeadline.count() - 100);
    // A check that ended by its deadline shows no dialog.
    QVERIFY(!form.isVisible());
}

void TestVersionCheck::closingTheWindowDuringTheCheckIsQuick() {
    cw::QtUserDialogs dialogs;
    QTemporaryDir dir;
    auto w = std::make_unique<TMainForm>(dialogs, dir.filePath(QStringLiteral("clipwright")),
                                         m_http->url(QString()));
    // /silent would hold the fetch for its 4 s idle time-out, so closing within 1 s shows the
    // window does not wait for it.
    w->Paths.VersionURL = m_http->url("/silent");
    w->show();
    w->CheckVersion();
    QTest::qWait(300);
    QVERIFY(w->VersionCheckRunning());
    QElapsedTimer clock;
    clock.start();
    w->close();
    w.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

int main(int argc, char* argv[]) {
    // The main window's welcome browser refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A custom main so the environment variable is set before QApplication is created.
    QApplication app(argc, argv);
    TestVersionCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_versioncheck.moc"
