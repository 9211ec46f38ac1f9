// What the package adds around clipwright-cli: its shell completion and its manual page, both
// of which must follow the program as its options and keys change.

#include "core/SettingsFields.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one run of a program; exitCode is -1, with a message in err, when it did not finish
// within 30 seconds.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Runs the program to its end with env, in folder only when one is given, and decodes both outputs
// as UTF-8.
Run RunProgram(const QString& program, const QStringList& args, const QString& folder = {},
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {-1, {}, QStringLiteral("%1 did not finish").arg(program)};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The completion offers each settings key with its '=' attached, so this list in sorted order is
// what a bare "--set " must print, line for line.
QStringList AllKeysWithEquals() {
    QStringList keys;
    for (const cw::FieldInfo& info : cw::Fields)
        keys << QString::fromLatin1(info.key) + QLatin1Char('=');
    keys.sort();
    return keys;
}

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void completion_data();
    void completion();
    void manPageFollowsHelp();
};

// Each row is a command line as typed up to the cursor, and the exact lines the completion must
// print; a trailing space means a new, empty word is being completed.
void TestPackaging::completion_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("options from --help")
        << "clipwright-cli --s" << QStringList{"--save-project", "--set"};
    QTest::newRow("every key of --set") << "clipwright-cli --set " << AllKeysWithEquals();
    QTest::newRow("keys by prefix")
        << "clipwright-cli --set Hide" << QStringList{"HideBrandingCB=", "HideVideoControlsCB="};
    QTest::newRow("today's keys too") << "clipwright-cli --set Lazy" << QStringList{"LazyLoadCB="};
    QTest::newRow("after the key, no guess at the value")
        << "clipwright-cli --set AutoplayCB=" << QStringList{};
    // These rows rely on the folder completion() prepares: old.cwpf, notes.txt and the folder sub.
    QTest::newRow("project: project files and folders")
        << "clipwright-cli --project " << QStringList{"old.cwpf", "sub"};
    QTest::newRow("output: any file") << "clipwright-cli --output n" << QStringList{"notes.txt"};
    QTest::newRow("link: nothing to offer") << "clipwright-cli --link " << QStringList{};
    QTest::newRow("service address: nothing to offer")
        << "clipwright-cli --check --oembed-url " << QStringList{};
}

void TestPackaging::completion() {
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // Skips rather than fails on machines without the bash-completion library the script needs.
    if (!QFile::exists(QStringLiteral("/usr/share/bash-completion/bash_completion")))
        QSKIP("bash-completion is not installed");

    // The empty files and the folder give the file rows something to offer; QTemporaryDir removes
    // them all when the row ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"old.cwpf", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    // The completion runs the program by the name typed, as bash finds it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Putting the folder of CLI_PATH first makes "clipwright-cli" in the line resolve to the built
    // program rather than to an installed one.
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(CLI_PATH)).path() +
                                           QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // COMPLETE_SH completes the line with the given script in the temporary folder, so file names
    // come from there; its output holds one candidate per line.
    const Run run = RunProgram(
        QStringLiteral("bash"),
        {QStringLiteral(COMPLETE_SH), QStringLiteral(COMPLETION_SCRIPT), line}, dir.path(), env);
    // Error output is checked before the list, so any complaint of the script fails the row even
    // when the candidates are right.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

void TestPackaging::manPageFollowsHelp() {
    const Run help = RunProgram(QStringLiteral(CLI_PATH), {QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    // Takes options as --help prints them: two spaces, then one or two dashes, lowercase letters
    // and hyphens; "  --set KEY=VALUE" yields "--set".
    const QRegularExpression optionLine(QStringLiteral("^  (--?[a-z][a-z-]*)"),
                                        QRegularExpression::MultilineOption);
    QStringList options;
    for (const auto& m : optionLine.globalMatch(help.out))
        options << m.captured(1);
    // Without this, a changed --help layout that matches nothing would let the loop below pass
    // with no checks.
    QVERIFY(options.contains(QStringLiteral("--set")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed width of 80 and ASCII output keep the indentation of each entry stable for the
    // search below.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    const Run page =
        RunProgram(QStringLiteral("man"),
                   {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("ascii"),
                    QStringLiteral("-l"), QStringLiteral(CLI_MANPAGE)},
                   {}, env);
    QCOMPARE(page.err, QString()); // no complaint of groff about the page
    QCOMPARE(page.exitCode, 0);
    // Every option of --help is an entry of the page's OPTIONS, in the same order.
    const QString text = QString(page.out).remove(QRegularExpression(QStringLiteral(".\b")));
    const qsizetype start = text.indexOf(QStringLiteral("\nOPTIONS\n"));
    QVERIFY(start >= 0);
    qsizetype from = start;
    for (const QString& option : options) {
        // An entry is a line indented by seven spaces that starts with the whole option; searching
        // from the last match makes the page keep the order of --help.
        const QRegularExpression entry(QStringLiteral("\n {7}%1\\b").arg(option));
        const qsizetype at = text.indexOf(entry, from);
        QVERIFY2(at >= 0, qPrintable(option + QStringLiteral(" is not in the manual page")));
        from = at;
    }
}

// The tests only start processes, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
