/*
 * Runs the command-line front end through RunCli with argument lists and checks the exit code and
 * the exact bytes on standard output and standard error. A successful run writes only the snippet,
 * with CRLF line breaks and no final newline, and nothing on standard error. Settings the
 * generator refuses end with status 1 and its message. Malformed command lines and values that
 * cannot be converted end with status 2. In both failing cases standard output stays empty, and
 * --set options take effect in the order given.
 */
#include "tests/CliRun.h"

#include <QTest>

namespace {

// A short youtu.be link whose path holds the identifier AbCdEfGhIjK; its ?si= query does not
// become part of the identifier, as the iframe address in writesTheSnippetBytes shows.
const QString Link = QStringLiteral("https://youtu.be/AbCdEfGhIjK?si=x");

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void writesTheSnippetBytes();
    void appliesOptionsInOrder();
    void exitCodes_data();
    void exitCodes();
    void helpDocumentsTheOptions();
};

void TestCli::writesTheSnippetBytes() {
    // --time fixes the clock used for element ids: 14:30:15.123 is 14×3600000 + 30×60000 + 15123 =
    // 52215123 milliseconds after midnight, the suffix in vidwrapper52215123 and
    // TopBarDiv52215123.
    const CliRun r = RunCli(
        {QStringLiteral("--link"), Link, QStringLiteral("--time"), QStringLiteral("14:30:15.123")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    // The whole output is compared byte for byte: default settings give a 640×360 wrapper, the
    // default iframe query and a grey 28-pixel top bar, and no line break follows the end marker.
    QCOMPARE(r.out,
             QByteArray("<!-- start of Clipwright Code -->\r\n"
                        "<div id=\"vidwrapper52215123\" style=\"position:relative; width:640px; "
                        "height:360px;z-index:1\"><iframe src=\"https://www.youtube.com/embed/"
                        "AbCdEfGhIjK?wmode=transparent&modestbranding=1&title=&autoplay=1&rel=0&"
                        "controls=0\" type=\"application/x-shockwave-flash\" frameborder=\"0\" "
                        "width=\"640\" height=\"360\"></iframe><div id=\"TopBarDiv52215123\" "
                        "style=\"position:absolute; width:640px; height:28px; "
                        "background-color:#808080; left:0px; top:0px; display:block; "
                        "z-index:2\"></div></div>\r\n"
                        "<!-- end of Clipwright Code -->"));
}

// The lower-case widescreencb key is accepted, since an unknown key would end the run with status
// 2; keys are therefore matched regardless of case.
void TestCli::appliesOptionsInOrder() {
    // Leaving 16:9 and choosing it again recomputes the height from the width given between.
    const CliRun r = RunCli({QStringLiteral("--set"),  QStringLiteral("PresetCB=0"),
                             QStringLiteral("--set"),  QStringLiteral("widescreencb=0"),
                             QStringLiteral("--set"),  QStringLiteral("WidthEdit=800"),
                             QStringLiteral("--set"),  QStringLiteral("WidescreenCB=1"),
                             QStringLiteral("--set"),  QStringLiteral("HideBrandingCB=0"),
                             QStringLiteral("--set"),  QStringLiteral("InsertCustomOverlayCB=1"),
                             QStringLiteral("--set"),  QStringLiteral("InsertImageOverlayCB=1"),
                             QStringLiteral("--set"),  QStringLiteral("ImageLocationEdit=i.png"),
                             QStringLiteral("--set"),  QStringLiteral("ImageLinkEdit=l.html"),
                             QStringLiteral("--link"), Link,
                             QStringLiteral("--time"), QStringLiteral("12:00:00.000")});
    QCOMPARE(r.exitCode, 0);
    // 800 × 9 / 16 = 450, so the height comes from the width set before 16:9 was chosen again.
    QVERIFY(r.out.contains("width=\"800\" height=\"450\""));
    QVERIFY(r.out.contains("<img src=\"i.png\"")); // the banner cleared the custom overlay
}

// Each row gives the arguments, the expected exit status and the text standard error must begin
// with; only the start is compared, so text added after it does not matter.
void TestCli::exitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errStart");

    // Status 1 rows: the command line parses but the generator refuses the settings, and its
    // message is passed on unchanged.
    QTest::newRow("refused link") << QStringList{QStringLiteral("--link"), QStringLiteral("x")} << 1
                                  << QByteArray("The link does not appear to be a Youtube video");
    QTest::newRow("banner refused")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--set"),
                       QStringLiteral("InsertImageOverlayCB=1")}
        << 1 << QByteArray("You must enter your banner image location. Exampl: ");
    QTest::newRow("language refused")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--set"),
                       QStringLiteral("CaptionLanguageEdit=en_GB")}
        << 1 << QByteArray("The caption language is not a language code.");
    // The t=90 in the link sets a start of 90 seconds, and an end of 1:00 comes before it.
    QTest::newRow("end before start")
        << QStringList{QStringLiteral("--link"), Link + QStringLiteral("&t=90"),
                       QStringLiteral("--set"), QStringLiteral("EndAtEdit=1:00")}
        << 1 << QByteArray("The \"End at\" time must come after the start time.");
    // PresetCB=0 makes the width field count; a value carrying its own CSS fails the range check
    // and is not copied into the style attribute.
    QTest::newRow("width refused")
        << QStringList{QStringLiteral("--link"), Link,
                       QStringLiteral("--set"),  QStringLiteral("PresetCB=0"),
                       QStringLiteral("--set"),  QStringLiteral("WidthEdit=640px;position:fixed")}
        << 1 << QByteArray("The width must be a whole number of pixels from 1 to 65535.\n");
    QTest::newRow("overlay height refused")
        << QStringList{QStringLiteral("--link"), Link,
                       QStringLiteral("--set"),  QStringLiteral("InsertCustomOverlayCB=1"),
                       QStringLiteral("--set"),  QStringLiteral("OverlayHeightEdit=0")}
        << 1
        << QByteArray("The overlay height must be a whole number of pixels from 1 to 65535.\n");
    QTest::newRow("preset row refused")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--set"),
                       QStringLiteral("PresetDataCB=99")}
        << 1 << QByteArray("The preset size must be one of the sizes in the list.\n");
    // Status 2 rows come from the command-line layer, whose messages start with the program name:
    // unknown options or keys, a missing value, and a time that is not a clock time such as hour
    // 25.
    QTest::newRow("bad option") << QStringList{QStringLiteral("--frobnicate")} << 2
                                << QByteArray("clipwright-cli: unknown option");
    QTest::newRow("unknown key") << QStringList{QStringLiteral("--set"), QStringLiteral("Nope=1")}
                                 << 2 << QByteArray("clipwright-cli: unknown key");
    QTest::newRow("missing value") << QStringList{QStringLiteral("--link")} << 2
                                   << QByteArray("clipwright-cli: --link needs a value");
    QTest::newRow("malformed time")
        << QStringList{QStringLiteral("--link"), Link, QStringLiteral("--time"),
                       QStringLiteral("25:00:00.000")}
        << 2 << QByteArray("clipwright-cli: malformed time");
    // Colour text is converted as HtmlToColor does, so #zz0000 is reported as the reordered
    // hexadecimal ''$0000zz'' and the run ends with status 2.
    QTest::newRow("colour conversion")
        << QStringList{QStringLiteral("--set"), QStringLiteral("TopColorEdit=#zz0000")} << 2
        << QByteArray("''$0000zz'' is not a valid integer value\n");
    // Turning 16:9 back on recomputes the height from the width, which converts it; 9999999999
    // does not fit a 32-bit integer, so this is a conversion error with status 2, not the width
    // range refusal.
    QTest::newRow("width conversion on 16:9")
        << QStringList{QStringLiteral("--set"), QStringLiteral("WidescreenCB=0"),
                       QStringLiteral("--set"), QStringLiteral("WidthEdit=9999999999"),
                       QStringLiteral("--set"), QStringLiteral("WidescreenCB=1")}
        << 2 << QByteArray("''9999999999'' is not a valid integer value\n");
}

// QVERIFY2 prints the actual standard error when the expected prefix does not match.
void TestCli::exitCodes() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, errStart);
    const CliRun r = RunCli(args);
    QTEST(r.exitCode, "exitCode");
    // Failing runs must not write even part of a snippet to standard output.
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith(errStart), r.err.constData());
}

// --help succeeds and writes to standard output; the loop checks that the option syntax, the exit
// status section and setting keys such as LitePlayerCB and EndAtEdit are mentioned.
void TestCli::helpDocumentsTheOptions() {
    const CliRun r = RunCli({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    for (const char* word :
         {"--set KEY=VALUE", "--link URL", "--time", "Exit status", "LitePlayerCB", "EndAtEdit"})
        QVERIFY2(r.out.contains(word), word);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
