/*
 * Checks the classic, non-lite snippet one option at a time and in combination, together with two
 * helpers: ReadStartTime for time text and IsLanguageTag for language codes. Plain gives a record
 * whose output is a bare iframe. FrameOnly wraps an expected address and attribute list in the
 * fixed header and footer, so each row can compare the whole text. Refusals are checked by
 * comparing the text against the message constants, with the ok flag false. The fixed Noon gives
 * the id 43200000 (12 hours in milliseconds) wherever a wrapper appears.
 */
#include "core/EmbedCode.h"
#include "core/StartTime.h"

#include <QTest>

using namespace cw;

// Lets PlayerSettings travel through a QTest data column.
Q_DECLARE_METATYPE(cw::PlayerSettings)

namespace {

const QTime Noon(12, 0);

PlayerSettings Plain() {
    PlayerSettings s;
    // The si parameter of this link never reaches the embed address, which stays Address.
    s.YouTubeEdit = QStringLiteral("https://youtu.be/AbC-12_x?si=q");
    s.InsertTopBarCB = false; // no wrapper: the frame alone
    return s;
}

// %1 is the embed address; %2 holds any attributes after height, each starting with its own space.
QString FrameOnly(const QString& address, const QString& attributes = QString()) {
    return QStringLiteral("<!-- start of Clipwright Code -->\r\n<iframe src=\"%1\" "
                          "type=\"application/x-shockwave-flash\" frameborder=\"0\" width=\"640\" "
                          "height=\"360\"%2></iframe>\r\n<!-- end of Clipwright Code -->")
        .arg(address, attributes);
}

// The query every default snippet carries, in this order; options append their keys after it.
const QString Query =
    QStringLiteral("?wmode=transparent&modestbranding=1&title=&autoplay=1&rel=0&controls=0");
const QString Address = QStringLiteral("https://www.youtube.com/embed/AbC-12_x") + Query;

} // namespace

class TestModernOptions : public QObject {
    Q_OBJECT
private slots:
    void eachOptionAlone_data();
    void eachOptionAlone();
    void everythingOnKeepsTheOrder();
    void responsivePlayerScalesWrapperBarAndOverlay();
    void badStartTimeIsRefused();
    void startTimes_data();
    void startTimes();
    void cleanAddress();
    void playlists_data();
    void playlists();
    void refusals_data();
    void refusals();
    void languageTags_data();
    void languageTags();
};

void TestModernOptions::eachOptionAlone_data() {
    QTest::addColumn<PlayerSettings>("settings");
    QTest::addColumn<QString>("expected");

    // With every option off, the output is the frame built from Address alone.
    QTest::newRow("all off: the classic snippet") << Plain() << FrameOnly(Address);

    PlayerSettings s = Plain();
    s.PrivacyModeCB = true;
    QTest::newRow("privacy host")
        << s
        << FrameOnly(QStringLiteral("https://www.youtube-nocookie.com/embed/AbC-12_x") + Query);

    s = Plain();
    // Surrounding blanks are trimmed, and m:ss reads as 1*60+30 = 90.
    s.StartAtEdit = QStringLiteral(" 1:30 ");
    QTest::newRow("typed start") << s << FrameOnly(Address + QStringLiteral("&start=90"));

    s = Plain();
    s.YouTubeEdit = QStringLiteral("https://www.youtube.com/watch?v=AbC-12_x&t=1m5s");
    // With no typed start, the link's t value 1m5s gives 60+5 = 65.
    QTest::newRow("start from the link") << s << FrameOnly(Address + QStringLiteral("&start=65"));

    // A typed start replaces the link's time: 7, not 65.
    s.StartAtEdit = QStringLiteral("7");
    QTest::newRow("typed start wins") << s << FrameOnly(Address + QStringLiteral("&start=7"));

    s = Plain();
    s.MuteCB = true;
    QTest::newRow("mute") << s << FrameOnly(Address + QStringLiteral("&mute=1"));

    s = Plain();
    s.LoopCB = true;
    // Loop repeats the single video by naming its id again in the playlist key.
    QTest::newRow("loop") << s << FrameOnly(Address + QStringLiteral("&loop=1&playlist=AbC-12_x"));

    s = Plain();
    s.ModernAttributesCB = true;
    // The title is HTML-escaped for &, quotes, < and >. The attributes come in the order allow,
    // referrerpolicy, allowfullscreen, title.
    s.PlayerTitleEdit = QStringLiteral("Tom & \"Jerry\" <live>");
    QTest::newRow("modern attributes, title escaped")
        << s
        << FrameOnly(Address,
                     QStringLiteral(" allow=\"accelerometer; autoplay; clipboard-write; "
                                    "encrypted-media; gyroscope; picture-in-picture; web-share\" "
                                    "referrerpolicy=\"strict-origin-when-cross-origin\" "
                                    "allowfullscreen title=\"Tom &amp; &quot;Jerry&quot; "
                                    "&lt;live&gt;\""));

    // A title of blanks falls back to "YouTube video player".
    s.PlayerTitleEdit = QStringLiteral("  ");
    QTest::newRow("blank title: the default one")
        << s
        << FrameOnly(Address,
                     QStringLiteral(" allow=\"accelerometer; autoplay; clipboard-write; "
                                    "encrypted-media; gyroscope; picture-in-picture; web-share\" "
                                    "referrerpolicy=\"strict-origin-when-cross-origin\" "
                                    "allowfullscreen title=\"YouTube video player\""));

    s = Plain();
    s.LazyLoadCB = true;
    // Lazy loading alone adds only the loading attribute, with no allow list or title.
    QTest::newRow("lazy") << s << FrameOnly(Address, QStringLiteral(" loading=\"lazy\""));

    s = Plain();
    // 2m is 120 seconds; with a start of 1:59 (119), the start key comes before the end key.
    s.EndAtEdit = QStringLiteral("2m");
    QTest::newRow("end") << s << FrameOnly(Address + QStringLiteral("&end=120"));
    s.StartAtEdit = QStringLiteral("1:59");
    QTest::newRow("start and end")
        << s << FrameOnly(Address + QStringLiteral("&start=119&end=120"));

    s = Plain();
    s.CaptionsCB = true;
    // The caption language is trimmed, and the keys follow in the order cc_load_policy,
    // cc_lang_pref, hl.
    s.CaptionLanguageEdit = QStringLiteral(" fr-CA ");
    s.InterfaceLanguageEdit = QStringLiteral("de");
    QTest::newRow("captions and languages")
        << s << FrameOnly(Address + QStringLiteral("&cc_load_policy=1&cc_lang_pref=fr-CA&hl=de"));

    s = Plain();
    s.PlaysInlineCB = s.NoKeyboardCB = s.WhiteBarCB = true;
    QTest::newRow("inline, no keyboard, white bar")
        << s << FrameOnly(Address + QStringLiteral("&playsinline=1&disablekb=1&color=white"));

    s = Plain();
    // Turning full screen off both adds fs=0 and drops allowfullscreen from the modern attributes.
    s.NoFullscreenCB = true;
    s.ModernAttributesCB = true;
    QTest::newRow("no full screen: no key, no attribute")
        << s
        << FrameOnly(Address + QStringLiteral("&fs=0"),
                     QStringLiteral(" allow=\"accelerometer; autoplay; clipboard-write; "
                                    "encrypted-media; gyroscope; picture-in-picture; web-share\" "
                                    "referrerpolicy=\"strict-origin-when-cross-origin\" "
                                    "title=\"YouTube video player\""));
}

void TestModernOptions::eachOptionAlone() {
    QFETCH(PlayerSettings, settings);
    // On refusal, QVERIFY2 prints the message the text holds instead of a snippet.
    const EmbedCode code = GenerateEmbedCode(settings, Noon);
    QVERIFY2(code.ok, qPrintable(code.text));
    QTEST(code.text, "expected");
}

// Shows the fixed order of query keys (start, mute, then loop with playlist) and of attributes,
// with loading last. 1h2m3s is 3600+120+3 = 3723 seconds, and the privacy host replaces the normal
// one.
void TestModernOptions::everythingOnKeepsTheOrder() {
    PlayerSettings s = Plain();
    s.PrivacyModeCB = s.MuteCB = s.LoopCB = s.ModernAttributesCB = s.LazyLoadCB = true;
    s.StartAtEdit = QStringLiteral("1h2m3s");
    const EmbedCode code = GenerateEmbedCode(s, Noon);
    QVERIFY(code.ok);
    QCOMPARE(code.text,
             FrameOnly(QStringLiteral("https://www.youtube-nocookie.com/embed/AbC-12_x") + Query +
                           QStringLiteral("&start=3723&mute=1&loop=1&playlist=AbC-12_x"),
                       QStringLiteral(" allow=\"accelerometer; autoplay; clipboard-write; "
                                      "encrypted-media; gyroscope; picture-in-picture; web-share\" "
                                      "referrerpolicy=\"strict-origin-when-cross-origin\" "
                                      "allowfullscreen title=\"YouTube video player\" "
                                      "loading=\"lazy\"")));
}

// A responsive frame is stretched by absolute position inside a wrapper that caps the width at
// 640px and keeps the 640 / 360 ratio. The wrapper is therefore written even when nothing else
// needs it, and unlike the lite form it has no black background.
void TestModernOptions::responsivePlayerScalesWrapperBarAndOverlay() {
    PlayerSettings s = Plain();
    s.ResponsiveCB = true;
    const QString frame =
        QStringLiteral("<iframe src=\"%1\" type=\"application/x-shockwave-flash\" "
                       "frameborder=\"0\" width=\"640\" height=\"360\" style=\"position:absolute; "
                       "top:0; left:0; width:100%; height:100%\"></iframe>")
            .arg(Address);
    const QString wrapper =
        QStringLiteral("<div id=\"vidwrapper43200000\" style=\"position:relative; "
                       "width:100%; max-width:640px; aspect-ratio:640 / 360;"
                       "z-index:1\"");
    // Even without bar or overlay the frame needs the wrapper that keeps the ratio.
    QCOMPARE(GenerateEmbedCode(s, Noon).text,
             QStringLiteral("<!-- start of Clipwright Code -->\r\n") + wrapper +
                 QStringLiteral(">") + frame +
                 QStringLiteral("</div>\r\n<!-- end of Clipwright Code -->"));

    // With the bar and overlay on, the mouse handlers follow the wrapper's style directly, and
    // both the bar and the overlay take the full width instead of a pixel width.
    s.InsertTopBarCB = true;
    s.InsertCustomOverlayCB = true;
    s.OverlayContentMemo = QStringLiteral("hi");
    const QString text = GenerateEmbedCode(s, Noon).text;
    QVERIFY(
        text.contains(wrapper + QStringLiteral(" onmouseover=\"ShowYTPlayerContent43200000()\"")));
    QVERIFY(text.contains(QStringLiteral("<div id=\"TopBarDiv43200000\" style=\"position:absolute; "
                                         "width:100%; height:28px; background-color:#808080;")));
    QVERIFY(text.contains(
        QStringLiteral("<div id=\"ContentOverDiv43200000\" style=\"position:absolute; "
                       "width:100%; height:50px; background-color:#fff;")));
}

// An unreadable start refuses the whole snippet with StartTimeMessage, whose text names the "Start
// at" field.
void TestModernOptions::badStartTimeIsRefused() {
    PlayerSettings s = Plain();
    s.StartAtEdit = QStringLiteral("soon");
    QCOMPARE(GenerateEmbedCode(s, Noon).text, StartTimeMessage);
    QVERIFY(StartTimeMessage.contains(QStringLiteral("\"Start at\"")));
    // The link's refusal comes first, as before.
    s.YouTubeEdit = QStringLiteral("nothing");
    QCOMPARE(GenerateEmbedCode(s, Noon).text, BadLinkMessage);
    // A link time that is no time is ignored.
    s = Plain();
    s.YouTubeEdit = QStringLiteral("https://youtu.be/AbC-12_x?t=later");
    QCOMPARE(GenerateEmbedCode(s, Noon).text, FrameOnly(Address));
}

// The seconds column uses -1 for an empty optional, matching value_or(-1) in startTimes.
void TestModernOptions::startTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds"); // -1: no time
    QTest::newRow("seconds") << "90" << 90;
    QTest::newRow("m:ss") << "1:30" << 90;
    // 1:02:03 is 3600+2*60+3 = 3723, the same as the unit form.
    QTest::newRow("h:mm:ss") << "1:02:03" << 3723;
    QTest::newRow("units") << "1h2m3s" << 3723;
    QTest::newRow("seconds unit") << "30s" << 30;
    // Unit letters are read in either case, so 2M is 120.
    QTest::newRow("minutes unit") << "2M" << 120;
    QTest::newRow("blanks") << " 5 " << 5;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("negative") << "-5" << -1;
    QTest::newRow("decimal") << "1.5" << -1;
    QTest::newRow("too many colons") << "1:2:3:4" << -1;
    QTest::newRow("units out of order") << "3s2m" << -1;
    QTest::newRow("word") << "soon" << -1;
    // An eleven-digit number is refused.
    QTest::newRow("absurdly long") << "99999999999" << -1;
}

void TestModernOptions::startTimes() {
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QCOMPARE(ReadStartTime(text).value_or(-1), seconds);
}

// The clean address drops wmode, modestbranding and the empty title key from the query, and the
// type attribute from the frame, keeping autoplay, rel and controls.
void TestModernOptions::cleanAddress() {
    PlayerSettings s = Plain();
    s.CleanAddressCB = true;
    s.HideBrandingCB = false; // modestbranding goes whatever its value
    QCOMPARE(GenerateEmbedCode(s, Noon).text,
             QStringLiteral("<!-- start of Clipwright Code -->\r\n<iframe "
                            "src=\"https://www.youtube.com/embed/AbC-12_x?autoplay=1&rel=0&"
                            "controls=0\" frameborder=\"0\" width=\"640\" height=\"360\">"
                            "</iframe>\r\n<!-- end of Clipwright Code -->"));
}

// An empty address column means the link must be refused with BadLinkMessage.
void TestModernOptions::playlists_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("address"); // empty: the link is refused

    const QString series = QStringLiteral("https://www.youtube.com/embed/videoseries") + Query;
    QTest::newRow("video in a playlist") << "https://www.youtube.com/watch?v=AbC-12_x&list=PLa_b-1"
                                         << false << Address + QStringLiteral("&list=PLa_b-1");
    // The short link's si is dropped, and its list is kept after the default query.
    QTest::newRow("short link in a playlist") << "https://youtu.be/AbC-12_x?list=PLa_b-1&si=x"
                                              << false << Address + QStringLiteral("&list=PLa_b-1");
    // With loop on in a playlist, no playlist key is added and loop comes before list, even though
    // list precedes v in the link.
    QTest::newRow("loop in a playlist: loop alone")
        << "https://www.youtube.com/watch?list=PL1&v=AbC-12_x" << true
        << Address + QStringLiteral("&loop=1&list=PL1");
    // A playlist page or playlist embed has no video id, so the address uses videoseries.
    QTest::newRow("playlist page") << "https://www.youtube.com/playlist?list=PL1" << false
                                   << series + QStringLiteral("&list=PL1");
    QTest::newRow("playlist embed") << "https://www.youtube.com/embed/videoseries?list=PL1" << true
                                    << series + QStringLiteral("&loop=1&list=PL1");
    // The list value ends at the first character it cannot hold, so the quote and the markup after
    // PL1 never reach the snippet.
    QTest::newRow("list ends at a character it cannot hold")
        << "https://www.youtube.com/playlist?list=PL1\"><b>" << false
        << series + QStringLiteral("&list=PL1");
    // blacklist=PL1 adds nothing: only a parameter named exactly list counts.
    QTest::newRow("list= inside another parameter is no list")
        << "https://www.youtube.com/watch?v=AbC-12_x&blacklist=PL1" << false << Address;
    // A list alone on a watch page, or an empty list on a playlist page, leaves nothing to embed.
    QTest::newRow("a list without a video elsewhere")
        << "https://www.youtube.com/watch?list=PL1" << false << QString();
    QTest::newRow("a playlist page without a list")
        << "https://www.youtube.com/playlist?list=" << false << QString();
}

void TestModernOptions::playlists() {
    QFETCH(QString, link);
    QFETCH(bool, loop);
    QFETCH(QString, address);
    PlayerSettings s = Plain();
    s.YouTubeEdit = link;
    s.LoopCB = loop;
    const EmbedCode code = GenerateEmbedCode(s, Noon);
    if (address.isEmpty())
        QCOMPARE(code.text, BadLinkMessage);
    else
        QCOMPARE(code.text, FrameOnly(address));
}

// The rows show the order of checks: start, then end, then caption language, then interface
// language.
void TestModernOptions::refusals_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("captionLanguage");
    QTest::addColumn<QString>("playerLanguage");
    QTest::addColumn<QString>("message");
    QTest::newRow("end no time") << ""
                                 << "later"
                                 << ""
                                 << "" << EndTimeMessage;
    QTest::newRow("end before start") << "1:30"
                                      << "60"
                                      << ""
                                      << "" << EndBeforeStartMessage;
    // An end equal to the start is also refused: 60 and 1m are both 60 seconds.
    QTest::newRow("end at the start") << "60"
                                      << "1m"
                                      << ""
                                      << "" << EndBeforeStartMessage;
    // With no start, an end of 0 is still refused.
    QTest::newRow("end at zero") << ""
                                 << "0"
                                 << ""
                                 << "" << EndBeforeStartMessage;
    QTest::newRow("bad start first") << "x"
                                     << "y"
                                     << ""
                                     << "" << StartTimeMessage;
    QTest::newRow("caption language") << ""
                                      << ""
                                      << "French"
                                      << "" << CaptionLanguageMessage;
    // The caption tag fr passes, so the refusal comes from en_US, whose underscore makes it no
    // tag.
    QTest::newRow("player language") << ""
                                     << ""
                                     << "fr"
                                     << "en_US" << InterfaceLanguageMessage;
    QTest::newRow("times before languages") << ""
                                            << "z"
                                            << "?"
                                            << "?" << EndTimeMessage;
}

void TestModernOptions::refusals() {
    PlayerSettings s = Plain();
    QFETCH(QString, start);
    QFETCH(QString, end);
    s.StartAtEdit = start;
    s.EndAtEdit = end;
    QFETCH(QString, captionLanguage);
    QFETCH(QString, playerLanguage);
    s.CaptionLanguageEdit = captionLanguage;
    s.InterfaceLanguageEdit = playerLanguage;
    const EmbedCode code = GenerateEmbedCode(s, Noon);
    QVERIFY(!code.ok);
    QTEST(code.text, "message");
}

// In these rows, two- and three-letter primary tags pass in any letter case, followed by subtags
// such as CA, Hant, 419 or 1996. An empty text, one letter, a whole word, an underscore, a blank,
// a quote, a leading or trailing hyphen and en-1 all fail.
void TestModernOptions::languageTags_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tag");
    for (const char* good : {"en", "fr-ca", "FR-CA", "zh-Hant-TW", "es-419", "de-CH-1996", "haw"})
        QTest::newRow(good) << QString::fromLatin1(good) << true;
    for (const char* bad : {"", "e", "english", "en_US", "fr-", "-fr", "en-1", "en US", "en\"x"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << false;
}

void TestModernOptions::languageTags() {
    QFETCH(QString, text);
    QTEST(IsLanguageTag(text), "tag");
}

// Runs the tests without an application object; the moc include supplies the meta-object code for
// the class above.
QTEST_APPLESS_MAIN(TestModernOptions)
#include "tst_modern_options.moc"
