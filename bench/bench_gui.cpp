// Times the desktop program against a bare Qt window built the same way: start-up until the
// main window is shown and painted, Go from click to the pane's new text on screen, and the
// peak memory of the process. Run it under xvfb-run (or with QT_QPA_PLATFORM=offscreen).
//   bench_gui            runs each kind several times in fresh processes and prints figures
//   bench_gui app|bare   one run of one kind (used by the above)

#include "forms/AboutFrm.h"
#include "forms/Look.h"
#include "forms/MainFrm.h"
#include "forms/UserDialogs.h"
#include "forms/VersionFrm.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Kilobytes of one field of /proc/<pid>/status.
long StatusKb(const QString& pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return 0;
}

// The process ids of every descendant of pid.
QStringList Descendants(const QString& pid) {
    QStringList result;
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& child : f.readAll().split(' ')) {
        if (child.trimmed().isEmpty())
            continue;
        const QString c = QString::fromLatin1(child.trimmed());
        result << c << Descendants(c);
    }
    return result;
}

// Reports when the watched widget has finished its first paint.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* w, const QElapsedTimer* clock) : m_widget(w), m_clock(clock) {
        w->installEventFilter(this);
    }
    bool painted = false;
    double firstPaintMs = -1; // on clock, when the first paint of the widget began
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_widget && e->type() == QEvent::Paint) {
            painted = true;
            if (firstPaintMs < 0 && m_clock)
                firstPaintMs = m_clock->nsecsElapsed() / 1e6;
        }
        return false;
    }

private:
    QWidget* m_widget;
    const QElapsedTimer* m_clock;
};

void WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int RunOne(int argc, char* argv[], bool app, qint64 startNs) {
    QElapsedTimer clock;
    clock.start();
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qapp(argc, argv);
    const qint64 toolkitMs = clock.elapsed();

    std::unique_ptr<QWidget> window;
    cw::QtUserDialogs dialogs;
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<TVersionForm> version;
    TMainForm* main = nullptr;
    if (app) {
        cw::InstallLook(qapp);
        // Nothing listens on port 9 of this machine: the welcome page and the version check
        // fail at once, without a request leaving the machine.
        auto m =
            std::make_unique<TMainForm>(dialogs, QString(), QStringLiteral("http://127.0.0.1:9"));
        main = m.get();
        main->WelcomeModuleFile = QStringLiteral(WELCOME_MODULE_FILE);
        about = std::make_unique<TAboutForm>(main->Paths, dialogs, main);
        version = std::make_unique<TVersionForm>(main);
        main->AboutForm = about.get();
        main->VersionForm = version.get();
        window = std::move(m);
    } else {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("bare"));
        window->setFixedSize(694, 492);
    }
    PaintWatch watch(window.get(), &clock);
    window->show();
    WaitFor([&] { return watch.painted; });
    // The paint began at firstPaintMs; the same moment counted from the parent's launch.
    const double shownMs = watch.firstPaintMs;
    const double sinceExecMs = (QDateTime::currentMSecsSinceEpoch() * 1e6 - startNs) / 1e6 -
                               (clock.nsecsElapsed() / 1e6 - shownMs);

    double browserMs = -1, placeholderMs = -1, goMs = -1;
    if (app) {
        WaitFor([&] { return main->WelcomeBrowser != nullptr; });
        browserMs = clock.nsecsElapsed() / 1e6;
        bool loaded = false;
        QObject::connect(qobject_cast<QWebEngineView*>(main->WelcomeBrowser),
                         &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
        WaitFor([&] { return loaded; });
        placeholderMs = clock.nsecsElapsed() / 1e6;

        // Go: click to the new text painted in the pane; the median of many runs.
        main->MainPageControl->setCurrentIndex(1);
        main->YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
        QCoreApplication::processEvents();
        PaintWatch pane(main->OutputMemo->viewport(), nullptr);
        std::vector<double> times;
        for (int i = 0; i < 41; ++i) {
            main->OutputMemo->clear();
            QCoreApplication::processEvents();
            pane.painted = false;
            QElapsedTimer go;
            go.start();
            QTest::mouseClick(main->GoBtn, Qt::LeftButton);
            WaitFor([&] { return pane.painted && !main->OutputMemo->document()->isEmpty(); });
            times.push_back(go.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        goMs = times[times.size() / 2];
    }

    // Let the web engine settle before reading the peaks.
    QElapsedTimer idle;
    idle.start();
    WaitFor([&] { return idle.elapsed() > 3000; }, 4000);
    const QString self = QString::number(getpid());
    long children = 0;
    for (const QString& c : Descendants(self))
        children += StatusKb(c, "VmHWM:");
    std::printf("RESULT %.1f %.1f %lld %.1f %.1f %.2f %ld %ld\n", sinceExecMs, shownMs,
                static_cast<long long>(toolkitMs), browserMs, placeholderMs, goMs,
                StatusKb(self, "VmHWM:"), children);
    std::fflush(stdout);
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 2 && (qstrcmp(argv[1], "app") == 0 || qstrcmp(argv[1], "bare") == 0))
        return RunOne(argc, argv, qstrcmp(argv[1], "app") == 0, QByteArray(argv[2]).toLongLong());

    QCoreApplication core(argc, argv);
    const int runs = 5;
    for (const char* kind : {"bare", "app"}) {
        std::vector<double> exec, shown, browser, placeholder, go, hwm, children;
        for (int i = 0; i < runs; ++i) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            const qint64 start = QDateTime::currentMSecsSinceEpoch() * 1000000LL;
            p.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kind), QString::number(start)});
            p.waitForFinished(60000);
            const QByteArray out = p.readAllStandardOutput();
            const qsizetype at = out.indexOf("RESULT ");
            if (at < 0) {
                std::fprintf(stderr, "%s: no result\n", kind);
                return 1;
            }
            const QList<QByteArray> f = out.mid(at + 7).trimmed().split(' ');
            exec.push_back(f[0].toDouble());
            shown.push_back(f[1].toDouble());
            browser.push_back(f[3].toDouble());
            placeholder.push_back(f[4].toDouble());
            go.push_back(f[5].toDouble());
            hwm.push_back(f[6].toDouble() / 1024);
            children.push_back(f[7].toDouble() / 1024);
        }
        std::printf("%s (median of %d runs):\n", kind, runs);
        std::printf("  start to shown and painted: %7.1f ms (from process launch), %7.1f ms "
                    "(from main)\n",
                    Median(exec), Median(shown));
        if (qstrcmp(kind, "app") == 0) {
            std::printf("  web view created at:        %7.1f ms, placeholder loaded at %.1f ms\n",
                        Median(browser), Median(placeholder));
            std::printf("  Go, click to painted text:  %7.2f ms\n", Median(go));
        }
        std::printf("  peak memory (VmHWM):        %7.1f MB process, %.1f MB its child "
                    "processes\n",
                    Median(hwm), Median(children));
    }
    return 0;
}
