/*
 * Tests the INI reader and writer on real files in one temporary folder: reading values in every
 * encoding and layout a hand-edited or foreign file can have, integers and booleans, missing
 * files, in-place updates that keep every foreign byte, values that must read back exactly as
 * written, key removal, and saves that fail. Each case writes its raw bytes with WriteBytes before
 * constructing the IniFile on that path, then compares either what the reader returns or the bytes
 * on disk. Changes reach the file only through save(), so the write tests call it before reading
 * the bytes back.
 */
#include "FileFixture.h"
#include "core/Errors.h"
#include "files/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cw;

// QtTest runs each private slot as one test; a slot ending in _data fills a table whose rows the
// matching slot reads by column name through QFETCH and QTEST.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void missingFileReadsAsEmpty();
    void writeUpdatesInPlace_data();
    void writeUpdatesInPlace();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void removeKeyAndKeys();
    void saveFailure_data();
    void saveFailure();
    void failedSaveKeepsTheOldFile();

private:
    // Shared by every test and deleted with the object; tests reuse fixed file names in it, so
    // each one overwrites or removes its file before use.
    QTemporaryDir m_dir;
};

void TestIniFile::readString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<default>" when the key is missing

    // Reused by the first two rows, the second of which asks in other letter case to show that
    // section and key match case-insensitively.
    const QByteArray plain = "[SETTINGS]\nKey=value\n";
    QTest::newRow("plain") << plain << "SETTINGS"
                           << "Key"
                           << "value";
    QTest::newRow("letter case of section and key") << plain << "settings"
                                                    << "KEY"
                                                    << "value";
    QTest::newRow("CR LF") << QByteArray("[S]\r\nKey=value\r\nOther=x\r\n") << "S"
                           << "Key"
                           << "value";
    QTest::newRow("no line break at the end") << QByteArray("[S]\nKey=value") << "S"
                                              << "Key"
                                              << "value";
    QTest::newRow("blanks around =") << QByteArray("[S]\n  Key \t=  value \t\n") << "S"
                                     << "Key"
                                     << "value";
    QTest::newRow("blanks around the section name") << QByteArray(" [ S ] \nKey=value\n") << "S"
                                                    << "Key"
                                                    << "value";
    QTest::newRow("double quotes") << QByteArray("[S]\nKey=\" a \"\n") << "S"
                                   << "Key"
                                   << " a ";
    QTest::newRow("single quotes") << QByteArray("[S]\nKey='a'\n") << "S"
                                   << "Key"
                                   << "a";
    // Only the outermost matching pair is stripped: ""a"" loses its first and last quote and reads
    // as "a" with its inner quotes.
    QTest::newRow("only one pair") << QByteArray("[S]\nKey=\"\"a\"\"\n") << "S"
                                   << "Key"
                                   << "\"a\"";
    // A double quote at one end and a single quote at the other are no pair, so both stay.
    QTest::newRow("quotes that do not match") << QByteArray("[S]\nKey=\"a'\n") << "S"
                                              << "Key"
                                              << "\"a'";
    QTest::newRow("one quote") << QByteArray("[S]\nKey=\"\n") << "S"
                               << "Key"
                               << "\"";
    QTest::newRow("= and ; in the value") << QByteArray("[S]\nKey=a=b;c\n") << "S"
                                          << "Key"
                                          << "a=b;c";
    QTest::newRow("present and empty") << QByteArray("[S]\nKey=\n") << "S"
                                       << "Key"
                                       << "";
    QTest::newRow("key of another section") << QByteArray("[A]\nKey=a\n[S]\nOther=b\n") << "S"
                                            << "Key"
                                            << "<default>";
    QTest::newRow("key before any section") << QByteArray("Key=a\n[S]\n") << "S"
                                            << "Key"
                                            << "<default>";
    QTest::newRow("commented key") << QByteArray("[S]\n;Key=a\n") << "S"
                                   << "Key"
                                   << "<default>";
    QTest::newRow("first of two keys") << QByteArray("[S]\nKey=a\nKey=b\n") << "S"
                                       << "Key"
                                       << "a";
    QTest::newRow("first of two sections") << QByteArray("[S]\nKey=a\n[s]\nKey=b\n") << "S"
                                           << "Key"
                                           << "a";
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF[S]\nKey=gr\xC3\xBC\xC3\x9F\n") << "S"
        << "Key" << QStringLiteral("gr\u00FC\u00DF");
    // These bytes are not valid UTF-8, so the line is read as Windows-1252: E9 gives é, 80 gives
    // €, 93 and 94 give the curly double quotes.
    QTest::newRow("Windows-1252") << QByteArray("[S]\nKey=caf\xE9 \x80 \x93x\x94\n") << "S"
                                  << "Key" << QStringLiteral("caf\u00E9 \u20AC \u201Cx\u201D");
    // The invalid FF byte sits on the comment line only, so the Key line is still decoded as
    // UTF-8.
    QTest::newRow("encoding per line: a stray byte elsewhere")
        << QByteArray("[S]\nKey=Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\n; \xFF\n") << "S"
        << "Key" << QStringLiteral("Caf\u00E9 \u20AC \u65E5");
    // The line A= is valid UTF-8, but 80 C3 on the Key line is not, so that line alone falls back
    // to Windows-1252 and reads as € and Ã.
    QTest::newRow("Windows-1252 line in a UTF-8 file")
        << QByteArray("[S]\nA=\xC3\xBC\nKey=\x80\xC3\n") << "S"
        << "Key" << QStringLiteral("\u20AC\u00C3");
    // E2 82 starts a three-byte sequence that the end of the file cuts off, so the two bytes
    // decode as Windows-1252.
    QTest::newRow("UTF-8 cut short is Windows-1252") << QByteArray("[S]\nKey=\xE2\x82") << "S"
                                                     << "Key" << QStringLiteral("\u00E2\u201A");
    // ED A0 80 would encode a surrogate, which UTF-8 forbids, so each byte is taken as
    // Windows-1252: í, a no-break space and €.
    QTest::newRow("encoded surrogate is Windows-1252")
        << QByteArray("[S]\nKey=\xED\xA0\x80\n") << "S"
        << "Key" << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("byte-order mark inside the file stays a character")
        << QByteArray("[S]\nKey=\xEF\xBB\xBFx\n") << "S"
        << "Key" << QStringLiteral("\uFEFFx");
    // The byte counts are given because these strings hold NUL bytes, which would end a plain C
    // string early.
    QTest::newRow("UTF-16LE with byte-order mark")
        << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0e\0y\0=\0\xAC\x20", 22) << "S"
        << "Key" << QStringLiteral("\u20AC");
    QTest::newRow("UTF-16BE with byte-order mark")
        << QByteArray("\xFE\xFF\0[\0S\0]\0\r\0K\0e\0y\0=\x20\xAC", 20) << "S"
        << "Key" << QStringLiteral("\u20AC");
    QTest::newRow("lone CR ends a line") << QByteArray("[S]\rA=1\rKey=v\r") << "S"
                                         << "Key"
                                         << "v";
    // A 5000-character value comes back whole.
    QTest::newRow("no 2047-character limit")
        << (QByteArray("[S]\nKey=") + QByteArray(5000, 'x') + "\n") << "S"
        << "Key" << QString(5000, QLatin1Char('x'));
}

void TestIniFile::readString() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QString path = m_dir.filePath(QStringLiteral("read.ini"));
    WriteBytes(path, content);
    const IniFile ini(path);
    QVERIFY(ini.exists());
    QTEST(ini.readString(section, key, QStringLiteral("<default>")), "expected");
}

void TestIniFile::readInteger_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("minus one") << QByteArray("-1") << -1;
    QTest::newRow("$ hex") << QByteArray("$1F") << 31;
    QTest::newRow("0x hex") << QByteArray("0x10") << 16;
    QTest::newRow("blanks") << QByteArray("  7  ") << 7;
    QTest::newRow("no integer") << QByteArray("yes") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    // 4294967296 is 2^32 and does not fit an int, so the default is returned rather than a wrapped
    // value.
    QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << -99;
}

void TestIniFile::readInteger() {
    QFETCH(QByteArray, value);
    const QString path = m_dir.filePath(QStringLiteral("int.ini"));
    WriteBytes(path, "[S]\nN=" + value + "\n");
    const IniFile ini(path);
    QTEST(ini.readInteger(QStringLiteral("S"), QStringLiteral("N"), -99), "expected");
    QFETCH(int, expected);
    // readBool must agree with readInteger being nonzero; rows that fall back to -99 therefore
    // expect true, which is also readBool's default here.
    QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("N"), true), expected != 0);
}

void TestIniFile::missingFileReadsAsEmpty() {
    const IniFile ini(m_dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(!ini.exists());
    QVERIFY(!ini.hasKey(QStringLiteral("S"), QStringLiteral("K")));
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(ini.openFailure(), QStringLiteral("No such file or directory"));
    // A folder is no file either.
    const IniFile folder(m_dir.path());
    QCOMPARE(folder.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(folder.openFailure(), QStringLiteral("Not a regular file"));
}

void TestIniFile::writeUpdatesInPlace_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Foreign lines of every kind: comments, unknown keys, other sections, odd spacing, a blank
    // line before the next section, bytes that only mean something to another program.
    const QByteArray fixture = "; written by hand\r\n"
                               "[Other]\r\n"
                               "Key = other section\r\n"
                               "\r\n"
                               "[settings]\r\n"
                               "  unknown=  keep me  \r\n"
                               "KEY = old\r\n"
                               "; note\r\n"
                               "\r\n"
                               "[Last]\r\n"
                               "x=\xC3\xA9";
    // The existing KEY = old line matches SETTINGS and Key despite its letter case, so only its
    // value changes.
    QTest::newRow("present key: value replaced, spelling and spacing kept")
        << fixture << "SETTINGS"
        << "Key"
        << "new" << QByteArray(fixture).replace("KEY = old", "KEY = new");
    // The new key goes after the section's last non-blank line, "; note", so the blank line still
    // separates it from [Last].
    QTest::newRow("missing key: end of its section, before the blank line")
        << fixture << "SETTINGS"
        << "Added"
        << "1" << QByteArray(fixture).replace("; note\r\n", "; note\r\nAdded=1\r\n");
    // The fixture ends in x=é with no line break, so one is added first; both breaks are CR LF,
    // copied from the file.
    QTest::newRow("missing key in the last section, which had no final line break")
        << fixture << "Last"
        << "y"
        << "2" << fixture + "\r\ny=2\r\n";
    // The missing section and its key are appended after a line break of the file's own kind.
    QTest::newRow("missing section: appended") << fixture << "SETTINGS2"
                                               << "K"
                                               << "v" << fixture + "\r\n[SETTINGS2]\r\nK=v\r\n";
    QTest::newRow("LF file gets LF lines") << QByteArray("[A]\nk=1\n") << "B"
                                           << "k"
                                           << "2" << QByteArray("[A]\nk=1\n[B]\nk=2\n");
    // With no file to copy a line break from, LF is used.
    QTest::newRow("new file") << QByteArray() << "SETTINGS"
                              << "WorkingDir"
                              << "/home/u/" << QByteArray("[SETTINGS]\nWorkingDir=/home/u/\n");
    // Blanks at either end would be trimmed on reading, so the value is written inside double
    // quotes.
    QTest::newRow("value that needs quotes") << QByteArray("[S]\nk=1\n") << "S"
                                             << "k"
                                             << " padded " << QByteArray("[S]\nk=\" padded \"\n");
    // Only the k line is rewritten, in UTF-8 (E2 82 AC for €) and keeping its CR LF; the
    // byte-order mark, the Windows-1252 comment and the lone CR breaks stay byte for byte.
    QTest::newRow("untouched lines keep their bytes, whatever their encoding")
        << QByteArray("\xEF\xBB\xBF; caf\xE9\r[S]\rk=1\r\nz=\xC3\xA9\n") << "S"
        << "k"
        << "\u20AC" << QByteArray("\xEF\xBB\xBF; caf\xE9\r[S]\rk=\xE2\x82\xAC\r\nz=\xC3\xA9\n");
    // The value equals what the line already reads as, so the line is left alone and keeps its E9
    // byte.
    QTest::newRow("same value: the Windows-1252 line stays")
        << QByteArray("[S]\nk=caf\xE9\n") << "S"
        << "k"
        << "caf\u00E9" << QByteArray("[S]\nk=caf\xE9\n");
    QTest::newRow("CR file gets CR lines") << QByteArray("[A]\rk=1\r") << "B"
                                           << "k"
                                           << "2" << QByteArray("[A]\rk=1\r[B]\rk=2\r");
    // UTF-16 lines cannot be kept as they are, so the whole file is rewritten as UTF-8 without a
    // byte-order mark, the é becoming C3 A9.
    QTest::newRow("UTF-16 file is written whole as UTF-8")
        << QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0\n\0", 18) << "S"
        << "n"
        << "1" << QByteArray("[S]\nk=\xC3\xA9\nn=1\n");
    // Found by fuzzing: a lone surrogate at the end of one line must not spill into the next.
    QTest::newRow("UTF-16 line ending in a lone surrogate")
        << QByteArray("\xFF\xFEx\0\0\xD8\n\0", 8) << "S"
        << "k"
        << "1" << QByteArray("x\xEF\xBF\xBD\n[S]\nk=1\n");
    // Each CR and each LF inside the value becomes a space: a, CR, LF, [X], LF, b gives "a  [X]
    // b", so no new line or section can be injected.
    QTest::newRow("line breaks never reach the file")
        << QByteArray("[S]\nk=1\n") << "S"
        << "k"
        << "a\r\n[X]\nb" << QByteArray("[S]\nk=a  [X] b\n");
}

void TestIniFile::writeUpdatesInPlace() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString path = m_dir.filePath(QStringLiteral("update.ini"));
    // Removes the file of the previous row, so that the "new file" row, whose bytes are empty,
    // really starts with no file.
    QFile::remove(path);
    if (!before.isEmpty())
        WriteBytes(path, before);
    IniFile ini(path);
    ini.writeString(section, key, value);
    // The bytes are compared only after save().
    ini.save();
    QCOMPARE(ReadBytes(path), after);
}

void TestIniFile::writtenValuesReadBack_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks at both ends") << "  a b\t";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("enclosed in double quotes") << "\"quoted\"";
    QTest::newRow("enclosed in single quotes") << "'quoted'";
    // Quotes that do not pair at the ends must still read back unchanged.
    QTest::newRow("one quote at each end, different") << "\"mixed'";
    QTest::newRow("just a quote") << "\"";
    QTest::newRow("two quotes") << "\"\"";
    QTest::newRow("=, ; and [") << "a=b; [c] =d";
    QTest::newRow("section-like value") << "[SETTINGS]";
    QTest::newRow("non-ASCII") << QStringLiteral("\u00E9\u20AC\u4E2D\U0001F600");
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('z'));
}

void TestIniFile::writtenValuesReadBack() {
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("values.ini"));
    QFile::remove(path);
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("S"), QStringLiteral("Key"), QStringLiteral("old"));
        ini.writeString(QStringLiteral("S"), QStringLiteral("Next"), QStringLiteral("n"));
        // Key is written again after Next was added, so this write replaces its line; Next must
        // still read n.
        ini.writeString(QStringLiteral("S"), QStringLiteral("Key"), value);
        ini.save();
    }
    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("Key"), QStringLiteral("<d>")),
             value);
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("Next"), QString()),
             QStringLiteral("n"));
    // A file the writer creates from nothing carries no byte-order mark.
    QVERIFY(!ReadBytes(path).startsWith("\xEF\xBB\xBF"));
}

void TestIniFile::removeKeyAndKeys() {
    const QString path = m_dir.filePath(QStringLiteral("remove.ini"));
    // [S] holds A twice, a commented ;c and a key with a dot; [T] has its own A, which must
    // survive.
    WriteBytes(path, "[S]\nA=1\n;c=3\nb.2=2\nA=again\nC=3\n[T]\nA=t\n");
    IniFile ini(path);
    // The lookup uses a lower-case section name; the keys come in file order with the duplicate A,
    // and the commented line is skipped.
    QCOMPARE(ini.keys(QStringLiteral("s")),
             (QStringList{QStringLiteral("A"), QStringLiteral("b.2"), QStringLiteral("A"),
                          QStringLiteral("C")}));
    // Both A lines of [S] go, matched case-insensitively; the comment, the other keys and [T]'s A
    // stay.
    ini.removeKey(QStringLiteral("S"), QStringLiteral("a"));
    ini.save();
    QCOMPARE(ReadBytes(path), QByteArray("[S]\n;c=3\nb.2=2\nC=3\n[T]\nA=t\n"));
}

void TestIniFile::saveFailure_data() {
    QTest::addColumn<QString>("path");
    // The data function builds the fixtures in m_dir, so they exist before any row runs.
    const QString regular = m_dir.filePath(QStringLiteral("regular"));
    WriteBytes(regular, "x");
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.ini"));
    QTest::newRow("folder that does not exist") << m_dir.filePath(QStringLiteral("no/s.ini"));
    QTest::newRow("folder that is a file") << regular + QStringLiteral("/s.ini");
    QTest::newRow("a folder stands at the path") << m_dir.filePath(QStringLiteral("folder.ini"));
}

void TestIniFile::saveFailure() {
    QFETCH(QString, path);
    IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    // The message is the same for each of the three paths; only the path varies.
    QCOMPARE(ErrorOf<FileError>([&] { ini.save(); }),
             QStringLiteral("Unable to write to %1").arg(path));
}

void TestIniFile::failedSaveKeepsTheOldFile() {
    const QString path = m_dir.filePath(QStringLiteral("keep.ini"));
    const QByteArray old = "[S]\nK=old\n";
    WriteBytes(path, old);
    IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QString(100000, QLatin1Char('n')));
    {
        // The braces end the limit's lifetime before the checks that follow read the file.
        const FileSizeLimit limit(4096); // the disk is full after 4 KiB
        QCOMPARE(ErrorOf<FileError>([&] { ini.save(); }),
                 QStringLiteral("Unable to write to %1").arg(path));
    }
    QCOMPARE(ReadBytes(path), old);
    // The keep.ini* filter catches any temporary file named after the target.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("keep.ini*")}, QDir::Files),
             QStringList{QStringLiteral("keep.ini")}); // no temporary file left behind
}

// Builds main without a GUI; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
