// The file system failing for real under every file the program writes, and project files that
// are not what they claim to be. Each failed write gives its exact message, leaves the earlier
// file and its folder as they were, and the next write, once the fault is gone, succeeds.
// Tests run as root, for whom read-only files and folders are no obstacle: the faults here are
// ones that stop root too.

#include "FileFixture.h"
#include "core/Errors.h"
#include "files/AppPaths.h"
#include "files/OutputFiles.h"
#include "files/ProjectFile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace cw;

Q_DECLARE_METATYPE(cw::PlayerSettings)

namespace {

enum class Target { Project, Output, Preview, Settings };
enum class Fault { MissingFolder, FolderAtPath, ParentIsFile, SizeLimit, FullDisk };

const QByteArray Bom = "\xEF\xBB\xBF";
const QString Link = QStringLiteral("https://youtu.be/AbCdEfGhIjK");
const QStringList Time = {QStringLiteral("--time"), QStringLiteral("10:20:30.456")};
constexpr rlim_t SizeLimitBytes = 4096;

// Writes text through the function the program uses for that file.
void Write(Target target, const QString& path, const QString& text) {
    switch (target) {
    case Target::Project: {
        PlayerSettings s;
        s.OverlayContentMemo = text;
        SaveProject(path, s);
        break;
    }
    case Target::Output: WriteOutputFile(path, text); break;
    case Target::Preview: WritePreviewFile(path, text); break;
    case Target::Settings: {
        AppPaths p;
        p.SoftIniFile = path;
        p.WorkingDir = text;
        WriteSettings(p);
        break;
    }
    }
}

// What the program reads back from a file that Write wrote.
QString ReadBack(Target target, const QString& path) {
    switch (target) {
    case Target::Project: return OpenProject(path, PlayerSettings()).OverlayContentMemo;
    case Target::Output:
    case Target::Preview: return QString::fromUtf8(ReadBytes(path).mid(Bom.size()));
    case Target::Settings: {
        AppPaths p;
        p.SoftIniFile = path;
        ReadSettings(p);
        return p.WorkingDir;
    }
    }
    return {};
}

// What ReadBack gives after Write(target, path, text).
QString AsWritten(Target target, const QString& text) {
    return target == Target::Preview ? PreviewPage(text) : text;
}

QString Reason(Fault fault) {
    switch (fault) {
    case Fault::MissingFolder: return QStringLiteral("No such file or directory");
    case Fault::FolderAtPath: return QStringLiteral("Filename refers to a directory");
    case Fault::ParentIsFile: return QStringLiteral("Not a directory");
    case Fault::SizeLimit: return QStringLiteral("File too large");
    case Fault::FullDisk: return QStringLiteral("No space left on device");
    }
    return {};
}

QString Message(Target target, const QString& path, Fault fault) {
    if (target == Target::Project || target == Target::Settings)
        return QStringLiteral("Unable to write to %1").arg(path);
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, Reason(fault));
}

// Every name in a folder and below it, with the bytes of each file.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        if (info.isDir()) {
            files.insert(info.fileName() + QLatin1Char('/'), QByteArray());
            const auto inner = Snapshot(info.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(info.fileName() + QLatin1Char('/') + it.key(), it.value());
        } else {
            files.insert(info.fileName(), ReadBytes(info.filePath()));
        }
    }
    return files;
}

// Takes every free block of the file system that holds folder.
void FillUp(const QString& folder) {
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        qFatal("cannot create the filler");
    const QByteArray chunk(4096, 'f');
    while (filler.write(chunk) == chunk.size()) {
    }
}

struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run RunCli(const QStringList& args, bool sizeLimit = false, const QString& stdoutFile = {}) {
    QProcess p;
    if (sizeLimit)
        p.setChildProcessModifier([] {
            // Only the child: the test's own files stay unlimited.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{SizeLimitBytes, SizeLimitBytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void failedWrite_data();
    void failedWrite();
    void openOddFiles_data();
    void openOddFiles();
    void openLargeJunk();
    void openEndlessDevice();
    void tooLargeIsNeitherReadNorWrittenOver();
    void cliFailedWrite_data();
    void cliFailedWrite();
    void cliStandardOutputFull();
    void cliProjectIsAFolder();
    void replaceKeepsModeOwnerGroupAndLink_data();
    void replaceKeepsModeOwnerGroupAndLink();
    void cliSpecialFiles_data();
    void cliSpecialFiles();
    void cliAsUser_data();
    void cliAsUser();

private:
    // A fresh folder for one case; on the small file system for a full disk.
    QString caseFolder(Fault fault);
    QTemporaryDir m_dir;
    QString m_small;  // mount point of a small file system of our own; empty when none
    QString m_folder; // the current case's folder
    int m_cases = 0;
};

void TestFaults::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A real full disk needs a file system small enough to fill: a tmpfs of our own, which only
    // root can mount. Elsewhere the full-disk rows are skipped; the size limit still runs.
    // Mounted in a mount namespace of this process (and the CLI runs it starts), it goes away
    // with the process, even one that crashes.
    const QString small = m_dir.filePath(QStringLiteral("small"));
    QDir().mkpath(small);
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=512k") == 0)
        m_small = small;
}

void TestFaults::cleanupTestCase() {
    if (!m_small.isEmpty())
        ::umount2(QFile::encodeName(m_small).constData(), MNT_DETACH);
}

void TestFaults::cleanup() {
    // The small file system holds one case at a time.
    if (!m_small.isEmpty() && m_folder.startsWith(m_small))
        QDir(m_folder).removeRecursively();
}

QString TestFaults::caseFolder(Fault fault) {
    const QString base = fault == Fault::FullDisk ? m_small : m_dir.path();
    m_folder = base + QStringLiteral("/case%1").arg(++m_cases);
    QDir().mkpath(m_folder);
    return m_folder;
}

void TestFaults::failedWrite_data() {
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");
    const std::pair<Target, const char*> targets[] = {{Target::Project, "project"},
                                                      {Target::Output, "output"},
                                                      {Target::Preview, "preview"},
                                                      {Target::Settings, "settings"}};
    const std::pair<Fault, const char*> faults[] = {
        {Fault::MissingFolder, "folder that does not exist"},
        {Fault::FolderAtPath, "a folder stands at the path"},
        {Fault::ParentIsFile, "parent is a regular file"},
        {Fault::SizeLimit, "file size limit"},
        {Fault::FullDisk, "full disk"}};
    for (const auto& [target, targetName] : targets)
        for (const auto& [fault, faultName] : faults)
            QTest::addRow("%s, %s", targetName, faultName) << target << fault;
}

void TestFaults::failedWrite() {
    QFETCH(Target, target);
    QFETCH(Fault, fault);
    if (fault == Fault::FullDisk && m_small.isEmpty())
        QSKIP("no small file system to fill: mounting a tmpfs needs root");

    const QString folder = caseFolder(fault);
    QString path = folder + QStringLiteral("/file");
    const QString old = QStringLiteral("earlier content");
    switch (fault) {
    case Fault::MissingFolder: path = folder + QStringLiteral("/missing/file"); break;
    case Fault::FolderAtPath:
        QDir().mkpath(path);
        WriteBytes(path + QStringLiteral("/inside"), "kept");
        break;
    case Fault::ParentIsFile:
        WriteBytes(folder + QStringLiteral("/regular"), "kept");
        path = folder + QStringLiteral("/regular/file");
        break;
    case Fault::SizeLimit: Write(target, path, old); break;
    case Fault::FullDisk:
        Write(target, path, old);
        FillUp(folder);
        break;
    }
    const auto before = Snapshot(folder);
    // Larger than both the size limit and the small file system.
    const QString text(100000, QLatin1Char('n'));
    {
        std::optional<FileSizeLimit> limit;
        if (fault == Fault::SizeLimit)
            limit.emplace(SizeLimitBytes);
        QCOMPARE(ErrorOf<FileError>([&] { Write(target, path, text); }),
                 Message(target, path, fault));
    }
    // Nothing lost, and no temporary file left behind.
    QCOMPARE(Snapshot(folder), before);
    if (fault == Fault::SizeLimit || fault == Fault::FullDisk)
        QCOMPARE(ReadBack(target, path), AsWritten(target, old));

    // Once the fault is gone, the same write succeeds.
    if (fault == Fault::FullDisk)
        QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    if (fault == Fault::MissingFolder || fault == Fault::FolderAtPath ||
        fault == Fault::ParentIsFile)
        path = folder + QStringLiteral("/again");
    Write(target, path, text);
    QCOMPARE(ReadBack(target, path), AsWritten(target, text));
}

void TestFaults::openOddFiles_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<bool>("folder");
    QTest::addColumn<PlayerSettings>("expected");

    const PlayerSettings defaults;

    // A NUL byte is a character like any other: the value keeps it and the lines after it
    // are read.
    PlayerSettings e = defaults;
    e.YouTubeEdit = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    e.WidthEdit = QStringLiteral("800");
    static const char nulInValue[] = "[SETTINGS]\nYouTubeEdit=ab\0cd\nWidthEdit=800\n";
    QTest::newRow("NUL byte in a value")
        << QByteArray(nulInValue, sizeof nulInValue - 1) << false << e;
    static const char nulInSection[] = "[SETTINGS]\n[SETT\0INGS]\nYouTubeEdit=x\n";
    QTest::newRow("NUL byte in a section name")
        << QByteArray(nulInSection, sizeof nulInSection - 1) << false << defaults;
}

void TestFaults::openOddFiles() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(PlayerSettings, expected);
    const QString path = caseFolder(Fault::MissingFolder) + QStringLiteral("/odd.cwpf");
    if (folder)
        QDir().mkpath(path);
    else if (!content.isNull())
        WriteBytes(path, content);

    PlayerSettings current;
    current.YouTubeEdit = QStringLiteral("before");
    current.AutoplayCB = false;
    const QByteArray bytes = ReadBytes(path);
    const PlayerSettings opened = OpenProject(path, current);
    QCOMPARE(opened, expected);
    QCOMPARE(ReadBytes(path), bytes);

    // What was opened saves and opens again unchanged.
    const QString again = m_dir.filePath(QStringLiteral("again%1.cwpf").arg(++m_cases));
    SaveProject(again, opened);
    QCOMPARE(OpenProject(again, current), opened);
}

void TestFaults::openLargeJunk() {
    // 50 MB of random bytes, with a valid section at the very end: the reader has to get there.
    const qsizetype size = 50 * 1024 * 1024;
    QByteArray junk(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(junk.data()), size / 4);
    junk += "\n[SETTINGS]\nYouTubeEdit=found at the end\n";
    const QString path = m_dir.filePath(QStringLiteral("junk.cwpf"));
    WriteBytes(path, junk);
    junk.clear();
    junk.squeeze();

    const long rssBefore = PeakRssKb();
    QElapsedTimer timer;
    timer.start();
    const PlayerSettings opened = OpenProject(path, PlayerSettings());
    const qint64 ms = timer.elapsed();
    const long growthMb = (PeakRssKb() - rssBefore) / 1024;
    qInfo("opening 50 MB of junk: %lld ms, peak memory grew by %ld MB", ms, growthMb);
    QCOMPARE(opened.YouTubeEdit, QStringLiteral("found at the end"));
    // Generous bounds: they catch work that grows faster than the file, not a slow machine.
    QVERIFY2(ms < 60000, qPrintable(QString::number(ms)));
#if !defined(__SANITIZE_ADDRESS__)
    // (AddressSanitizer holds freed memory back on purpose, so its figure says nothing.)
    QVERIFY2(growthMb < 600, qPrintable(QString::number(growthMb)));
#endif
}

void TestFaults::openEndlessDevice() {
    // A device is not read at all: it says so instead of taking all memory.
    PlayerSettings current;
    current.YouTubeEdit = QStringLiteral("before");
    QCOMPARE(
        ErrorOf<FileError>([&] { current = OpenProject(QStringLiteral("/dev/zero"), current); }),
        QStringLiteral("Cannot open file \"/dev/zero\". Not a regular file"));
    QCOMPARE(current.YouTubeEdit, QStringLiteral("before"));
}

void TestFaults::tooLargeIsNeitherReadNorWrittenOver() {
    // No file of ours grows this large: its lines cannot be kept, so it is not replaced.
    const QString path = m_dir.filePath(QStringLiteral("huge.cwpf"));
    const QByteArray huge =
        "[SETTINGS]\nYouTubeEdit=huge\n" + QByteArray(64 * 1024 * 1024, ';') + "\n";
    WriteBytes(path, huge);
    QCOMPARE(ErrorOf<FileError>([&] { OpenProject(path, PlayerSettings()); }),
             QStringLiteral("Cannot open file \"%1\". File too large").arg(path));
    QCOMPARE(ErrorOf<FileError>([&] { SaveProject(path, PlayerSettings()); }),
             QStringLiteral("Unable to write to %1").arg(path));
    QCOMPARE(QFileInfo(path).size(), huge.size());
}

void TestFaults::cliFailedWrite_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<Fault>("fault");
    const std::pair<Fault, const char*> faults[] = {
        {Fault::MissingFolder, "folder that does not exist"},
        {Fault::FolderAtPath, "a folder stands at the path"},
        {Fault::ParentIsFile, "parent is a regular file"},
        {Fault::SizeLimit, "file size limit"},
        {Fault::FullDisk, "full disk"}};
    for (const char* option : {"--save-project", "--output"})
        for (const auto& [fault, faultName] : faults)
            QTest::addRow("%s, %s", option, faultName) << QString::fromLatin1(option) << fault;
}

void TestFaults::cliFailedWrite() {
    QFETCH(QString, option);
    QFETCH(Fault, fault);
    if (fault == Fault::FullDisk && m_small.isEmpty())
        QSKIP("no small file system to fill: mounting a tmpfs needs root");
    const bool project = option == QLatin1String("--save-project");
    const Target target = project ? Target::Project : Target::Output;

    const QString folder = caseFolder(fault);
    QString path = folder + (project ? QStringLiteral("/file.cwpf") : QStringLiteral("/out.txt"));
    switch (fault) {
    case Fault::MissingFolder: path = folder + QStringLiteral("/missing/file.cwpf"); break;
    case Fault::FolderAtPath: QDir().mkpath(path); break;
    case Fault::ParentIsFile:
        WriteBytes(folder + QStringLiteral("/regular"), "kept");
        path = folder + QStringLiteral("/regular/file.cwpf");
        break;
    case Fault::SizeLimit:
    case Fault::FullDisk: WriteBytes(path, "earlier content"); break;
    }
    if (fault == Fault::FullDisk)
        FillUp(folder);
    const auto before = Snapshot(folder);

    // The custom HTML makes both files larger than the limit.
    const QStringList args =
        QStringList{QStringLiteral("--link"),
                    Link,
                    QStringLiteral("--set"),
                    QStringLiteral("InsertCustomOverlayCB=1"),
                    QStringLiteral("--set"),
                    QStringLiteral("OverlayContentMemo=") + QString(100000, QLatin1Char('h')),
                    option,
                    path} +
        Time;
    const Run r = RunCli(args, fault == Fault::SizeLimit);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(QString::fromUtf8(r.err), Message(target, path, fault) + QLatin1Char('\n'));
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(Snapshot(folder), before);
}

void TestFaults::cliStandardOutputFull() {
    const Run r = RunCli(QStringList{QStringLiteral("--link"), Link} + Time, false,
                         QStringLiteral("/dev/full"));
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("Cannot write to standard output. No space left on device\n"));
    QCOMPARE(r.exitCode, 2);
}

void TestFaults::cliProjectIsAFolder() {
    // Not a project: the defaults would lose what the command line had, so it stops.
    const QString folder = m_dir.filePath(QStringLiteral("folder.cwpf"));
    QDir().mkpath(folder);
    const QStringList args = QStringList{QStringLiteral("--link"), Link} + Time;
    const Run r = RunCli(args + QStringList{QStringLiteral("--project"), folder});
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("Cannot open file \"%1\". Not a regular file\n").arg(folder));
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
}

void TestFaults::replaceKeepsModeOwnerGroupAndLink_data() {
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("throughLink");
    for (const auto& [target, name] : {std::pair{Target::Project, "project"},
                                       {Target::Output, "output"},
                                       {Target::Preview, "preview"},
                                       {Target::Settings, "settings"}}) {
        QTest::addRow("%s", name) << target << false;
        QTest::addRow("%s through a symbolic link", name) << target << true;
    }
}

void TestFaults::replaceKeepsModeOwnerGroupAndLink() {
    QFETCH(Target, target);
    QFETCH(bool, throughLink);
    const QString folder = caseFolder(Fault::MissingFolder);
    const QString file = folder + QStringLiteral("/file");
    Write(target, file, QStringLiteral("old"));
    const QByteArray name = QFile::encodeName(file);
    // Read-only, and someone else's where this process may give files away.
    QVERIFY(::chmod(name.constData(), 0444) == 0);
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(name.constData(), 1234, 5678) == 0);
    QString path = file;
    if (throughLink) {
        path = folder + QStringLiteral("/link");
        QVERIFY(QFile::link(QStringLiteral("file"), path));
    }

    Write(target, path, QStringLiteral("new"));
    QCOMPARE(ReadBack(target, path), AsWritten(target, QStringLiteral("new")));
    struct stat st {};
    QVERIFY(::stat(name.constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0444));
    if (root) {
        QCOMPARE(st.st_uid, uid_t(1234));
        QCOMPARE(st.st_gid, gid_t(5678));
    }
    if (throughLink)
        QCOMPARE(QFileInfo(path).symLinkTarget(), file);
    // Only the file itself (and the link): no temporary file left.
    QCOMPARE(QDir(folder)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             throughLink ? 2 : 1);
}

void TestFaults::cliSpecialFiles_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("kind"); // "device", "fifo", "fifo with reader", "full", "stdout"
    for (const char* option : {"--output", "--save-project"})
        for (const char* kind : {"device", "fifo", "fifo with reader", "full", "stdout"})
            QTest::addRow("%s onto %s", option, kind)
                << QString::fromLatin1(option) << QString::fromLatin1(kind);
}

void TestFaults::cliSpecialFiles() {
    QFETCH(QString, option);
    QFETCH(QString, kind);
    const bool project = option == QLatin1String("--save-project");
    const QString folder = caseFolder(Fault::MissingFolder);
    // Names that the forced extension leaves as they are.
    QString path = folder + (project ? QStringLiteral("/node.cwpf") : QStringLiteral("/node.txt"));
    const QByteArray name = QFile::encodeName(path);
    int reader = -1;
    if (kind == QLatin1String("device")) {
        // A copy of /dev/null; only root may make device nodes.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
    } else if (kind.startsWith(QLatin1String("fifo"))) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        if (kind == QLatin1String("fifo with reader"))
            reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    } else if (kind == QLatin1String("full")) {
        if (project)
            QSKIP("the project's name would become /dev/full.cwpf");
        path = QStringLiteral("/dev/full");
    } else {
        if (project)
            QSKIP("the project's name would become /dev/stdout.cwpf");
        path = QStringLiteral("/dev/stdout");
    }
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);

    const QStringList args = QStringList{QStringLiteral("--link"), Link, option, path} + Time;
    const Run r = RunCli(args);
    const Run plain = RunCli(QStringList{QStringLiteral("--link"), Link} + Time);

    QByteArray received;
    if (reader >= 0) {
        char buffer[65536];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        received = QByteArray(buffer, n > 0 ? qsizetype(n) : 0);
        ::close(reader);
    }
    const QString what = project ? QStringLiteral("Unable to write to %1").arg(path)
                                 : QStringLiteral("Cannot create file \"%1\". %2");
    if (kind == QLatin1String("fifo")) {
        // No reader: no waiting for one either.
        QCOMPARE(QString::fromUtf8(r.err),
                 (project ? what : what.arg(path, QStringLiteral("No such device or address"))) +
                     QLatin1Char('\n'));
        QCOMPARE(r.exitCode, 2);
    } else if (kind == QLatin1String("full")) {
        QCOMPARE(QString::fromUtf8(r.err),
                 what.arg(path, QStringLiteral("No space left on device")) + QLatin1Char('\n'));
        QCOMPARE(r.exitCode, 2);
    } else {
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
    }
    if (kind == QLatin1String("stdout"))
        QCOMPARE(r.out, "\xEF\xBB\xBF" + plain.out);
    if (kind == QLatin1String("fifo with reader"))
        QVERIFY2(project ? received.startsWith("[SETTINGS]\nYouTubeEdit=" + Link.toUtf8())
                         : received == "\xEF\xBB\xBF" + plain.out,
                 received.constData());
    // The node is still what it was: never replaced by a regular file.
    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
}

void TestFaults::cliAsUser_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("project that the user may not read") << "unreadable";
    QTest::newRow("writable output in a folder the user may not write") << "in place output";
    QTest::newRow("writable project in a folder the user may not write") << "in place project";
    QTest::newRow("read-only output in the user's folder keeps its mode") << "read-only";
}

void TestFaults::cliAsUser() {
    // Permissions do not stop root: these cases run clipwright-cli as the user nobody.
    QFETCH(QString, kind);
    if (::geteuid() != 0)
        QSKIP("changing to another user needs root; run as root to test these cases");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv (util-linux) is not installed");
    constexpr uid_t Nobody = 65534;
    // The user must reach the case's folder.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    const QString folder = caseFolder(Fault::MissingFolder); // root's, 0755
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    const QString project = folder + QStringLiteral("/p.cwpf");
    const QString output = folder + QStringLiteral("/out.txt");

    QStringList args = QStringList{QStringLiteral("--link"), Link} + Time;
    QString path;
    if (kind == QLatin1String("unreadable")) {
        path = project;
        WriteBytes(path, "[SETTINGS]\nYouTubeEdit=secret\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        args << QStringLiteral("--project") << path;
    } else {
        const bool isProject = kind == QLatin1String("in place project");
        path = isProject ? project : output;
        WriteBytes(path, "old");
        if (kind == QLatin1String("read-only")) {
            QVERIFY(::chown(QFile::encodeName(folder).constData(), Nobody, Nobody) == 0);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        }
        QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0);
        args << (isProject ? QStringLiteral("--save-project") : QStringLiteral("--output")) << path;
    }

    QProcess p;
    p.start(QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(Nobody),
                        QStringLiteral("--regid=%1").arg(Nobody), QStringLiteral("--clear-groups"),
                        QStringLiteral(CLI_PATH)} +
                args);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    const QByteArray out = p.readAllStandardOutput();

    if (kind == QLatin1String("unreadable")) {
        QCOMPARE(QString::fromUtf8(err),
                 QStringLiteral("Cannot open file \"%1\". Permission denied\n").arg(path));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(out, QByteArray());
        return;
    }
    QCOMPARE(err, QByteArray());
    QCOMPARE(p.exitCode(), 0);
    const QByteArray written = ReadBytes(path);
    if (kind == QLatin1String("in place project"))
        QVERIFY2(written.startsWith("old\n[SETTINGS]\nYouTubeEdit=" + Link.toUtf8()),
                 written.constData());
    else
        QVERIFY2(written.startsWith("\xEF\xBB\xBF<!-- start of Clipwright Code -->"),
                 written.constData());
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_uid, Nobody);
    QCOMPARE(st.st_mode & 07777, mode_t(kind == QLatin1String("read-only") ? 0444 : 0644));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
