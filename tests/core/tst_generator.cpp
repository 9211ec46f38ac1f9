/*
 * Tests the snippet generator. GenerateEmbedCode turns a PlayerSettings record and a clock time
 * into an EmbedCode whose ok flag says whether text holds the snippet or a refusal message.
 * ExtractVideoId pulls the identifier out of a pasted link, and RunSuffix turns the time into the
 * digits appended to element ids. Expected snippets are built in the generator's order: start
 * marker, optional script, optional wrapper div, iframe, optional top bar and overlay, closing
 * div, end marker. Refusal rows also fix which check wins when several settings are bad.
 */
#include "core/EmbedCode.h"

#include <QTest>

using namespace cw;

// Lets PlayerSettings travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(cw::PlayerSettings)

namespace {

// Gives the id suffix 52215123, and Noon gives 43200000, as runSuffix_data shows.
const QTime At1430 = QTime(14, 30, 15, 123);
const QTime Noon = QTime(12, 0);
// Its v= parameter holds AbCdEfGhIjK, the identifier Frame puts into every expected iframe
// address; the &feature=share part is dropped.
const QString ShareLink =
    QStringLiteral("https://www.youtube.com/watch?v=AbCdEfGhIjK&feature=share");

// Starts from the default record, so each row states only the settings it changes.
PlayerSettings WithLink(const QString& link) {
    PlayerSettings s;
    s.YouTubeEdit = link;
    return s;
}

// The start marker is followed by CRLF and the end marker preceded by one; unless custom HTML adds
// breaks, these are the snippet's only two line breaks.
const QString Start = QStringLiteral("<!-- start of Clipwright Code -->\r\n");
const QString End = QStringLiteral("\r\n<!-- end of Clipwright Code -->");

// Builds the expected iframe: the query is appended after wmode=transparent, and the size defaults
// to the 640×360 of the default record.
QString Frame(const QString& query, const QString& w = QStringLiteral("640"),
              const QString& h = QStringLiteral("360")) {
    return QStringLiteral(
               "<iframe src=\"https://www.youtube.com/embed/AbCdEfGhIjK?wmode=transparent"
               "%1\" type=\"application/x-shockwave-flash\" frameborder=\"0\" "
               "width=\"%2\" height=\"%3\"></iframe>")
        .arg(query, w, h);
}

// Query for the default record; title= is written with an empty value.
const QString DefaultQuery = QStringLiteral("&modestbranding=1&title=&autoplay=1&rel=0&controls=0");

} // namespace

class TestGenerator : public QObject {
    Q_OBJECT
private slots:
    void defaultRecordGivesPlainWrapperFrameAndTopBar();
    void overlaysAndOptions_data();
    void overlaysAndOptions();
    void refusals_data();
    void refusals();
    void videoIdentifier_data();
    void videoIdentifier();
    void runSuffix_data();
    void runSuffix();
    void attributeValuesAreEscaped();
    void customHtmlLinesAddSnippetLines();
};

// With branding hidden but no overlay, the wrapper has no mouse handlers and holds the iframe and
// a grey #808080 top bar, 28 pixels high across the full width.
void TestGenerator::defaultRecordGivesPlainWrapperFrameAndTopBar() {
    const EmbedCode code = GenerateEmbedCode(WithLink(ShareLink), At1430);
    QVERIFY(code.ok);
    QCOMPARE(code.text,
             Start +
                 QStringLiteral("<div id=\"vidwrapper52215123\" style=\"position:relative; "
                                "width:640px; height:360px;z-index:1\">") +
                 Frame(DefaultQuery) +
                 QStringLiteral("<div id=\"TopBarDiv52215123\" style=\"position:absolute; "
                                "width:640px; height:28px; background-color:#808080; left:0px; "
                                "top:0px; display:block; z-index:2\"></div></div>") +
                 End);
}

void TestGenerator::overlaysAndOptions_data() {
    QTest::addColumn<PlayerSettings>("settings");
    QTest::addColumn<QString>("expected");

    // Script called by the wrapper's mouse handlers: hiding sets display to none, while showing
    // sets it to block only once the flag is already 1, so the first mouse-over after loading only
    // sets the flag.
    const QString script = QStringLiteral(
        "<script type=\"text/javascript\"> var tmpYTPlayerShow43200000 = 0; function "
        "ShowYTPlayerContent43200000(){ "
        "if (tmpYTPlayerShow43200000 == 1) "
        "document.getElementById(\"ContentOverDiv43200000\").style.display="
        "\"block\";tmpYTPlayerShow43200000 = 1;} function HideYTPlayerContent43200000(){ "
        "document.getElementById(\"ContentOverDiv43200000\").style.display=\"none\";\t}</script>");
    // Once an overlay is present, the wrapper gets onmouseover and onmouseout handlers named with
    // the same suffix as the script.
    const QString mouseWrapper =
        QStringLiteral("<div id=\"vidwrapper43200000\" style=\"position:relative; width:640px; "
                       "height:360px;z-index:1\" "
                       "onmouseover=\"ShowYTPlayerContent43200000()\" "
                       "onmouseout=\"HideYTPlayerContent43200000()\">");
    // TopColorEdit 0xAB00FF is written as #FF00AB: the stored value keeps red in its lowest byte,
    // so the bytes come out reversed.
    const QString topBar = QStringLiteral(
        "<div id=\"TopBarDiv43200000\" style=\"position:absolute; width:640px; height:28px; "
        "background-color:#FF00AB; left:0px; top:0px; display:block; z-index:2\"></div>");
    // Overlay div: full width, white, hidden until the script shows it, and above the top bar
    // (z-index 9999 against 2); it follows the top bar and is closed before the wrapper's own
    // closing div.
    auto overlay = [](const QString& height, const QString& body) {
        return QStringLiteral(
                   "<div id=\"ContentOverDiv43200000\" style=\"position:absolute; width:640px; "
                   "height:%1px; background-color:#fff; left:0px; top:0px; "
                   "display:none; z-index:9999\">%2</div>")
            .arg(height, body);
    };

    PlayerSettings custom = WithLink(ShareLink);
    custom.InsertCustomOverlayCB = true;
    custom.OverlayContentMemo = QStringLiteral("<b>Hi</b>");
    custom.TopColorEdit = 0xAB00FF;
    // With OverlayHeightEdit left at its default, the overlay is 50 pixels high.
    QTest::newRow("custom overlay with top bar")
        << custom
        << Start + script + mouseWrapper + Frame(DefaultQuery) + topBar +
               overlay(QStringLiteral("50"), QStringLiteral("<b>Hi</b>")) +
               QStringLiteral("</div>") + End;

    PlayerSettings banner = WithLink(ShareLink);
    banner.InsertImageOverlayCB = true;
    banner.HideBrandingCB = false; // no top bar while branding shows
    banner.AutoplayCB = false;
    banner.HideVideoControlsCB = false;
    banner.OverlayHeightEdit = QStringLiteral("90");
    banner.ImageLocationEdit = QStringLiteral("  https://site.example/b.png ");
    banner.ImageLinkEdit = QStringLiteral(" https://site.example/ ");
    // Turning branding, autoplay and control hiding off gives modestbranding=0, autoplay=0 and
    // controls=1; the banner location and link are trimmed before going into the img and a
    // elements.
    QTest::newRow("banner without top bar")
        << banner
        << Start + script + mouseWrapper +
               Frame(QStringLiteral("&modestbranding=0&title=&autoplay=0&rel=0&controls=1")) +
               overlay(QStringLiteral("90"),
                       QStringLiteral("<center><a href=\"https://site.example/\" "
                                      "target=\"_blank\"><img src=\"https://site.example/b.png\" "
                                      "border=\"0\"></a></center>")) +
               QStringLiteral("</div>") + End;

    PlayerSettings both = custom;
    both.InsertImageOverlayCB = true; // the banner fields are empty and not examined
    both.InsertTopBarCB = false;
    QTest::newRow("both overlays: custom wins, no top bar")
        << both
        << Start + script + mouseWrapper + Frame(DefaultQuery) +
               overlay(QStringLiteral("50"), QStringLiteral("<b>Hi</b>")) +
               QStringLiteral("</div>") + End;

    PlayerSettings bare = WithLink(ShareLink);
    bare.HideBrandingCB = false;
    // With neither a top bar nor an overlay, no script or wrapper is written: the iframe alone
    // stands between the markers.
    QTest::newRow("branding shown: no bar, no wrapper")
        << bare
        << Start + Frame(QStringLiteral("&modestbranding=0&title=&autoplay=1&rel=0&controls=0")) +
               End;

    PlayerSettings customSize = WithLink(ShareLink);
    customSize.PresetCB = false;
    customSize.CustomCB = true;
    customSize.WidthEdit = QStringLiteral("\t0640 ");
    customSize.HeightEdit = QStringLiteral(" 65535 ");
    customSize.InsertTopBarCB = false;
    customSize.OverlayHeightEdit = QStringLiteral("no overlay, not read");
    // Size fields are trimmed and read as numbers, so "\t0640 " becomes 640 and 65535 is accepted
    // as the largest size; OverlayHeightEdit is not checked because no overlay is asked for.
    QTest::newRow("custom sizes written as trimmed numbers")
        << customSize
        << Start + Frame(DefaultQuery, QStringLiteral("640"), QStringLiteral("65535")) + End;

    PlayerSettings preset = WithLink(ShareLink);
    preset.PresetDataCB = 4;
    preset.WidthEdit = QStringLiteral("1"); // ignored while a preset is chosen
    preset.InsertTopBarCB = false;
    // PresetDataCB 4 picks the 1024×768 row, and WidthEdit is not read while a preset is chosen.
    QTest::newRow("preset row wins over the size fields")
        << preset
        << Start + Frame(DefaultQuery, QStringLiteral("1024"), QStringLiteral("768")) + End;
}

// All rows use Noon, so the expected ids end in 43200000.
void TestGenerator::overlaysAndOptions() {
    QFETCH(PlayerSettings, settings);
    QFETCH(QString, expected);
    const EmbedCode code = GenerateEmbedCode(settings, Noon);
    QVERIFY(code.ok);
    QCOMPARE(code.text, expected);
}

// Each row expects GenerateEmbedCode to fail with exactly one message constant; when several
// settings are bad, the row shows which check runs first.
void TestGenerator::refusals_data() {
    QTest::addColumn<PlayerSettings>("settings");
    QTest::addColumn<QString>("message");

    QTest::newRow("no video link")
        << WithLink(QStringLiteral("https://example.com/page")) << BadLinkMessage;
    // A v= parameter that is present but empty counts as no video.
    QTest::newRow("empty identifier")
        << WithLink(QStringLiteral("https://www.youtube.com/watch?v=&x=1")) << BadLinkMessage;

    PlayerSettings banner = WithLink(ShareLink);
    banner.InsertImageOverlayCB = true;
    banner.ImageLocationEdit = QStringLiteral("   ");
    banner.ImageLinkEdit = QStringLiteral("https://site.example/");
    // A location of only blanks is refused like an empty one, since the fields are trimmed.
    QTest::newRow("banner location blank") << banner << BannerLocationMessage;

    banner.ImageLocationEdit = QStringLiteral("https://site.example/b.png");
    banner.ImageLinkEdit = QString();
    QTest::newRow("banner link empty") << banner << BannerLinkMessage;

    banner.YouTubeEdit = QStringLiteral("nothing");
    // The same record with a bad link now gives the link message, so the link is checked before
    // the banner fields.
    QTest::newRow("bad link is reported before the banner") << banner << BadLinkMessage;

    // Sizes: whole pixel counts only, the field named; a project file may hold anything.
    PlayerSettings custom = WithLink(ShareLink);
    custom.PresetCB = false;
    custom.CustomCB = true;
    // Only plain ASCII digits with no sign, prefix or unit pass, from 1 to 65535; "$280" is
    // refused here even though ReadInt32 reads that form as 640.
    const QList<std::pair<const char*, QString>> badSizes{
        {"empty", QString()},
        {"blank", QStringLiteral(" \t")},
        {"zero", QStringLiteral("0")},
        {"too large", QStringLiteral("65536")},
        {"huge", QStringLiteral("99999999999999999999")},
        {"negative", QStringLiteral("-640")},
        {"signed", QStringLiteral("+640")},
        {"hexadecimal", QStringLiteral("$280")},
        {"with unit", QStringLiteral("640px")},
        {"decimal", QStringLiteral("640.5")},
        {"own CSS", QStringLiteral("640px;position:fixed;top:0")},
        {"non-ASCII digits", QStringLiteral("\u0666\u0664\u0660")}};
    // Each bad value is tried in the width field, the height field (PresetCB off, CustomCB on) and
    // the overlay height field, giving three rows per value, each expecting its own field's
    // message.
    for (const auto& [name, size] : badSizes) {
        PlayerSettings w = custom;
        w.WidthEdit = size;
        QTest::addRow("width %s", name) << w << WidthMessage;
        PlayerSettings h = custom;
        h.HeightEdit = size;
        QTest::addRow("height %s", name) << h << HeightMessage;
        PlayerSettings o = WithLink(ShareLink);
        o.InsertCustomOverlayCB = true;
        o.OverlayHeightEdit = size;
        QTest::addRow("overlay height %s", name) << o << OverlayHeightMessage;
    }
    // This copy still has an empty image link, yet the overlay height message is expected, so the
    // overlay height is checked before the banner fields.
    PlayerSettings bannerHeight = banner;
    bannerHeight.YouTubeEdit = ShareLink;
    bannerHeight.OverlayHeightEdit = QStringLiteral("0");
    QTest::newRow("banner overlay height") << bannerHeight << OverlayHeightMessage;
    // An empty width together with a bad link gives the width message: sizes are checked before
    // the link.
    custom.WidthEdit = QString();
    custom.YouTubeEdit = QStringLiteral("nothing");
    QTest::newRow("size is reported before the link") << custom << WidthMessage;
    // Preset rows below the list, just past its end and far past it are each refused with the
    // preset message.
    for (const int row : {-1, 6, 99}) {
        PlayerSettings preset = WithLink(ShareLink);
        preset.PresetDataCB = row;
        QTest::addRow("preset row %d", row) << preset << PresetRowMessage;
    }
}

void TestGenerator::refusals() {
    QFETCH(PlayerSettings, settings);
    QFETCH(QString, message);
    const EmbedCode code = GenerateEmbedCode(settings, At1430);
    QVERIFY(!code.ok);
    QCOMPARE(code.text, message);
}

void TestGenerator::videoIdentifier_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("id");

    QTest::newRow("watch link") << ShareLink << "AbCdEfGhIjK";
    QTest::newRow("short link with share query") << "https://youtu.be/ID?si=abc"
                                                 << "ID";
    QTest::newRow("short link with time") << "https://youtu.be/Xyz_123-abc?t=30"
                                          << "Xyz_123-abc";
    // A youtu.be path takes precedence over a v= parameter in its query.
    QTest::newRow("short link wins over v=") << "https://youtu.be/A1?v=B2"
                                             << "A1";
    // Host and parameter name match regardless of case, but the identifier keeps its own case.
    QTest::newRow("capitals keep the id's case") << "HTTPS://WWW.YOUTUBE.COM/WATCH?V=AbC"
                                                 << "AbC";
    // v= counts only as a whole parameter name, so argv=xyz is skipped; nav=7 below likewise gives
    // no identifier.
    QTest::newRow("v= inside another parameter") << "https://www.youtube.com/watch?argv=xyz&v=ID"
                                                 << "ID";
    QTest::newRow("v after another parameter") << "https://www.youtube.com/watch?feature=share&v=ID"
                                               << "ID";
    // An HTML-escaped &amp; also separates parameters.
    QTest::newRow("html-escaped ampersand") << "youtube.com/watch?x=1&amp;v=Esc1"
                                            << "Esc1";
    QTest::newRow("v in the fragment") << "https://www.youtube.com/watch#v=Hash1"
                                       << "Hash1";
    QTest::newRow("only nav=") << "https://example.com/page?nav=7"
                               << "";
    QTest::newRow("empty v") << "https://www.youtube.com/watch?v=&x=1"
                             << "";
    // Blanks around the link are trimmed before matching.
    QTest::newRow("blanks around") << "  https://youtu.be/Spaced \t"
                                   << "Spaced";
    // The identifier ends at the quote, and the text after it is dropped.
    QTest::newRow("quote ends the id") << "https://www.youtube.com/watch?v=ID\"onload=\"x"
                                       << "ID";
    QTest::newRow("shorts") << "https://www.youtube.com/shorts/ShOrT123?feature=share"
                            << "ShOrT123";
    QTest::newRow("privacy host embed") << "https://www.youtube-nocookie.com/embed/NoCo_1?rel=0"
                                        << "NoCo_1";
    QTest::newRow("pasted frame")
        << "<iframe width=\"560\" src=\"https://www.youtube.com/embed/Frame-1\" title=\"x\">"
        << "Frame-1";
    QTest::newRow("live") << "https://www.youtube.com/live/LiveId1?si=x"
                          << "LiveId1";
    QTest::newRow("old /v/") << "https://www.youtube.com/v/OldV1"
                             << "OldV1";
    QTest::newRow("old /e/") << "https://www.youtube.com/e/OldE1"
                             << "OldE1";
    // embed/videoseries and embed/live_stream are not taken as video identifiers and give an empty
    // result.
    QTest::newRow("playlist embed") << "https://www.youtube.com/embed/videoseries?list=PL1"
                                    << "";
    QTest::newRow("channel live embed") << "https://www.youtube.com/embed/live_stream?channel=UC1"
                                        << "";
    QTest::newRow("site root") << "https://www.youtube.com/"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestGenerator::videoIdentifier() {
    QFETCH(QString, link);
    QFETCH(QString, id);
    QCOMPARE(ExtractVideoId(link), id);
}

void TestGenerator::runSuffix_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("suffix");
    // The suffix is the time of day in milliseconds, zero-padded to eight digits: 14×3600000 +
    // 30×60000 + 15123 = 52215123.
    QTest::newRow("14:30:15.123") << QTime(14, 30, 15, 123) << "52215123";
    QTest::newRow("midnight") << QTime(0, 0) << "00000000";
    QTest::newRow("first millisecond") << QTime(0, 0, 0, 1) << "00000001";
    QTest::newRow("noon") << QTime(12, 0) << "43200000";
    QTest::newRow("last millisecond") << QTime(23, 59, 59, 999) << "86399999";
    // Two times whose day fractions share their 8th to 15th digits.
    QTest::newRow("09:30:34.785") << QTime(9, 30, 34, 785) << "34234785";
    QTest::newRow("07:49:39.657") << QTime(7, 49, 39, 657) << "28179657";
}

void TestGenerator::runSuffix() {
    QFETCH(QTime, time);
    QFETCH(QString, suffix);
    QCOMPARE(RunSuffix(time), suffix);
}

// Values typed into attribute fields are HTML-escaped: a quote becomes &quot;, angle brackets &lt;
// and &gt;, and CR LF &#13;&#10;.
void TestGenerator::attributeValuesAreEscaped() {
    PlayerSettings s = WithLink(ShareLink);
    // With PresetCB off, the width and height fields are used, here 1 and 2; without a top bar the
    // banner alone brings in the wrapper and overlay.
    s.PresetCB = false;
    s.WidthEdit = QStringLiteral("1");
    s.HeightEdit = QStringLiteral("2");
    s.InsertTopBarCB = false;
    s.InsertImageOverlayCB = true;
    s.OverlayHeightEdit = QStringLiteral("5");
    s.ImageLocationEdit = QStringLiteral("a\"b.png");
    s.ImageLinkEdit = QStringLiteral("<x>\r\ny");
    const EmbedCode code = GenerateEmbedCode(s, Noon);
    QVERIFY(code.ok);
    QVERIFY(code.text.contains(QStringLiteral("width=\"1\" height=\"2\"")));
    QVERIFY(code.text.contains(QStringLiteral(
        "<a href=\"&lt;x&gt;&#13;&#10;y\" target=\"_blank\"><img src=\"a&quot;b.png\"")));
    QCOMPARE(code.text.count(QStringLiteral("\r\n")), 2); // line breaks in values are encoded

    // The custom HTML is HTML by intent and stays raw.
    s.InsertCustomOverlayCB = true;
    // The custom overlay takes precedence over the banner, and its text is expected verbatim just
    // before the overlay's closing div.
    s.OverlayContentMemo = QStringLiteral("<a href=\"x\">y</a>");
    QVERIFY(
        GenerateEmbedCode(s, Noon).text.contains(s.OverlayContentMemo + QStringLiteral("</div>")));
}

// Line breaks in the custom HTML are kept. The snippet splits into four parts: the start marker,
// the script through "line one", "line two" with both closing divs, and the end marker.
void TestGenerator::customHtmlLinesAddSnippetLines() {
    PlayerSettings s = WithLink(ShareLink);
    s.InsertCustomOverlayCB = true;
    s.OverlayContentMemo = QStringLiteral("line one\r\nline two");
    const EmbedCode code = GenerateEmbedCode(s, At1430);
    QVERIFY(code.ok);
    QCOMPARE(code.text.split(QStringLiteral("\r\n")).size(), 4);
    QVERIFY(code.text.startsWith(Start + QStringLiteral("<script")));
    QVERIFY(code.text.endsWith(QStringLiteral("line two</div></div>") + End));
}

QTEST_APPLESS_MAIN(TestGenerator)
#include "tst_generator.moc"
