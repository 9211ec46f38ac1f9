// Times one GenerateEmbedCode call against building the same bytes by plain concatenation.

#include "core/EmbedCode.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Each timing divides the loop's elapsed nanoseconds by this count of calls.
constexpr int Rounds = 200000;

// The default snippet at noon, glued from fixed pieces with nothing decided.
QString Concatenated(const QString& id) {
    // main compares this text with GenerateEmbedCode's before timing, so every piece, the CRLF
    // line ends included, must match its output byte for byte.
    return QStringLiteral("<!-- start of Clipwright Code -->\r\n") +
           QStringLiteral("<div id=\"vidwrapper\" style=\"position:relative; width:640px; "
                          "height:360px;z-index:1\"><iframe src=\"https://www.youtube.com/embed/") +
           id +
           QStringLiteral(
               "?wmode=transparent&modestbranding=1&title=&autoplay=1&rel=0&controls=0\" "
               "type=\"application/x-shockwave-flash\" frameborder=\"0\" width=\"640\" "
               "height=\"360\"></iframe><div id=\"TopBarDiv\" style=\"position:absolute; "
               "width:640px; height:28px; background-color:#808080; left:0px; top:0px; "
               "display:block; z-index:2\"></div></div>") +
           QStringLiteral("\r\n<!-- end of Clipwright Code -->");
}

template <typename F> double NanosPerCall(F&& f) {
    QElapsedTimer timer;
    timer.start();
    // Summing each result's size keeps the calls' results in use; with any non-empty result the
    // sum is at least 200000, so the puts below never runs.
    qsizetype sink = 0;
    for (int i = 0; i < Rounds; ++i)
        sink += f().size();
    // One pass, not a best of several: the figure is the mean, loop overhead included.
    const double ns = double(timer.nsecsElapsed()) / Rounds;
    if (sink == 42)
        std::puts("");
    return ns;
}

} // namespace

int main() {
    cw::PlayerSettings s;
    s.YouTubeEdit = QStringLiteral("https://www.youtube.com/watch?v=AbCdEfGhIjK&feature=share");
    // A fixed time keeps the generated snippet the same on every run.
    const QTime noon(12, 0);
    // Timing only after this check means both loops build the same bytes.
    if (cw::GenerateEmbedCode(s, noon).text != Concatenated(QStringLiteral("AbCdEfGhIjK"))) {
        std::fputs("the two ways disagree\n", stderr);
        return 1;
    }
    const double generator = NanosPerCall([&] { return cw::GenerateEmbedCode(s, noon).text; });
    const double plain = NanosPerCall([] { return Concatenated(QStringLiteral("AbCdEfGhIjK")); });
    std::printf("GenerateEmbedCode:      %8.0f ns per call\n", generator);
    std::printf("plain concatenation:    %8.0f ns per call\n", plain);
    return 0;
}
