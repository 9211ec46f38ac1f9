/*
 * Checks how AppPaths derives the program's folders, settings file, preview file and service
 * addresses from the executable's path, and how the WorkingDir setting is read from and written
 * back to the settings file. initTestCase points the configuration and cache folders into a
 * temporary directory before any other slot asks QStandardPaths for them, so every later
 * expectation under m_home depends on it running first. Each slot calls StartupValues for an
 * executable path, then optionally ReadSettings and WriteSettings, the order a real run uses.
 * Slots use their own subfolders of m_dir so settings files from one slot do not leak into
 * another.
 */
#include "FileFixture.h"
#include "core/Errors.h"
#include "files/AppPaths.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cw;

class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startupValues();
    void settingsFileName_data();
    void settingsFileName();
    void unwritableProgramFolder();
    void installedProgramInWritablePrefix();
    void settingsFirstRunThenNextRun();
    void settingsFileKeepsOtherLines();
    void settingsValues_data();
    void settingsValues();
    void settingsWriteFailure();

private:
    QTemporaryDir m_dir;
    QString m_home; // stands in for the user's configuration and cache folders
};

// With no organisation name and the application name set here, the per-user folders become
// config/clipwright and cache/clipwright under m_home.
void TestAppPaths::initTestCase() {
    m_home = m_dir.filePath(QStringLiteral("home"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home + QStringLiteral("/config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home + QStringLiteral("/cache")));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("clipwright"));
}

void TestAppPaths::startupValues() {
    QCOMPARE(ServiceRoot(), QStringLiteral(SERVICE_ROOT));
    const QString bin = m_dir.filePath(QStringLiteral("bin/"));
    QDir().mkpath(bin);
    const QString exe = bin + QStringLiteral("clipwright");
    // The real command-line binary is copied in so that StartupValues finds the version note
    // inside an executable; a copy that fails would surface as an empty SOFTVERSION.
    QFile::copy(QStringLiteral(CLI_PATH), exe);

    // Every page address is the given root followed by /apps/clipwright/ and the page name, while
    // ForgewellURL is the root itself.
    const AppPaths p = StartupValues(exe, QStringLiteral("http://127.0.0.1:8080"));
    // CurDir is the executable's folder with a trailing slash, and because this folder is writable
    // WorkingDir and the settings and preview files stay in it.
    QCOMPARE(p.CurDir, bin);
    QCOMPARE(p.SoftIniFile, bin + QStringLiteral("clipwright.ini"));
    QCOMPARE(p.SOFTVERSION, QStringLiteral(PROJECT_VERSION_TEXT));
    QCOMPARE(p.WorkingDir, bin);
    QCOMPARE(p.WelcomeURL, QStringLiteral("http://127.0.0.1:8080/apps/clipwright/welcome.php"));
    QCOMPARE(p.HelpURL, QStringLiteral("http://127.0.0.1:8080/apps/clipwright/help.php"));
    QCOMPARE(p.DownloadURL, QStringLiteral("http://127.0.0.1:8080/apps/clipwright/download.php"));
    QCOMPARE(p.VersionURL, QStringLiteral("http://127.0.0.1:8080/apps/clipwright/version.php"));
    QCOMPARE(p.VersionMessageURL,
             QStringLiteral("http://127.0.0.1:8080/apps/clipwright/versionMessage.php"));
    QCOMPARE(p.ForgewellURL, QStringLiteral("http://127.0.0.1:8080"));
    QCOMPARE(p.tempFile, bin + QStringLiteral("previewfile.html"));

    // The build's own root by default; an executable without the note has no version.
    const AppPaths plain = StartupValues(bin + QStringLiteral("missing"));
    QCOMPARE(plain.ForgewellURL, QStringLiteral(SERVICE_ROOT));
    QCOMPARE(plain.SOFTVERSION, QString());
}

// Only the text after the last dot of the file name is replaced with "ini", and a name without a
// dot gets ".ini" appended.
void TestAppPaths::settingsFileName_data() {
    QTest::addColumn<QString>("exeName");
    QTest::addColumn<QString>("iniName");
    QTest::newRow("no dot") << "clipwright"
                            << "clipwright.ini";
    QTest::newRow("extension") << "embed.exe"
                               << "embed.ini";
    QTest::newRow("two dots") << "my.tool.exe"
                              << "my.tool.ini";
    // The only dot is the first character, so everything after it is replaced and the base name is
    // empty.
    QTest::newRow("dot at the start") << ".hidden"
                                      << ".ini";
}

void TestAppPaths::settingsFileName() {
    QFETCH(QString, exeName);
    // Dots in the folder do not count.
    const QString folder = m_dir.filePath(QStringLiteral("dotted.folder/"));
    QDir().mkpath(folder);
    const AppPaths p = StartupValues(folder + exeName);
    QFETCH(QString, iniName);
    QCOMPARE(p.SoftIniFile, folder + iniName);
}

void TestAppPaths::unwritableProgramFolder() {
    // Root may write into any folder that exists, so the program folder here is one that
    // does not; an installed program's folder is unwritable for its users in the same way.
    const QString exe = m_dir.filePath(QStringLiteral("gone/bin/clipwright"));
    // With the program folder missing, the settings and preview files move to the per-user
    // configuration and cache folders, which StartupValues creates.
    AppPaths p = StartupValues(exe);
    QCOMPARE(p.CurDir, m_dir.filePath(QStringLiteral("gone/bin/")));
    // The file dialogs start among the user's documents, where a save can succeed.
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
    QCOMPARE(p.WorkingDir, documents);
    QCOMPARE(p.SoftIniFile, m_home + QStringLiteral("/config/clipwright/clipwright.ini"));
    QCOMPARE(p.tempFile, m_home + QStringLiteral("/cache/clipwright/previewfile.html"));
    QVERIFY(QFileInfo(m_home + QStringLiteral("/config/clipwright")).isDir());
    QVERIFY(QFileInfo(m_home + QStringLiteral("/cache/clipwright")).isDir());

    // A settings file without the folder leaves them there too.
    WriteBytes(p.SoftIniFile, "[SETTINGS]\n");
    ReadSettings(p);
    QCOMPARE(p.WorkingDir, documents);

    // A value written in one run must come back in a fresh StartupValues and ReadSettings run for
    // the same executable.
    p.WorkingDir = QStringLiteral("/srv/www/");
    WriteSettings(p);
    AppPaths next = StartupValues(exe);
    ReadSettings(next);
    QCOMPARE(next.WorkingDir, QStringLiteral("/srv/www/"));
}

void TestAppPaths::installedProgramInWritablePrefix() {
    // Root may write into /usr/bin; a program installed there (or into ~/.local) still keeps
    // one user's files in that user's folders, never among the system's programs.
    const QString prefix = m_dir.filePath(QStringLiteral("prefix/"));
    QDir().mkpath(prefix + QStringLiteral("bin"));
    QDir().mkpath(prefix + QStringLiteral("share/applications"));
    // The desktop entry under share/applications beside bin is what marks the program as
    // installed, even though its folder is writable here.
    WriteBytes(prefix + QStringLiteral("share/applications/") + QStringLiteral(APP_ID) +
                   QStringLiteral(".desktop"),
               "[Desktop Entry]\n");
    const AppPaths p = StartupValues(prefix + QStringLiteral("bin/clipwright"));
    QCOMPARE(p.CurDir, prefix + QStringLiteral("bin/"));
    QCOMPARE(p.SoftIniFile, m_home + QStringLiteral("/config/clipwright/clipwright.ini"));
    QCOMPARE(p.tempFile, m_home + QStringLiteral("/cache/clipwright/previewfile.html"));
    QCOMPARE(p.WorkingDir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                               QLatin1Char('/'));
}

void TestAppPaths::settingsFirstRunThenNextRun() {
    const QString bin = m_dir.filePath(QStringLiteral("first/"));
    QDir().mkpath(bin);
    AppPaths p = StartupValues(bin + QStringLiteral("clipwright"));
    // With no settings file yet, reading keeps the program folder as WorkingDir.
    ReadSettings(p);
    QCOMPARE(p.WorkingDir, bin);
    QVERIFY(!QFile::exists(p.SoftIniFile)); // reading creates nothing

    WriteSettings(p); // also when WorkingDir never changed
    // The written file holds exactly the section header and the key, each line ending in a bare
    // newline.
    QCOMPARE(ReadBytes(p.SoftIniFile), "[SETTINGS]\nWorkingDir=" + bin.toUtf8() + "\n");

    p.WorkingDir = m_dir.filePath(QStringLiteral("projects/"));
    WriteSettings(p);
    AppPaths next = StartupValues(bin + QStringLiteral("clipwright"));
    ReadSettings(next);
    QCOMPARE(next.WorkingDir, p.WorkingDir);
}

// Section and key are matched regardless of case and with blanks around the equals sign; writing
// replaces only the value, keeping the comment, other sections, the CRLF endings and the original
// spacing.
void TestAppPaths::settingsFileKeepsOtherLines() {
    const QString bin = m_dir.filePath(QStringLiteral("other/"));
    QDir().mkpath(bin);
    AppPaths p = StartupValues(bin + QStringLiteral("clipwright"));
    WriteBytes(p.SoftIniFile, "; mine\r\n[Window]\r\nLeft=10\r\n[settings]\r\nworkingdir = "
                              "/old/\r\nTheme=dark\r\n");
    ReadSettings(p);
    QCOMPARE(p.WorkingDir, QStringLiteral("/old/"));
    p.WorkingDir = QStringLiteral("/new folder/");
    WriteSettings(p);
    QCOMPARE(ReadBytes(p.SoftIniFile),
             QByteArray("; mine\r\n[Window]\r\nLeft=10\r\n[settings]\r\nworkingdir = "
                        "/new folder/\r\nTheme=dark\r\n"));
}

void TestAppPaths::settingsValues_data() {
    QTest::addColumn<QByteArray>("content");
    // Rows naming "<CurDir>" expect the default program folder, which is only known once the slot
    // has built its path.
    QTest::addColumn<QString>("workingDir"); // "<CurDir>" for the program's folder
    QTest::newRow("key missing") << QByteArray("[SETTINGS]\nOther=1\n") << "<CurDir>";
    QTest::newRow("empty file") << QByteArray() << "<CurDir>";
    // An empty value is kept as an empty WorkingDir, not treated as missing.
    QTest::newRow("empty value") << QByteArray("[SETTINGS]\nWorkingDir=\n") << "";
    QTest::newRow("folder that does not exist")
        << QByteArray("[SETTINGS]\nWorkingDir=/no/such/folder/\n") << "/no/such/folder/";
    // Quotes protect the trailing blank; they are removed on reading, and the round trip below
    // shows writing restores enough for the blank to survive.
    QTest::newRow("blank at the end, quoted")
        << QByteArray("[SETTINGS]\nWorkingDir=\"/a b /\"\n") << "/a b /";
}

void TestAppPaths::settingsValues() {
    QFETCH(QByteArray, content);
    QFETCH(QString, workingDir);
    const QString bin = m_dir.filePath(QStringLiteral("values/"));
    QDir().mkpath(bin);
    AppPaths p = StartupValues(bin + QStringLiteral("clipwright"));
    WriteBytes(p.SoftIniFile, content);
    ReadSettings(p);
    QCOMPARE(p.WorkingDir, workingDir == QLatin1String("<CurDir>") ? bin : workingDir);
    // Written back and read again, every value survives.
    WriteSettings(p);
    const QString written = p.WorkingDir;
    // Overwriting the value in memory first proves that the second read really comes from the
    // file.
    p.WorkingDir = QStringLiteral("changed");
    ReadSettings(p);
    QCOMPARE(p.WorkingDir, written);
}

void TestAppPaths::settingsWriteFailure() {
    const QString regular = m_dir.filePath(QStringLiteral("regular"));
    WriteBytes(regular, "x");
    // The paths are set by hand because StartupValues would move the settings away from a folder
    // it cannot write; here CurDir names a regular file, so creating the settings file beneath it
    // must fail.
    AppPaths p;
    p.CurDir = regular + QStringLiteral("/");
    p.SoftIniFile = regular + QStringLiteral("/clipwright.ini");
    p.WorkingDir = QStringLiteral("/tmp/");
    // The failure surfaces as a FileError whose message names the settings file.
    QCOMPARE(ErrorOf<FileError>([&] { WriteSettings(p); }),
             QStringLiteral("Unable to write to %1").arg(p.SoftIniFile));
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
