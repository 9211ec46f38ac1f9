/*
 * Checks the lite-player form of the embed snippet. In this form GenerateEmbedCode writes a poster
 * image and a play button inside the wrapper, and keeps the real iframe in a template until the
 * button is clicked. Each case starts from the Lite record, turns options on or off, and compares
 * the text from Snippet against pieces built from the Button, Frame and Fallback templates. The
 * last case calls DrawsOverPlayingVideo directly to see when a bar or an overlay still covers the
 * player. The fixed Time keeps the generated element ids stable, so whole strings can be compared.
 */
#include "core/EmbedCode.h"
#include "core/OptionHints.h"

#include <QTest>

using namespace cw;

namespace {

// The ids carry the time of day in milliseconds: 14 h is 50400000, 30 min is 1800000, and adding
// 15123 ms gives 52215123.
const QTime Time(14, 30, 15, 123); // ids end in 52215123

PlayerSettings Lite() {
    PlayerSettings s; // the default record: 640 x 360 under a top bar
    s.YouTubeEdit = QStringLiteral("https://www.youtube.com/watch?v=AbC-12_x");
    s.LitePlayerCB = true;
    return s;
}

// Stops the whole test run with qFatal when the generator refuses the settings; on refusal the
// text holds the message, and qFatal prints it.
QString Snippet(const PlayerSettings& s) {
    const EmbedCode code = GenerateEmbedCode(s, Time);
    if (!code.ok)
        qFatal("refused: %s", qPrintable(code.text));
    return code.text;
}

// The click handler clears the wrapper's mouse handlers, swaps every child of the wrapper for the
// template's content and focuses the first inserted node, so the poster, button, fallback and any
// bar leave together. %1 is the aria-label.
const QString Button = QStringLiteral(
    "<button type=\"button\" aria-label=\"%1\" onclick=\"var w=this.parentNode;"
    "w.onmouseover=w.onmouseout=null;w.replaceChildren(w.querySelector('template').content);"
    "w.firstChild.focus()\" style=\"position:absolute; top:0; left:0; width:100%; height:100%; "
    "border:0; padding:0; background:none; cursor:pointer\"><svg width=\"68\" height=\"48\" "
    "viewBox=\"0 0 68 48\" aria-hidden=\"true\"><rect width=\"68\" height=\"48\" rx=\"12\" "
    "fill=\"#212121\" fill-opacity=\".8\"></rect><path d=\"M27 14v20l18-10z\" "
    "fill=\"#fff\"></path></svg>"
    "</button>");

// The lite frame carries the allow list, the referrer policy and a title even though Lite leaves
// the modern attributes off, and absolute position stretches it over the wrapper. %1 is the
// address, %2 is either " allowfullscreen" or empty, and %3 is the title.
const QString Frame = QStringLiteral(
    "<iframe src=\"%1\" type=\"application/x-shockwave-flash\" frameborder=\"0\" width=\"640\" "
    "height=\"360\" allow=\"accelerometer; autoplay; clipboard-write; encrypted-media; "
    "gyroscope; picture-in-picture; web-share\" referrerpolicy=\"strict-origin-when-cross-"
    "origin\"%2 title=\"%3\" style=\"position:absolute; top:0; left:0; width:100%; "
    "height:100%\"></iframe>");

// %1 is the watch or playlist address shown when scripts are off.
const QString Fallback = QStringLiteral(
    "<noscript><a href=\"%1\" style=\"position:absolute; left:0; bottom:0; padding:4px 8px; "
    "background:#fff; color:#000; z-index:3\">Watch the video on YouTube</a></noscript>");

} // namespace

class TestLitePlayer : public QObject {
    Q_OBJECT
private slots:
    void posterButtonFrameAndFallback();
    void frameAlwaysAutoplaysWithPermissions();
    void playlistHasNoPosterAndLinksThePlaylist();
    void labelNamesTheTitle_data();
    void labelNamesTheTitle();
    void lazyPosterNotLazyFrame();
    void overlayStaysInsideTheBlock();
    void blockStaysSmall();
    void noticeWhileBarOrOverlayCoverThePlayer_data();
    void noticeWhileBarOrOverlayCoverThePlayer();
};

// Pins the whole default lite snippet. The poster first tries maxresdefault.jpg; when that loads
// 120 pixels wide, onload calls onerror, which clears both handlers before switching to
// hqdefault.jpg, so the swap runs at most once. The address keeps autoplay=1, and the bar is the
// wrapper's last child, after the fallback.
void TestLitePlayer::posterButtonFrameAndFallback() {
    const QString poster = QStringLiteral("https://i.ytimg.com/vi/AbC-12_x/");
    QCOMPARE(
        Snippet(Lite()),
        QStringLiteral("<!-- start of Clipwright Code -->\r\n<div id=\"vidwrapper52215123\" "
                       "style=\"position:relative; width:640px; height:360px;background:#000;"
                       "z-index:1\"><img src=\"") +
            poster +
            QStringLiteral("maxresdefault.jpg\" alt=\"\" onload=\"this.naturalWidth==120&&"
                           "this.onerror()\" onerror=\"this.onerror=this.onload=null;this.src='") +
            poster +
            QStringLiteral("hqdefault.jpg'\" style=\"position:absolute; top:0; left:0; "
                           "width:100%; height:100%; object-fit:cover\">") +
            Button.arg(QStringLiteral("Play video")) + QStringLiteral("<template>") +
            Frame.arg(QStringLiteral("https://www.youtube.com/embed/AbC-12_x?wmode=transparent&"
                                     "modestbranding=1&title=&autoplay=1&rel=0&controls=0"),
                      QStringLiteral(" allowfullscreen"), QStringLiteral("YouTube video player")) +
            QStringLiteral("</template>") +
            Fallback.arg(QStringLiteral("https://www.youtube.com/watch?v=AbC-12_x")) +
            QStringLiteral("<div id=\"TopBarDiv52215123\" style=\"position:absolute; "
                           "width:640px; height:28px; background-color:#808080; left:0px; "
                           "top:0px; display:block; z-index:2\"></div></div>\r\n"
                           "<!-- end of Clipwright Code -->"));
}

// With autoplay off the frame still gets autoplay=1, since the frame only loads after the click.
// With the bar off the wrapper is still written, here in its responsive form. The query keeps the
// order start, mute, fs, and fs=0 drops allowfullscreen, leaving %2 empty.
void TestLitePlayer::frameAlwaysAutoplaysWithPermissions() {
    PlayerSettings s = Lite();
    s.AutoplayCB = false;
    s.InsertTopBarCB = false; // the block keeps its wrapper all the same
    s.NoFullscreenCB = true;
    s.PrivacyModeCB = s.MuteCB = s.ResponsiveCB = true;
    s.StartAtEdit = QStringLiteral("5");
    const QString text = Snippet(s);
    QVERIFY(text.startsWith(QStringLiteral(
        "<!-- start of Clipwright Code -->\r\n<div id=\"vidwrapper52215123\" style=\"position:"
        "relative; width:100%; max-width:640px; aspect-ratio:640 / 360;background:#000;"
        "z-index:1\"><img ")));
    QVERIFY(text.contains(
        QStringLiteral("<template>") +
        Frame.arg(QStringLiteral("https://www.youtube-nocookie.com/embed/AbC-12_x?wmode="
                                 "transparent&modestbranding=1&title=&autoplay=1&rel=0&"
                                 "controls=0&start=5&mute=1&fs=0"),
                  QString(), QStringLiteral("YouTube video player")) +
        QStringLiteral("</template>")));
    // Without the bar, the fallback's noscript is the last child of the wrapper.
    QVERIFY(text.endsWith(QStringLiteral("</noscript></div>\r\n<!-- end of Clipwright Code -->")));
}

// A playlist page has no video id, so no poster is written and the button follows the wrapper tag
// directly. The frame uses videoseries and the fallback links the playlist page.
void TestLitePlayer::playlistHasNoPosterAndLinksThePlaylist() {
    PlayerSettings s = Lite();
    s.YouTubeEdit = QStringLiteral("https://www.youtube.com/playlist?list=PL_1-a");
    QString text = Snippet(s);
    QVERIFY(!text.contains(QStringLiteral("<img")));
    QVERIFY(text.contains(QStringLiteral("background:#000;z-index:1\">") +
                          Button.arg(QStringLiteral("Play video"))));
    QVERIFY(text.contains(QStringLiteral("src=\"https://www.youtube.com/embed/videoseries?")));
    QVERIFY(text.contains(
        Fallback.arg(QStringLiteral("https://www.youtube.com/playlist?list=PL_1-a"))));

    // A short link that names both a video and a list gets the video's poster. Its fallback
    // becomes a watch address with v first and list after it.
    s.YouTubeEdit = QStringLiteral("https://youtu.be/AbC-12_x?list=PL_1-a");
    text = Snippet(s);
    QVERIFY(text.contains(QStringLiteral("<img src=\"https://i.ytimg.com/vi/AbC-12_x/")));
    QVERIFY(text.contains(
        Fallback.arg(QStringLiteral("https://www.youtube.com/watch?v=AbC-12_x&list=PL_1-a"))));
}

// The default title or a blank one gives the plain label; any other title is trimmed and
// HTML-escaped after "Play: ".
void TestLitePlayer::labelNamesTheTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("default title") << "YouTube video player"
                                   << "Play video";
    QTest::newRow("blank") << "  "
                           << "Play video";
    QTest::newRow("own title") << " Our tour "
                               << "Play: Our tour";
    QTest::newRow("escaped") << "Tom & \"Jerry\""
                             << "Play: Tom &amp; &quot;Jerry&quot;";
}

void TestLitePlayer::labelNamesTheTitle() {
    QFETCH(QString, title);
    QFETCH(QString, label);
    PlayerSettings s = Lite();
    s.PlayerTitleEdit = title;
    QVERIFY(Snippet(s).contains(Button.arg(label)));
}

// Lazy loading goes on the poster only; a count of 1 shows that the frame inside the template
// carries no loading attribute.
void TestLitePlayer::lazyPosterNotLazyFrame() {
    PlayerSettings s = Lite();
    s.LazyLoadCB = true;
    const QString text = Snippet(s);
    QVERIFY(text.contains(QStringLiteral("alt=\"\" loading=\"lazy\" onload=")));
    QCOMPARE(text.count(QStringLiteral("loading=")), 1);
}

void TestLitePlayer::overlayStaysInsideTheBlock() {
    PlayerSettings s = Lite();
    s.InsertCustomOverlayCB = true;
    s.OverlayContentMemo = QStringLiteral("<b>Hi</b>");
    const QString text = Snippet(s);
    // Script, block with the mouse handlers, poster and button, bar, overlay, end of block.
    QVERIFY(text.contains(QStringLiteral("\r\n<script type=\"text/javascript\">")));
    QVERIFY(text.contains(
        QStringLiteral("background:#000;z-index:1\" onmouseover=\"ShowYTPlayerContent52215123()\" "
                       "onmouseout=\"HideYTPlayerContent52215123()\"><img ")));
    QVERIFY(text.contains(QStringLiteral("</noscript><div id=\"TopBarDiv52215123\"")));
    // The overlay div comes last inside the wrapper with z-index 9999, above the bar's 2 and the
    // wrapper's 1.
    QVERIFY(text.endsWith(QStringLiteral("z-index:9999\"><b>Hi</b></div></div>\r\n"
                                         "<!-- end of Clipwright Code -->")));
}

// Keeps the UTF-8 size of a snippet with most options on below 3072 bytes; on failure the message
// shows the actual count.
void TestLitePlayer::blockStaysSmall() {
    PlayerSettings s = Lite();
    s.ModernAttributesCB = s.ResponsiveCB = s.LazyLoadCB = s.MuteCB = true;
    s.YouTubeEdit = QStringLiteral("https://www.youtube.com/watch?v=AbCdEfGhIjK&list="
                                   "PLrAXtmErZgOeiKm4sgNOknGvNjby9efdf");
    s.PlayerTitleEdit = QStringLiteral("A title of a fair length for a video");
    const qsizetype bytes = Snippet(s).toUtf8().size();
    QVERIFY2(bytes < 3072, qPrintable(QString::number(bytes)));
}

// In these rows the bar raises the notice when HideBrandingCB is set but not when it is clear, the
// image overlay raises it on its own, and the lite player gives none even with both the bar and
// the overlay on.
void TestLitePlayer::noticeWhileBarOrOverlayCoverThePlayer_data() {
    QTest::addColumn<bool>("bar");
    QTest::addColumn<bool>("branding");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<bool>("lite");
    QTest::addColumn<bool>("notice");
    QTest::newRow("bar") << true << true << false << false << true;
    QTest::newRow("bar while branding shows: no bar") << true << false << false << false << false;
    QTest::newRow("overlay") << false << false << true << false << true;
    QTest::newRow("neither") << false << true << false << false << false;
    QTest::newRow("bar and overlay, lite") << true << true << true << true << false;
}

// Starts from the default record, not from Lite, so only the four fetched flags differ between
// rows.
void TestLitePlayer::noticeWhileBarOrOverlayCoverThePlayer() {
    PlayerSettings s;
    QFETCH(bool, bar);
    QFETCH(bool, branding);
    QFETCH(bool, overlay);
    QFETCH(bool, lite);
    s.InsertTopBarCB = bar;
    s.HideBrandingCB = branding;
    s.InsertImageOverlayCB = overlay;
    s.LitePlayerCB = lite;
    QTEST(DrawsOverPlayingVideo(s), "notice");
}

// Runs the tests without creating an application object; the moc include supplies the meta-object
// code for the Q_OBJECT class defined in this file.
QTEST_APPLESS_MAIN(TestLitePlayer)
#include "tst_lite_player.moc"
