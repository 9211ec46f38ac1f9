// Times opening and saving project files whose custom HTML has many lines, up to a 10 MB
// project, and measures the peak memory of opening, saving and writing a file that holds one
// value of 60 MB. Each memory figure comes from a fresh run of this program, so that one
// measurement's peak does not hide the next.
//   bench_files            all figures
//   bench_files --peak MODE FILE   (internal) one memory measurement

#include "core/PlayerSettings.h"
#include "files/OutputFiles.h"
#include "files/ProjectFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Custom HTML of the given number of lines, about 40 characters each.
QString ManyLines(qsizetype lines) {
    QString text;
    text.reserve(lines * 42);
    for (qsizetype i = 0; i < lines; ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += QStringLiteral("<div class=\"row\">line %1 of the HTML</div>").arg(i, 6);
    }
    return text;
}

struct Ms {
    double wall; // what the user waits, the flush to disk included
    double cpu;  // this process's own work, whatever else the machine does
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The best of a few runs.
template <typename F> Ms Best(F&& f) {
    Ms best{1e300, 1e300};
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        f();
        best.cpu = std::min(best.cpu, CpuMs() - cpu);
        best.wall = std::min(best.wall, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void Timings(const QString& folder) {
    std::printf("\n%-22s %8s %20s %20s %20s\n", "custom HTML", "file", "open: wall / CPU",
                "save new: wall / CPU", "save over: wall / CPU");
    for (qsizetype lines : {1000, 4000, 16000, 64000, 250000}) {
        cw::PlayerSettings s;
        s.YouTubeEdit = QStringLiteral("https://youtu.be/AbCdEfGhIjK");
        s.InsertCustomOverlayCB = true;
        s.OverlayContentMemo = ManyLines(lines);
        const QString path = folder + QStringLiteral("/lines%1.cwpf").arg(lines);
        const Ms saveNew = Best([&] {
            QFile::remove(path);
            cw::SaveProject(path, s);
        });
        const Ms saveOver = Best([&] { cw::SaveProject(path, s); });
        cw::PlayerSettings opened;
        const Ms open = Best([&] { opened = cw::OpenProject(path, cw::PlayerSettings()); });
        if (opened.OverlayContentMemo != s.OverlayContentMemo)
            std::printf("  (the opened HTML differs from the saved one)\n");
        std::printf("%8lld lines %10.1f MB %8.1f / %6.1f ms %8.1f / %6.1f ms %8.1f / %6.1f ms\n",
                    (long long)lines, double(QFileInfo(path).size()) / 1e6, open.wall, open.cpu,
                    saveNew.wall, saveNew.cpu, saveOver.wall, saveOver.cpu);
        QFile::remove(path);
    }
}

// One measurement in a fresh process: its peak memory in KB.
int Peak(const QString& mode, const QString& path) {
    const long before = PeakRssKb();
    if (mode == QLatin1String("open")) {
        const cw::PlayerSettings s = cw::OpenProject(path, cw::PlayerSettings());
        std::printf("%lld\n", (long long)s.ImageLocationEdit.size());
    } else if (mode == QLatin1String("save")) {
        const cw::PlayerSettings s = cw::OpenProject(path, cw::PlayerSettings());
        cw::SaveProject(path + QStringLiteral(".again.cwpf"), s);
    } else if (mode == QLatin1String("output")) {
        const cw::PlayerSettings s = cw::OpenProject(path, cw::PlayerSettings());
        cw::WriteOutputFile(path + QStringLiteral(".txt"), s.ImageLocationEdit);
    }
    std::printf("%ld %ld\n", before, PeakRssKb());
    return 0;
}

void Memory(const QString& folder) {
    const qsizetype size = 60 * 1000 * 1000;
    const QString path = folder + QStringLiteral("/huge.cwpf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("[SETTINGS]\nImageLocationEdit=");
        const QByteArray chunk(1000 * 1000, 'x');
        for (qsizetype written = 0; written < size; written += chunk.size())
            file.write(chunk);
        file.write("\n");
    }
    const double mb = double(QFileInfo(path).size()) / 1e6;
    std::printf("one value of %.0f MB (file %.1f MB): peak memory above the start\n", size / 1e6,
                mb);
    const struct {
        const char* mode;
        const char* what;
    } steps[] = {{"open", "open"},
                 {"save", "open, then save as a new project"},
                 {"output", "open, then write the value as output file"}};
    for (const auto& step : steps) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), QLatin1String(step.mode), path});
        p.waitForFinished(-1);
        const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
        const QList<QByteArray> figures = lines.last().split(' ');
        if (figures.size() != 2) {
            std::printf("  %-44s failed\n", step.what);
            continue;
        }
        const double grew = (figures[1].toDouble() - figures[0].toDouble()) / 1000.0;
        std::printf("  %-44s %7.0f MB  (%.1f x the file)\n", step.what, grew, grew / mb);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--peak"))
        return Peak(args[2], args[3]);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Memory first: a child inherits the peak of the process that starts it.
    Memory(dir.path());
    Timings(dir.path());
    return 0;
}
