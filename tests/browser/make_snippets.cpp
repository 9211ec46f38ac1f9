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

QString Snippet(const PlayerSettings& s) {
    const EmbedCode code = GenerateEmbedCode(s, TimeOfDay);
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
           snippet + QStringLiteral("<p>Text below the player.</p></div></body></html>");
}

QString PlainPage(const QString& snippet) {
    return QStringLiteral("<html><body>") + snippet + QStringLiteral("</body></html>");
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
    // The bare snippet, as the output pane holds it, for the preview page.
    Write(dir, QStringLiteral("modern.snippet"), Snippet(Modern(Classic())));
    return 0;
}
