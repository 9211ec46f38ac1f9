/*
 * Checks GetSoftwareVersion against small programs: the version is read from a note inside an ELF
 * file and written out through a printf-style pattern. initTestCase loads the probe program once
 * into m_probe, and the other tests write copies of it into m_dir, either whole, cut short or with
 * header fields overwritten. Each case expects either the project version text or an empty string,
 * and no damaged file may produce anything else. QtTest runs initTestCase before every other slot,
 * so m_probe is filled before copyOfProbe first uses it.
 */
#include "FileFixture.h"
#include "helpers/SoftwareVersion.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace cw;

namespace {
// Four %d conversions give a dotted four-number version, the same shape as PROJECT_VERSION_TEXT,
// so results compare directly against it.
const QString Fmt = QStringLiteral("%d.%d.%d.%d");
}

class TestSoftwareVersion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void builtProgram();
    void runningProgramReadsTheFileVersion_data();
    void runningProgramReadsTheFileVersion();
    void noVersion_data();
    void noVersion();
    void sectionHeadersStripped();
    void damagedFilesGiveNothingOrTheVersion();

private:
    // Writes the first size bytes of the probe under name in m_dir and returns the path; a
    // negative size writes the whole probe, and a second call with the same name overwrites the
    // file.
    QString copyOfProbe(const char* name, qsizetype size = -1);
    // The folder lives as long as the test object, so files that noVersion_data writes still exist
    // when noVersion runs.
    QTemporaryDir m_dir;
    QByteArray m_probe; // a small program with the version note
};

void TestSoftwareVersion::initTestCase() {
    m_probe = ReadBytes(QStringLiteral(PROBE_PATH));
    // The later offsets (32 and 40 for e_phoff and e_shoff, 64 for the header size) are those of
    // the 64-bit ELF header, so the probe must at least carry the ELF magic.
    QVERIFY(m_probe.startsWith("\x7F"
                               "ELF"));
}

QString TestSoftwareVersion::copyOfProbe(const char* name, qsizetype size) {
    const QString path = m_dir.filePath(QLatin1String(name));
    WriteBytes(path, size < 0 ? m_probe : m_probe.left(size));
    return path;
}

void TestSoftwareVersion::builtProgram() {
    // The command-line program built by the project and the probe copy carry the same version
    // note.
    QCOMPARE(GetSoftwareVersion(QStringLiteral(CLI_PATH), Fmt),
             QStringLiteral(PROJECT_VERSION_TEXT));
    QCOMPARE(GetSoftwareVersion(copyOfProbe("probe"), Fmt), QStringLiteral(PROJECT_VERSION_TEXT));
}

void TestSoftwareVersion::runningProgramReadsTheFileVersion_data() {
    // This test program carries file version 2.10.0.15 and product version 7.0.0.0.
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QString>("text");
    QTest::newRow("four numbers, no leading zeros") << Fmt << "2.10.0.15";
    // With only two conversions, only the first two numbers are used, giving "v2.10".
    QTest::newRow("fewer conversions") << "v%d.%d"
                                       << "v2.10";
    // Traced through "%u-%i %% %s": %u takes 2 and %i takes 10, %% turns into one percent sign,
    // and %s is left as it stands, giving "2-10 % %s".
    QTest::newRow("percent sign and other conversions") << "%u-%i %% %s"
                                                        << "2-10 % %s";
}

void TestSoftwareVersion::runningProgramReadsTheFileVersion() {
    QFETCH(QString, fmt);
    // An empty path reads the running program, so it must give the same text as the program's own
    // file path.
    QTEST(GetSoftwareVersion(QString(), fmt), "text");
    QTEST(GetSoftwareVersion(QCoreApplication::applicationFilePath(), fmt), "text");
}

void TestSoftwareVersion::noVersion_data() {
    QTest::addColumn<QString>("path");
    const QString text = m_dir.filePath(QStringLiteral("text.txt"));
    WriteBytes(text, "just text\n");
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    WriteBytes(empty, QByteArray());
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("none"));
    QTest::newRow("folder") << m_dir.path();
    QTest::newRow("empty file") << empty;
    QTest::newRow("text file") << text;
    QTest::newRow("program without the note") << QStringLiteral(PLAIN_PATH);
    // The 4-byte copy keeps only the ELF magic.
    QTest::newRow("ELF magic only") << copyOfProbe("magic", 4);
    // 40 bytes stop inside the header, before e_shoff.
    QTest::newRow("header cut short") << copyOfProbe("short", 40);
    // 64 bytes make a complete 64-bit header with nothing that its offsets point to.
    QTest::newRow("header only") << copyOfProbe("header", 64);
}

void TestSoftwareVersion::noVersion() {
    QFETCH(QString, path);
    QCOMPARE(GetSoftwareVersion(path, Fmt), QString());
}

void TestSoftwareVersion::sectionHeadersStripped() {
    // Without section headers the note is still found through the program headers.
    QByteArray bytes = m_probe;
    bytes.replace(40, 8, QByteArray(8, '\0')); // e_shoff
    const QString path = m_dir.filePath(QStringLiteral("no-sections"));
    WriteBytes(path, bytes);
    QCOMPARE(GetSoftwareVersion(path, Fmt), QStringLiteral(PROJECT_VERSION_TEXT));
    // With both offsets zeroed, neither table can be found, so the result must be empty.
    bytes.replace(32, 8, QByteArray(8, '\0')); // e_phoff too: nothing left to read
    WriteBytes(path, bytes);
    QCOMPARE(GetSoftwareVersion(path, Fmt), QString());
}

void TestSoftwareVersion::damagedFilesGiveNothingOrTheVersion() {
    const QString version = QStringLiteral(PROJECT_VERSION_TEXT);
    const QString path = m_dir.filePath(QStringLiteral("damaged"));
    // The step of size/40 + 1 gives about forty cut lengths, and the +1 keeps the step at least 1
    // for a probe shorter than 40 bytes; for example, a 20000-byte probe is cut every 501 bytes.
    for (qsizetype size = 0; size < m_probe.size(); size += m_probe.size() / 40 + 1) {
        WriteBytes(path, m_probe.left(size));
        const QString got = GetSoftwareVersion(path, Fmt);
        QVERIFY2(got.isEmpty() || got == version, qPrintable(got));
    }
    // Random bytes in the headers and the notes; the section headers sit at the end.
    QRandomGenerator random(20261212);
    // The last 4096 bytes of the probe are the region that holds the section headers.
    const qsizetype tail = m_probe.size() - 4096;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = m_probe;
        for (int i = 0; i < 8; ++i) {
            const qsizetype at =
                random.bounded(2) ? 16 + random.bounded(2048 - 16) : tail + random.bounded(4096);
            bytes[at] = char(random.bounded(256));
        }
        WriteBytes(path, bytes);
        // No result is compared: the call only has to return.
        GetSoftwareVersion(path, Fmt); // must come back, whatever it finds
    }
}

// The test needs no GUI, but it needs a core application so that applicationFilePath works.
QTEST_GUILESS_MAIN(TestSoftwareVersion)
#include "tst_softwareversion.moc"
