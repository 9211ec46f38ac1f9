#include "EmbedCode.h"

#include "NumberText.h"
#include "StartTime.h"
#include "helpers/ColorText.h"

#include <charconv>

namespace cw {

namespace {

// Lower-cases A-Z only, so that positions stay the same.
QString LowerAZ(const QString& text) {
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return lower;
}

bool IsIdChar(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
           c == QLatin1Char('-');
}

// The identifier is the run of letters, digits, "_" and "-" at the start of rest.
QString LeadingId(const QString& rest) {
    qsizetype n = 0;
    while (n < rest.size() && IsIdChar(rest[n]))
        ++n;
    return rest.left(n);
}

// Index just past a "v=" that starts a query parameter, or -1.
qsizetype FindVideoParameter(const QString& lower) {
    static const QString starts = QStringLiteral("?&;#"); // ";" ends an HTML-escaped "&amp;"
    for (qsizetype at = lower.indexOf(QLatin1String("v=")); at >= 0;
         at = lower.indexOf(QLatin1String("v="), at + 1)) {
        if (at > 0 && starts.contains(lower[at - 1]))
            return at + 2;
    }
    return -1;
}

// Index just past the leftmost path segment that names a video, or -1.
qsizetype FindVideoPath(const QString& lower) {
    static const char* const segments[] = {"/shorts/", "/embed/", "/live/", "/v/", "/e/"};
    qsizetype best = -1;
    qsizetype bestEnd = -1;
    for (const char* segment : segments) {
        const qsizetype at = lower.indexOf(QLatin1String(segment));
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            bestEnd = at + qsizetype(qstrlen(segment));
        }
    }
    return bestEnd;
}

// A value copied into an attribute, with quotes and angle brackets as entities so that it
// cannot end its attribute, and line breaks as character references so that the snippet
// keeps its own line structure (a browser reads both forms alike).
QString Attr(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            escaped += QLatin1String("&quot;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("&#13;");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("&#10;");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString ExtractVideoId(const QString& link) {
    const QString yt = TrimControl(link);
    const QString lower = LowerAZ(yt);
    const QString marker = ShortLinkHost + QLatin1Char('/');
    if (const qsizetype at = lower.indexOf(marker); at >= 0)
        return LeadingId(yt.mid(at + marker.size()));
    if (const qsizetype at = FindVideoParameter(lower); at >= 0)
        return LeadingId(yt.mid(at));
    if (const qsizetype at = FindVideoPath(lower); at >= 0) {
        const QString id = LeadingId(yt.mid(at));
        // These name a playlist and a channel's live stream, not a video.
        const QString lowerId = LowerAZ(id);
        if (lowerId == QLatin1String("videoseries") || lowerId == QLatin1String("live_stream"))
            return {};
        return id;
    }
    return {};
}

QString RunSuffix(const QTime& timeOfDay) {
    const double t = timeOfDay.msecsSinceStartOfDay() / 86400000.0;
    // The day fraction in general format with 15 significant digits ("0.604341701388889",
    // "5.78703703703704E-5"), independent of the locale.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, t, std::chars_format::general, 15);
    QString written = QString::fromLatin1(buffer, result.ptr - buffer);
    if (const qsizetype e = written.indexOf(QLatin1Char('e')); e >= 0) {
        const int exponent = written.mid(e + 1).toInt();
        written = written.left(e) + QLatin1String("E") + QString::number(exponent);
    }
    // Its 8th to 15th significant digits; only letters and digits, so that the suffix stays
    // valid in a script name.
    QString suffix;
    for (const QChar c : written.mid(9)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            suffix += c;
    }
    return suffix;
}

namespace {

// The frame's attributes of today's options, after its classic ones.
QString ModernFrameAttributes(const PlayerSettings& s) {
    QString attributes;
    if (s.ModernAttributesCB) {
        QString title = TrimControl(s.PlayerTitleEdit);
        if (title.isEmpty())
            title = PlayerSettings().PlayerTitleEdit;
        title.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        attributes += QLatin1String(" allow=\"accelerometer; autoplay; clipboard-write; "
                                    "encrypted-media; gyroscope; picture-in-picture; web-share\" "
                                    "referrerpolicy=\"strict-origin-when-cross-origin\" "
                                    "allowfullscreen title=\"") +
                      Attr(title) + QLatin1Char('"');
    }
    if (s.LazyLoadCB)
        attributes += QLatin1String(" loading=\"lazy\"");
    if (s.ResponsiveCB) // the frame fills the wrapper, which keeps the ratio
        attributes +=
            QLatin1String(" style=\"position:absolute; top:0; left:0; width:100%; height:100%\"");
    return attributes;
}

} // namespace

EmbedCode GenerateEmbedCode(const PlayerSettings& s, const QTime& timeOfDay) {
    const QString myuid = RunSuffix(timeOfDay);

    const QString javacode =
        QLatin1String("<script type=\"text/javascript\"> var tmpYTPlayerShow") + myuid +
        QLatin1String(" = 0; function ShowYTPlayerContent") + myuid +
        QLatin1String("(){ if (tmpYTPlayerShow") + myuid +
        QLatin1String(" == 1) document.getElementById(\"ContentOverDiv") + myuid +
        QLatin1String("\").style.display=\"block\";") + QLatin1String("tmpYTPlayerShow") + myuid +
        QLatin1String(" = 1;} function HideYTPlayerContent") + myuid +
        QLatin1String("(){ document.getElementById(\"ContentOverDiv") + myuid +
        QLatin1String("\").style.display=\"none\";\t}</script>");

    QString vWidth;
    QString vHeight;
    if (s.PresetCB) {
        std::tie(vWidth, vHeight) = SplitPresetSize(PresetSizeText(s.PresetDataCB));
    } else {
        vWidth = s.WidthEdit;
        vHeight = s.HeightEdit;
    }
    vWidth = Attr(TrimControl(vWidth));
    vHeight = Attr(TrimControl(vHeight));

    const QString ytCode = ExtractVideoId(s.YouTubeEdit);
    if (ytCode.isEmpty())
        return {false, BadLinkMessage};

    const QString autoVar = s.AutoplayCB ? QStringLiteral("1") : QStringLiteral("0");
    const QString ControlsVar = s.HideVideoControlsCB ? QStringLiteral("0") : QStringLiteral("1");
    const QString BrandingVar = s.HideBrandingCB ? QStringLiteral("1") : QStringLiteral("0");
    const bool DoInsertTopBar = s.HideBrandingCB && s.InsertTopBarCB;
    const QString TopBarColor = ColorToHtml(s.TopColorEdit);

    // A start time typed by the user must be one; the link's own is taken only when it is.
    const bool startTyped = !TrimControl(s.StartAtEdit).isEmpty();
    const std::optional<int> start =
        startTyped ? ReadStartTime(s.StartAtEdit) : LinkStartTime(s.YouTubeEdit);

    QString codeLink = (s.PrivacyModeCB ? PrivacyServiceAddress : VideoServiceAddress) +
                       QLatin1String("/embed/") + Attr(ytCode) +
                       QLatin1String("?wmode=transparent&modestbranding=") + BrandingVar +
                       QLatin1String("&title=&autoplay=") + autoVar +
                       QLatin1String("&rel=0&controls=") + ControlsVar;
    if (start)
        codeLink += QLatin1String("&start=") + QString::number(*start);
    if (s.MuteCB)
        codeLink += QLatin1String("&mute=1");
    if (s.LoopCB) // the player loops a single video only as a playlist of itself
        codeLink += QLatin1String("&loop=1&playlist=") + Attr(ytCode);

    const QString iframeCode =
        QLatin1String("<iframe src=\"") + codeLink +
        QLatin1String("\" type=\"application/x-shockwave-flash\" frameborder=\"0\" width=\"") +
        vWidth + QLatin1String("\" height=\"") + vHeight + QLatin1Char('"') +
        ModernFrameAttributes(s) + QLatin1String("></iframe>");

    // A responsive wrapper takes the column's width up to the chosen one and its height from
    // the ratio; the bar and the overlay then take the wrapper's width.
    const QString wrapperStart =
        QLatin1String("<div id=\"vidwrapper") + myuid +
        (s.ResponsiveCB ? QLatin1String("\" style=\"position:relative; width:100%; max-width:") +
                              vWidth + QLatin1String("px; aspect-ratio:") + vWidth +
                              QLatin1String(" / ") + vHeight + QLatin1Char(';')
                        : QLatin1String("\" style=\"position:relative; width:") + vWidth +
                              QLatin1String("px; height:") + vHeight + QLatin1String("px;"));
    const QString innerWidth =
        s.ResponsiveCB ? QStringLiteral("100%") : vWidth + QLatin1String("px");
    const QString plainWrapper = wrapperStart + QLatin1String("z-index:1\">");
    const QString wrapperWithMouse =
        wrapperStart + QLatin1String("z-index:1\" onmouseover=\"ShowYTPlayerContent") + myuid +
        QLatin1String("()\" onmouseout=\"HideYTPlayerContent") + myuid + QLatin1String("()\">");
    auto overlay = [&](const QString& body) {
        return QLatin1String("<div id=\"ContentOverDiv") + myuid +
               QLatin1String("\" style=\"position:absolute; width:") + innerWidth +
               QLatin1String("; height:") + Attr(s.OverlayHeightEdit) +
               QLatin1String("px; background-color:#fff; left:0px; top:0px; display:none; "
                             "z-index:9999\">") +
               body + QLatin1String("</div>");
    };

    QString ScriptCode;
    QString WrapperDivCode;
    QString ContentCode;
    QString TopBarCode;
    if (s.InsertCustomOverlayCB) {
        ScriptCode = javacode;
        WrapperDivCode = wrapperWithMouse;
        ContentCode = overlay(s.OverlayContentMemo);
    } else if (s.InsertImageOverlayCB) {
        const QString ImageLocation = TrimControl(s.ImageLocationEdit);
        const QString ImageLink = TrimControl(s.ImageLinkEdit);
        if (ImageLocation.isEmpty())
            return {false, BannerLocationMessage};
        if (ImageLink.isEmpty())
            return {false, BannerLinkMessage};
        ScriptCode = javacode;
        WrapperDivCode = wrapperWithMouse;
        ContentCode = overlay(QLatin1String("<center><a href=\"") + Attr(ImageLink) +
                              QLatin1String("\" target=\"_blank\"><img src=\"") +
                              Attr(ImageLocation) + QLatin1String("\" border=\"0\"></a></center>"));
    }
    if (startTyped && !start)
        return {false, StartTimeMessage};

    if (DoInsertTopBar) {
        if (WrapperDivCode.isEmpty())
            WrapperDivCode = plainWrapper;
        TopBarCode = QLatin1String("<div id=\"TopBarDiv") + myuid +
                     QLatin1String("\" style=\"position:absolute; width:") + innerWidth +
                     QLatin1String("; height:28px; background-color:") + TopBarColor +
                     QLatin1String("; left:0px; top:0px; display:block; z-index:2\"></div>");
    }
    if (s.ResponsiveCB && WrapperDivCode.isEmpty())
        WrapperDivCode = plainWrapper;

    QString snippet = QLatin1String("<!-- start of Clipwright Code -->\r\n") + ScriptCode +
                      WrapperDivCode + iframeCode + TopBarCode + ContentCode;
    if (!WrapperDivCode.isEmpty())
        snippet += QLatin1String("</div>");
    snippet += QLatin1String("\r\n<!-- end of Clipwright Code -->");
    return {true, snippet};
}

} // namespace cw
