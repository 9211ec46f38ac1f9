// Writes the pages the browser test loads: each is a snippet of the generator inside a page,
// for the cases whose behaviour only a real browser shows (frame requests, layout, hover).
#include "core/EmbedCode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace cw;

namespace {

// A fixed time of day, so that element ids and script names are the same at every run.
const QTime TimeOfDay(14, 30, 15);

PlayerSettings Classic() {
    PlayerSettings s; // the default record: 640 x 360, autoplay, no controls, top bar
    s.YouTubeEdit = QStringLiteral("https://www.youtube.com/watch?v=Vid_eo-1234");
    return s;
}

PlayerSettings WithOverlay(PlayerSettings s) {
    s.InsertCustomOverlayCB = true;
    s.OverlayContentMemo = QStringLiteral("<p style=\"margin:4px\">Subscribe to the channel</p>");
    return s;
}

PlayerSettings Modern(PlayerSettings s) {
    s.ModernAttributesCB = true;
    s.StartAtEdit = QStringLiteral("1:30");
    s.MuteCB = true;
    s.LoopCB = true;
    return s;
}

PlayerSettings Responsive(PlayerSettings s) {
    s.ResponsiveCB = true;
    s.LazyLoadCB = true;
    return s;
}

PlayerSettings WithoutBar(PlayerSettings s) {
    s.InsertTopBarCB = false;
    return s;
}

PlayerSettings Private(PlayerSettings s) {
    s.PrivacyModeCB = true;
    return s;
}

PlayerSettings Lite(PlayerSettings s) {
    s.LitePlayerCB = true;
    return s;
}

PlayerSettings WithLink(PlayerSettings s, const char* link) {
    s.YouTubeEdit = QString::fromLatin1(link);
    return s;
}

// The lite player with keys of its own chosen, whose frame request the test checks.
PlayerSettings LiteWithKeys(PlayerSettings s) {
    s = Lite(s);
    s.StartAtEdit = QStringLiteral("1:30");
    s.MuteCB = true;
    s.CaptionsCB = true;
    s.InterfaceLanguageEdit = QStringLiteral("fr-ca");
    return s;
}

// Snippets made at other times name their elements apart, as on a page that holds several.
QString Snippet(const PlayerSettings& s, const QTime& time = TimeOfDay) {
    const EmbedCode code = GenerateEmbedCode(s, time);
    if (!code.ok) {
        QTextStream(stderr) << "refused: " << code.text << '\n';
        std::exit(1);
    }
    return code.text;
}

// The responsive player sits in a column with padding, as on a blog page, so that the test
// sees it take the column's width and not the window's.
QString ColumnPage(const QString& snippet) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta name=\"viewport\" "
                          "content=\"width=device-width, initial-scale=1\"></head>"
                          "<body style=\"margin:0\"><div id=\"column\" style=\"padding:0 10px\">"
                          "<p>Text above the player.</p>") +
           snippet +
           QStringLiteral("<p id=\"below\">Text below the player.</p></div></body></html>");
}

QString PlainPage(const QString& snippet) {
    return QStringLiteral("<html><body>") + snippet + QStringLiteral("</body></html>");
}

// Text above and below the player, so that a block that changes its size moves the text.
QString TextPage(const QString& snippets) {
    return QStringLiteral("<!DOCTYPE html><html><body><p>Text above the player.</p>") + snippets +
           QStringLiteral("<p id=\"below\">Text below the player.</p></body></html>");
}

void Write(const QDir& dir, const QString& name, const QString& text) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        QTextStream(stderr) << "cannot write " << file.fileName() << '\n';
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_snippets FOLDER\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        QTextStream(stderr) << "cannot create " << dir.path() << '\n';
        return 1;
    }
    Write(dir, QStringLiteral("classic.html"), PlainPage(Snippet(Classic())));
    Write(dir, QStringLiteral("overlay.html"), PlainPage(Snippet(WithOverlay(Classic()))));
    Write(dir, QStringLiteral("modern.html"), PlainPage(Snippet(Modern(Classic()))));
    Write(dir, QStringLiteral("privacy.html"), PlainPage(Snippet(Private(Classic()))));
    Write(dir, QStringLiteral("responsive-bar-overlay.html"),
          ColumnPage(Snippet(WithOverlay(Responsive(Modern(Classic()))))));
    Write(dir, QStringLiteral("responsive-bar.html"),
          ColumnPage(Snippet(Responsive(Modern(Classic())))));
    Write(dir, QStringLiteral("responsive-plain.html"),
          ColumnPage(Snippet(WithoutBar(Responsive(Modern(Classic()))))));
    Write(dir, QStringLiteral("playlist.html"),
          PlainPage(Snippet(
              WithLink(WithoutBar(Classic()), "https://www.youtube.com/playlist?list=PLa_b-1"))));
    Write(dir, QStringLiteral("video-in-playlist.html"),
          PlainPage(Snippet(
              WithLink(Modern(Classic()), "https://youtu.be/Vid_eo-1234?list=PLa_b-1&t=5"))));

    // The lite player: fixed size with the bar, fitting the page width, a playlist.
    const QString lite = Snippet(LiteWithKeys(Classic()));
    Write(dir, QStringLiteral("lite.snippet"), lite);
    Write(dir, QStringLiteral("lite.html"), TextPage(lite));
    Write(dir, QStringLiteral("lite-responsive.html"),
          ColumnPage(Snippet(Responsive(LiteWithKeys(WithOverlay(Classic()))))));
    Write(dir, QStringLiteral("lite-playlist.html"),
          TextPage(
              Snippet(Lite(WithLink(Classic(), "https://www.youtube.com/playlist?list=PLa_b-1")))));
    // Two lite players and two classic players, each with an overlay, on one page.
    Write(dir, QStringLiteral("four.html"),
          TextPage(Snippet(Lite(WithOverlay(Classic())), QTime(9, 30, 34, 785)) +
                   Snippet(Lite(WithOverlay(WithLink(Classic(), "https://youtu.be/Oth_er-5678"))),
                           QTime(7, 49, 39, 657)) +
                   Snippet(WithOverlay(Classic()), QTime(9, 30, 34, 786)) +
                   Snippet(WithOverlay(WithLink(Classic(), "https://youtu.be/Oth_er-5678")),
                           QTime(7, 49, 39, 658))));
    // The bare snippet, as the output pane holds it, for the preview page.
    Write(dir, QStringLiteral("modern.snippet"), Snippet(Modern(Classic())));
    return 0;
}
