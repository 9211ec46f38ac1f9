/*
 * Checks the writers for the generated code and the HTML preview: which texts IsBlank treats as
 * blank, the exact bytes WriteOutputFile puts on disk, how PreviewPage wraps text and turns line
 * breaks into CR LF, and the messages and file state when a write fails. Every slot works inside
 * one QTemporaryDir owned by the test object, and the data rows of one slot reuse a single path,
 * so each write has to replace what the previous row left. File contents are compared byte for
 * byte through the fixture helpers, with Bom expected before every written text.
 */
#include "FileFixture.h"
#include "core/Errors.h"
#include "files/OutputFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cw;

namespace {
// Prefix expected before the text in every file either writer produces, even when the text is
// empty.
const QByteArray Bom = "\xEF\xBB\xBF";
}

class TestOutputFiles : public QObject {
    Q_OBJECT
private slots:
    void isBlank_data();
    void isBlank();
    void outputFileIsExactlyTheText_data();
    void outputFileIsExactlyTheText();
    void previewPage_data();
    void previewPage();
    void previewFileReplacesTheLastOne();
    void writeFailure_data();
    void writeFailure();
    void failedWriteKeepsTheOldFile();

private:
    // Scratch folder shared by all slots; it is removed with the test object, so no cleanup is
    // needed between rows.
    QTemporaryDir m_dir;
};

void TestOutputFiles::isBlank_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("spaces and line breaks") << " \r\n\t \n" << true;
    // The rows set the boundary: control characters such as 0x01 and 0x1F count as blank next to
    // spaces, tabs and line breaks, but a no-break space does not, even though QChar::isSpace
    // treats it as space.
    QTest::newRow("other control characters") << QStringLiteral("\x01\x1F ") << true;
    QTest::newRow("one letter") << " \r\nx" << false;
    QTest::newRow("no-break space is not blank") << QStringLiteral("\u00A0") << false;
}

void TestOutputFiles::isBlank() {
    QFETCH(QString, text);
    QTEST(IsBlank(text), "blank");
}

void TestOutputFiles::outputFileIsExactlyTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The text is written exactly as given after Bom: no trailing line break is added, a lone LF
    // is not widened to CR LF, and non-ASCII text comes out as UTF-8.
    QTest::newRow("no line break added") << "a\r\nb" << Bom + "a\r\nb";
    QTest::newRow("ends with a line break") << "a\r\n" << Bom + "a\r\n";
    QTest::newRow("lone line feeds stay") << "a\nb" << Bom + "a\nb";
    QTest::newRow("non-ASCII") << QStringLiteral("\u00E9\u20AC") << Bom + "\xC3\xA9\xE2\x82\xAC";
    QTest::newRow("empty") << "" << Bom;
    // A lone high surrogate cannot be encoded on its own; the write is still expected to succeed
    // and put a three-byte sequence in its place rather than fail or drop it.
    QTest::newRow("ends in a lone surrogate") << QString(QChar(0xD800)) << Bom + "\xEF\xBF\xBD";
}

void TestOutputFiles::outputFileIsExactlyTheText() {
    QFETCH(QString, text);
    // The same path serves every row, so the "empty" row, for example, must leave only Bom behind
    // after longer texts.
    const QString path = m_dir.filePath(QStringLiteral("output-code.txt"));
    WriteOutputFile(path, text);
    QTEST(ReadBytes(path), "bytes");
}

void TestOutputFiles::previewPage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    QTest::newRow("empty") << ""
                           << "<html><body><center></center></body></html>\r\n";
    // Blank text is not skipped: " \n" still becomes " \r\n" inside the tags.
    QTest::newRow("only blanks") << " \n"
                                 << "<html><body><center> \r\n</center></body></html>\r\n";
    // Each break becomes CR LF, whether it was CR LF, a lone CR or a lone LF; an LF followed by a
    // CR counts as two breaks, which gives the empty line between d and e.
    QTest::newRow("every kind of line break")
        << "a\r\nb\rc\nd\n\re"
        << "<html><body><center>a\r\nb\r\nc\r\nd\r\n\r\ne</center></body></html>\r\n";
}

void TestOutputFiles::previewPage() {
    QFETCH(QString, text);
    QFETCH(QString, page);
    // The file must hold the same page as PreviewPage returns, encoded as UTF-8 after Bom, so
    // WritePreviewFile adds nothing of its own.
    QCOMPARE(PreviewPage(text), page);
    const QString path = m_dir.filePath(QStringLiteral("previewfile.html"));
    WritePreviewFile(path, text);
    QCOMPARE(ReadBytes(path), Bom + page.toUtf8());
}

void TestOutputFiles::previewFileReplacesTheLastOne() {
    const QString path = m_dir.filePath(QStringLiteral("again.html"));
    // The first page is far longer than the second, so any bytes left over from it would show if
    // the file were not cut to the new length.
    WritePreviewFile(path, QString(1000, QLatin1Char('x')));
    WritePreviewFile(path, QStringLiteral("short"));
    QCOMPARE(ReadBytes(path), Bom + "<html><body><center>short</center></body></html>\r\n");
}

void TestOutputFiles::writeFailure_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // The failure cases are prepared on disk before the rows are listed: a regular file that a
    // path then uses as a folder, and a folder whose name looks like a text file.
    const QString regular = m_dir.filePath(QStringLiteral("regular"));
    WriteBytes(regular, "x");
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.txt"));
    QTest::newRow("folder that does not exist")
        << m_dir.filePath(QStringLiteral("no/out.txt")) << "No such file or directory";
    QTest::newRow("folder that is a file")
        << regular + QStringLiteral("/out.txt") << "Not a directory";
    QTest::newRow("a folder stands at the path")
        << m_dir.filePath(QStringLiteral("folder.txt")) << "Filename refers to a directory";
}

void TestOutputFiles::writeFailure() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // Both writers must fail with the same message, which names the path and then the reason the
    // system gave.
    const QString expected = QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
    QCOMPARE(ErrorOf<FileError>([&] { WriteOutputFile(path, QStringLiteral("x")); }), expected);
    QCOMPARE(ErrorOf<FileError>([&] { WritePreviewFile(path, QStringLiteral("x")); }), expected);
}

void TestOutputFiles::failedWriteKeepsTheOldFile() {
    const QString path = m_dir.filePath(QStringLiteral("full.txt"));
    // A good first write puts "old" in place, so the failed writes can be checked against it.
    WriteOutputFile(path, QStringLiteral("old"));
    // 10,000 bytes fail only when Qt's write buffer is flushed; 100,000 fail at once.
    for (int size : {10000, 100000}) {
        // The limit lives only for one pass of the loop. Even the smaller text, plus Bom, is
        // larger than 4096 bytes, so both passes must fail.
        const FileSizeLimit full(4096);
        QCOMPARE(
            ErrorOf<FileError>([&] { WriteOutputFile(path, QString(size, QLatin1Char('n'))); }),
            QStringLiteral("Cannot create file \"%1\". File too large").arg(path));
    }
    // Neither failure may touch the existing file: it still holds Bom followed by "old".
    QCOMPARE(ReadBytes(path), Bom + "old");
}

QTEST_GUILESS_MAIN(TestOutputFiles)
#include "tst_outputfiles.moc"
