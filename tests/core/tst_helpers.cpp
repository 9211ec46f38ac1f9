/*
 * Tests the small text helpers: converting between stored colour integers and #RRGGBB text,
 * forcing a file extension, and reading 32-bit integers. HtmlToColor reports bad hex through
 * ConversionError, whose message quotes the text it tried to convert. The colour rows also check
 * that writing a colour and reading it back gives the same integer.
 */
#include "core/Errors.h"
#include "core/NumberText.h"
#include "helpers/ColorText.h"
#include "helpers/FileNames.h"

#include <QTest>

using namespace cw;

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void colorToHtml_data();
    void colorToHtml();
    void htmlToColor_data();
    void htmlToColor();
    void htmlToColorRefuses_data();
    void htmlToColorRefuses();
    void forceExtension_data();
    void forceExtension();
    void readInt32_data();
    void readInt32();
};

void TestHelpers::colorToHtml_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("grey") << 0x808080 << "#808080";
    // The stored integer keeps red in its lowest byte, so 0xAB00FF is written with its bytes
    // reversed as #FF00AB.
    QTest::newRow("upper-case digits") << 0xAB00FF << "#FF00AB";
    QTest::newRow("black") << 0 << "#000000";
    // Only the low three bytes are written; a high byte such as 0x02 is dropped.
    QTest::newRow("flag byte ignored") << 0x02FFFFFF << "#FFFFFF";
    // Values with the high byte 0x80 or 0xFF are expected to give fixed colours, not their
    // byte-reversed digits.
    QTest::newRow("scheme colour: window") << int(0x80000005) << "#FFFFFF";
    QTest::newRow("scheme colour: button face") << int(0xFF00000F) << "#F0F0F0";
}

void TestHelpers::colorToHtml() {
    QFETCH(int, color);
    QTEST(ColorToHtml(color), "text");
}

void TestHelpers::htmlToColor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("color");
    // Empty text reads as white, 0xFFFFFF.
    QTest::newRow("empty is white") << "" << 0xFFFFFF;
    QTest::newRow("lower case") << "#ff00ab" << 0xAB00FF;
    QTest::newRow("upper case") << "#FF00AB" << 0xAB00FF;
    QTest::newRow("extra characters ignored") << "#808080zz" << 0x808080;
    // The six characters after the first are read as three pairs in reverse order: #abc gives the
    // pairs ab and c, reordered to $cab, which is 0xCAB.
    QTest::newRow("three digits are no shorthand") << "#abc" << 0x000CAB;
    // Without a hash the pairs start one character late: 808080 gives 08, 08 and 0, read as
    // $00808, which is 0x808.
    QTest::newRow("no hash: one position off") << "808080" << 0x000808;
}

void TestHelpers::htmlToColor() {
    QFETCH(QString, text);
    QTEST(HtmlToColor(text), "color");
    // Written and read again, every plain colour comes back.
    QFETCH(int, color);
    QCOMPARE(HtmlToColor(ColorToHtml(color)), color);
}

void TestHelpers::htmlToColorRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The message quotes the reordered text with its $ prefix; a lone # leaves just "$".
    QTest::newRow("hash alone") << "#"
                                << "''$'' is not a valid integer value";
    QTest::newRow("not hex") << "#zz0000"
                             << "''$0000zz'' is not a valid integer value";
}

void TestHelpers::htmlToColorRefuses() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        HtmlToColor(text);
        // Reached only if HtmlToColor returns without throwing ConversionError.
        QFAIL("no error");
    } catch (const ConversionError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestHelpers::forceExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("forced");
    // The extension starts at the first dot of the last path component and is replaced by the
    // given one, in the given case.
    QTest::newRow("no dot") << "code"
                            << "code.txt";
    QTest::newRow("other extension") << "code.html"
                                     << "code.txt";
    QTest::newRow("from the first dot") << "my.project.old.cwpf"
                                        << "my.txt";
    QTest::newRow("trailing dot") << "notes."
                                  << "notes.txt";
    QTest::newRow("hidden name") << ".hidden"
                                 << ".txt";
    QTest::newRow("case lost") << "code.TXT"
                               << "code.txt";
    // Backslashes, slashes and a drive colon end the folder part, so dots before them are kept.
    QTest::newRow("windows folder dots") << "C:\\Out.d\\code"
                                         << "C:\\Out.d\\code.txt";
    QTest::newRow("drive colon") << "C:code.x"
                                 << "C:code.txt";
    QTest::newRow("linux folder dots") << "/home/a.b/out"
                                       << "/home/a.b/out.txt";
    QTest::newRow("folder only") << "/tmp/"
                                 << "/tmp/.txt";
    QTest::newRow("empty") << ""
                           << ".txt";
}

void TestHelpers::forceExtension() {
    QFETCH(QString, name);
    QTEST(ForceExtension(name, QStringLiteral("txt")), "forced");
}

void TestHelpers::readInt32_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    // Accepted: an optional sign with decimal digits, or hex after $, 0x or x in either case,
    // within the signed 32-bit range.
    QTest::newRow("decimal") << "640" << true << 640;
    QTest::newRow("signs") << "-12" << true << -12;
    QTest::newRow("plus") << "+12" << true << 12;
    QTest::newRow("dollar hex") << "$fF" << true << 255;
    QTest::newRow("0x hex") << "0X10" << true << 16;
    QTest::newRow("x hex") << "x10" << true << 16;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648" << false << 0;
    // Hex is range-checked too: $80000000 is 2147483648 and is refused, not read as a negative
    // number.
    QTest::newRow("hex too large") << "$80000000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("prefix alone") << "0x" << false << 0;
    QTest::newRow("letters") << "12a" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
}

void TestHelpers::readInt32() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto value = ReadInt32(text);
    QCOMPARE(value.has_value(), valid);
    // The value is dereferenced only for valid rows; invalid rows check only that no value came
    // back.
    if (valid)
        QTEST(*value, "value");
}

QTEST_APPLESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
