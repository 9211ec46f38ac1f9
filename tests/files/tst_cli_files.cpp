/*
 * Runs the command-line program end to end to check its file options: saving and loading projects,
 * writing the snippet to a file, and the messages and exit codes when a file cannot be used.
 * RunCli starts the program with the given arguments and hands back its standard output, standard
 * error and exit code, which each slot compares. A saved project, loaded again with the same Time
 * arguments, must reproduce the first run's output byte for byte. Files go into m_dir through
 * path(), and the error rows also confirm that no stray project file was created.
 */
#include "FileFixture.h"

#include "tests/CliRun.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Link = QStringLiteral("https://youtu.be/AbCdEfGhIjK");
const QStringList Time = {QStringLiteral("--time"), QStringLiteral("10:20:30.456")};

// Each assignment becomes its own "--set" pair, so Sets({"A=1", "B=2"}) yields four arguments.
QStringList Sets(std::initializer_list<const char*> assignments) {
    QStringList args;
    for (const char* a : assignments)
        args << QStringLiteral("--set") << QString::fromUtf8(a);
    return args;
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT
private slots:
    void savedProjectGivesTheSameSnippet_data();
    void savedProjectGivesTheSameSnippet();
    void projectComesBeforeSet();
    void refusedInputIsStillSaved();
    void outputFile();
    void errors_data();
    void errors();
    void helpDocumentsTheOptions();

private:
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestCliFiles::savedProjectGivesTheSameSnippet_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("defaults") << QStringList{QStringLiteral("--link"), Link};
    QTest::newRow("custom HTML of several lines")
        << QStringList{QStringLiteral("--link"), Link} +
               Sets({"InsertCustomOverlayCB=1",
                     "OverlayContentMemo=<div class=\"x\">\n  <b>a = 1;</b> [b]\n\n</div>\n",
                     "OverlayHeightEdit=80", "TopColorEdit=#12ab9f"});
    QTest::newRow("banner with blanks and quotes, own size at 4:3")
        << QStringList{QStringLiteral("--link"), Link} +
               Sets({"PresetCB=0", "WidescreenCB=0", "WidthEdit=800", "HeightEdit=600",
                     "InsertImageOverlayCB=1", "ImageLocationEdit= \"banner\u00e9.png\" ",
                     "ImageLinkEdit='https://example.com/?a=1;b=2'", "AutoplayCB=0",
                     "InsertTopBarCB=0"});
}

void TestCliFiles::savedProjectGivesTheSameSnippet() {
    QFETCH(QStringList, args);
    const QString project = path("saved");
    // The project is removed first so the existence check proves this run wrote it; the saved name
    // gains the .cwpf extension.
    QFile::remove(project + QStringLiteral(".cwpf"));
    const CliRun first =
        RunCli(args + Time + QStringList{QStringLiteral("--save-project"), project});
    QCOMPARE(first.err, QByteArray());
    QCOMPARE(first.exitCode, 0);
    QVERIFY(QFile::exists(project + QStringLiteral(".cwpf")));

    // Time is passed again, so the second run shares the first run's time argument and only the
    // project replaces the other options.
    const CliRun again =
        RunCli(QStringList{QStringLiteral("--project"), project + QStringLiteral(".cwpf")} + Time);
    QCOMPARE(again.err, QByteArray());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, first.out);
}

void TestCliFiles::projectComesBeforeSet() {
    const QString project = path("size.cwpf");
    WriteBytes(project, "[SETTINGS]\nYouTubeEdit=" + Link.toUtf8() +
                            "\nPresetCB=0\nWidthEdit=1000\nHeightEdit=400\nWidescreenCB=0\n");
    const CliRun fromFile = RunCli(QStringList{QStringLiteral("--project"), project} + Time);
    QCOMPARE(fromFile.exitCode, 0);
    QVERIFY2(fromFile.out.contains("width=\"1000\" height=\"400\""), fromFile.out.constData());

    // --set corrects the project even when it is given first.
    const CliRun corrected =
        RunCli(Sets({"HeightEdit=300"}) + QStringList{QStringLiteral("--project"), project} + Time);
    QCOMPARE(corrected.exitCode, 0);
    QVERIFY2(corrected.out.contains("width=\"1000\" height=\"300\""), corrected.out.constData());
}

void TestCliFiles::refusedInputIsStillSaved() {
    // A refused link still saves the project, with the .txt extension replaced by .cwpf and the
    // raw link kept as given, while the exit code is 1.
    const CliRun r = RunCli({QStringLiteral("--link"), QStringLiteral("not a video"),
                             QStringLiteral("--save-project"), path("refused.txt")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("The link does not appear to be a Youtube video"));
    QVERIFY(ReadBytes(path("refused.cwpf")).contains("\nYouTubeEdit=not a video\n"));
    QVERIFY(!QFile::exists(path("refused.txt")));
}

void TestCliFiles::outputFile() {
    const QStringList args = QStringList{QStringLiteral("--link"), Link} + Time;
    const CliRun toStdout = RunCli(args);
    const CliRun toFile = RunCli(args + QStringList{QStringLiteral("--output"), path("out.html")});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QByteArray());
    // The file begins with those three bytes followed by exactly the text the same options print
    // to standard output.
    QCOMPARE(ReadBytes(path("out.html")), "\xEF\xBB\xBF" + toStdout.out);
}

void TestCliFiles::errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString badColour = path("colour.cwpf");
    WriteBytes(badColour, "[SETTINGS]\nTopColorEdit=#zz0000\n");
    const QString regular = path("regular");
    WriteBytes(regular, "x");

    // The expected message quotes the colour in its converted form, with the pairs of #zz0000
    // reversed behind a dollar sign.
    QTest::newRow("colour in the project")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--project"), badColour} << 2
        << "''$0000zz'' is not a valid integer value\n";
    // The save target lies beneath a regular file, so writing p.cwpf fails with exit code 2.
    QTest::newRow("project cannot be written")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--save-project"),
                       regular + QStringLiteral("/p")}
        << 2 << QStringLiteral("Unable to write to %1/p.cwpf\n").arg(regular);
    QTest::newRow("output cannot be written")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--output"),
                       regular + QStringLiteral("/o.txt")}
        << 2 << QStringLiteral("Cannot create file \"%1/o.txt\". Not a directory\n").arg(regular);
    QTest::newRow("missing project file")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--project"),
                       path("none.cwpf")}
        << 2
        << QStringLiteral("Cannot open file \"%1\". No such file or directory\n")
               .arg(path("none.cwpf"));
    QTest::newRow("text file as project")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--project"), regular} << 2
        << QStringLiteral("\"%1\" is not a Clipwright project file.\n").arg(regular);
    // An empty name is no file: not standard output, not a hidden ".cwpf".
    for (const char* option : {"--output", "--save-project", "--project"})
        QTest::addRow("%s with an empty name", option)
            << QStringList{QStringLiteral("--link"), Link, QLatin1String(option), QString()} << 2
            << QStringLiteral("clipwright-cli: %1 needs a file name\n").arg(QLatin1String(option));
    // This message is matched only as a prefix, so whatever follows it is not checked.
    QTest::newRow("--project without a file") << QStringList{QStringLiteral("--project")} << 2
                                              << "clipwright-cli: --project needs a value";
}

void TestCliFiles::errors() {
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    const CliRun r = RunCli(args);
    QTEST(r.exitCode, "exitCode");
    QCOMPARE(r.out, QByteArray());
    // Only the start of standard error is checked, and it is printed in full when the check fails.
    QVERIFY2(r.err.startsWith(err.toUtf8()), r.err.constData());
    // Nothing was written, neither beside the test nor in its folder.
    QVERIFY(!QFile::exists(QStringLiteral(".cwpf")));
    QVERIFY(!QFile::exists(path(".cwpf")));
}

void TestCliFiles::helpDocumentsTheOptions() {
    const CliRun r = RunCli({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    // Each option must appear in the help together with its FILE placeholder.
    for (const char* word : {"--project FILE", "--save-project FILE", "--output FILE"})
        QVERIFY2(r.out.contains(word), word);
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_cli_files.moc"
