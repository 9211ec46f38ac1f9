#include "EmbedCode.h"

#include "Dimensions.h"
#include "NumberText.h"
#include "StartTime.h"
#include "helpers/ColorText.h"

#include <QRegularExpression>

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

// Index just past a parameter name (such as "v=") that starts a query parameter, or -1.
qsizetype FindParameter(const QString& lower, QLatin1String name) {
    static const QString starts = QStringLiteral("?&;#"); // ";" ends an HTML-escaped "&amp;"
    for (qsizetype at = lower.indexOf(name); at >= 0; at = lower.indexOf(name, at + 1)) {
        if (at > 0 && starts.contains(lower[at - 1]))
            return at + name.size();
    }
    return -1;
}

qsizetype FindVideoParameter(const QString& lower) {
    return FindParameter(lower, QLatin1String("v="));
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

QString ExtractPlaylistId(const QString& link) {
    const QString yt = TrimControl(link);
    if (const qsizetype at = FindParameter(LowerAZ(yt), QLatin1String("list=")); at >= 0)
        return LeadingId(yt.mid(at));
    return {};
}

bool IsLanguageTag(const QString& text) {
    // Language, then optionally a script, a region and variants (RFC 5646, without the rare
    // extension and private-use parts).
    static const QRegularExpression tag(
        QStringLiteral("^[a-z]{2,3}(-[a-z]{4})?(-([a-z]{2}|[0-9]{3}))?"
                       "(-([a-z0-9]{5,8}|[0-9][a-z0-9]{3}))*$"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

QString RunSuffix(const QTime& timeOfDay) {
    return QStringLiteral("%1").arg(timeOfDay.msecsSinceStartOfDay(), 8, 10, QLatin1Char('0'));
}

namespace {

// What a link asks the player to show: a video, a video inside a playlist, or a playlist.
struct Target {
    QString video;
    QString playlist;
};

std::optional<Target> ReadTarget(const QString& link) {
    Target t{ExtractVideoId(link), ExtractPlaylistId(link)};
    if (!t.video.isEmpty())
        return t;
    const QString lower = LowerAZ(link);
    if (!t.playlist.isEmpty() && (lower.contains(QLatin1String("/playlist?")) ||
                                  lower.contains(QLatin1String("/videoseries?"))))
        return t;
    return std::nullopt;
}

// The frame's attributes of today's options, after its classic ones. The click-to-load
// player always gets the permissions (autoplay among them) and the referrer policy, fills
// its block and is not lazy (it is made on the click, in view).
QString ModernFrameAttributes(const PlayerSettings& s) {
    QString attributes;
    if (s.ModernAttributesCB || s.LitePlayerCB) {
        QString title = TrimControl(s.PlayerTitleEdit);
        if (title.isEmpty())
            title = PlayerSettings().PlayerTitleEdit;
        title.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        attributes += QLatin1String(" allow=\"accelerometer; autoplay; clipboard-write; "
                                    "encrypted-media; gyroscope; picture-in-picture; web-share\" "
                                    "referrerpolicy=\"strict-origin-when-cross-origin\"") +
                      (s.NoFullscreenCB ? QLatin1String("") : QLatin1String(" allowfullscreen")) +
                      QLatin1String(" title=\"") + Attr(title) + QLatin1Char('"');
    }
    if (s.LazyLoadCB && !s.LitePlayerCB)
        attributes += QLatin1String(" loading=\"lazy\"");
    if (s.ResponsiveCB || s.LitePlayerCB) // the frame fills the wrapper
        attributes +=
            QLatin1String(" style=\"position:absolute; top:0; left:0; width:100%; height:100%\"");
    return attributes;
}

// The player address: the classic keys, then today's keys in a fixed order.
QString PlayerAddress(const PlayerSettings& s, const Target& target, std::optional<int> start,
                      std::optional<int> end) {
    QStringList keys;
    if (!s.CleanAddressCB) // today's player ignores these three
        keys << QStringLiteral("wmode=transparent")
             << QLatin1String("modestbranding=") +
                    (s.HideBrandingCB ? QLatin1String("1") : QLatin1String("0"))
             << QStringLiteral("title=");
    // The click that loads the lite player is the visitor's wish to watch.
    keys << QLatin1String("autoplay=") +
                (s.AutoplayCB || s.LitePlayerCB ? QLatin1String("1") : QLatin1String("0"))
         << QStringLiteral("rel=0")
         << QLatin1String("controls=") +
                (s.HideVideoControlsCB ? QLatin1String("0") : QLatin1String("1"));
    if (start)
        keys << QLatin1String("start=") + QString::number(*start);
    if (end)
        keys << QLatin1String("end=") + QString::number(*end);
    if (s.MuteCB)
        keys << QStringLiteral("mute=1");
    if (s.LoopCB) {
        keys << QStringLiteral("loop=1");
        // A single video loops only as a playlist of itself; a playlist loops as it is.
        if (target.playlist.isEmpty())
            keys << QLatin1String("playlist=") + target.video;
    }
    if (!target.playlist.isEmpty())
        keys << QLatin1String("list=") + target.playlist;
    if (s.CaptionsCB)
        keys << QStringLiteral("cc_load_policy=1");
    if (const QString lang = TrimControl(s.CaptionLanguageEdit); !lang.isEmpty())
        keys << QLatin1String("cc_lang_pref=") + lang;
    if (const QString lang = TrimControl(s.InterfaceLanguageEdit); !lang.isEmpty())
        keys << QLatin1String("hl=") + lang;
    if (s.PlaysInlineCB)
        keys << QStringLiteral("playsinline=1");
    if (s.NoKeyboardCB)
        keys << QStringLiteral("disablekb=1");
    if (s.NoFullscreenCB)
        keys << QStringLiteral("fs=0");
    if (s.WhiteBarCB)
        keys << QStringLiteral("color=white");
    const QString path = target.video.isEmpty() ? QStringLiteral("videoseries") : target.video;
    return (s.PrivacyModeCB ? PrivacyServiceAddress : VideoServiceAddress) +
           QLatin1String("/embed/") + path + QLatin1Char('?') + keys.join(QLatin1Char('&'));
}

// The video's (or the playlist's) own page, for visitors without JavaScript.
QString WatchAddress(const Target& target) {
    if (target.video.isEmpty())
        return VideoServiceAddress + QLatin1String("/playlist?list=") + target.playlist;
    QString address = VideoServiceAddress + QLatin1String("/watch?v=") + target.video;
    if (!target.playlist.isEmpty())
        address += QLatin1String("&list=") + target.playlist;
    return address;
}

// The inside of the click-to-load block: the poster, the play button, the frame it makes
// (inert in a template until then) and the link shown without JavaScript. The button's
// script finds everything from itself, so that several players on a page keep apart; it
// drops the overlay's mouse handlers with the overlay, whose element goes away.
QString LiteContent(const PlayerSettings& s, const Target& target, const QString& iframeCode) {
    QString content;
    if (!target.video.isEmpty()) {
        // A size that does not exist comes back as a 120 x 90 placeholder, not as an error.
        const QString poster = PosterAddress + target.video;
        content += QLatin1String("<img src=\"") + poster +
                   QLatin1String("/maxresdefault.jpg\" alt=\"\"") +
                   (s.LazyLoadCB ? QLatin1String(" loading=\"lazy\"") : QLatin1String("")) +
                   QLatin1String(" onload=\"this.naturalWidth==120&&this.onerror()\" "
                                 "onerror=\"this.onerror=this.onload=null;this.src='") +
                   poster +
                   QLatin1String("/hqdefault.jpg'\" style=\"position:absolute; top:0; left:0; "
                                 "width:100%; height:100%; object-fit:cover\">");
    }
    // The default title says nothing of this video.
    QString title = TrimControl(s.PlayerTitleEdit);
    title.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    const QString label = title.isEmpty() || title == PlayerSettings().PlayerTitleEdit
                              ? QStringLiteral("Play video")
                              : QLatin1String("Play: ") + Attr(title);
    content +=
        QLatin1String("<button type=\"button\" aria-label=\"") + label +
        QLatin1String("\" onclick=\"var w=this.parentNode;w.onmouseover=w.onmouseout=null;"
                      "w.replaceChildren(w.querySelector('template').content);"
                      "w.firstChild.focus()\" style=\"position:absolute; top:0; left:0; "
                      "width:100%; height:100%; border:0; padding:0; background:none; "
                      "cursor:pointer\"><svg width=\"68\" height=\"48\" viewBox=\"0 0 68 48\" "
                      "aria-hidden=\"true\"><rect width=\"68\" height=\"48\" rx=\"12\" "
                      "fill=\"#212121\" fill-opacity=\".8\"></rect><path d=\"M27 14v20l18-10z\" "
                      "fill=\"#fff\"></path></svg></button><template>") +
        iframeCode + QLatin1String("</template><noscript><a href=\"") + WatchAddress(target) +
        QLatin1String("\" style=\"position:absolute; left:0; bottom:0; padding:4px 8px; "
                      "background:#fff; color:#000; z-index:3\">Watch the video on "
                      "YouTube</a></noscript>");
    return content;
}

} // namespace

bool TopBarAllowed(const PlayerSettings& settings) {
    return settings.HideBrandingCB;
}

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

    // Sizes go into attributes and style rules: only whole pixel counts pass, written as
    // numbers, so that a project file cannot bring markup or CSS of its own.
    QString sizeWidth;
    QString sizeHeight;
    if (s.PresetCB) {
        if (s.PresetDataCB < 0 || s.PresetDataCB >= int(PlayerSizePresets.size()))
            return {false, PresetRowMessage};
        std::tie(sizeWidth, sizeHeight) = SplitPresetSize(PresetSizeText(s.PresetDataCB));
    } else {
        sizeWidth = s.WidthEdit;
        sizeHeight = s.HeightEdit;
    }
    const std::optional<int> width = ReadPixelSize(sizeWidth);
    if (!width)
        return {false, WidthMessage};
    const std::optional<int> height = ReadPixelSize(sizeHeight);
    if (!height)
        return {false, HeightMessage};
    const QString vWidth = QString::number(*width);
    const QString vHeight = QString::number(*height);

    const std::optional<Target> target = ReadTarget(s.YouTubeEdit);
    if (!target)
        return {false, BadLinkMessage};

    const bool DoInsertTopBar = TopBarAllowed(s) && s.InsertTopBarCB;
    const QString TopBarColor = ColorToHtml(s.TopColorEdit);

    // A time typed by the user must be one; the link's own start is taken only when it is.
    const bool startTyped = !TrimControl(s.StartAtEdit).isEmpty();
    const std::optional<int> start =
        startTyped ? ReadStartTime(s.StartAtEdit) : LinkStartTime(s.YouTubeEdit);
    const bool endTyped = !TrimControl(s.EndAtEdit).isEmpty();
    const std::optional<int> end = endTyped ? ReadStartTime(s.EndAtEdit) : std::nullopt;

    const QString iframeCode =
        QLatin1String("<iframe src=\"") + PlayerAddress(s, *target, start, end) +
        (s.CleanAddressCB ? QLatin1String("\"") // Flash is long gone
                          : QLatin1String("\" type=\"application/x-shockwave-flash\"")) +
        QLatin1String(" frameborder=\"0\" width=\"") + vWidth + QLatin1String("\" height=\"") +
        vHeight + QLatin1Char('"') + ModernFrameAttributes(s) + QLatin1String("></iframe>");

    // A responsive wrapper takes the column's width up to the chosen one and its height from
    // the ratio; the bar and the overlay then take the wrapper's width. The lite block is
    // black where a playlist has no poster.
    const QString wrapperStart =
        QLatin1String("<div id=\"vidwrapper") + myuid +
        (s.ResponsiveCB ? QLatin1String("\" style=\"position:relative; width:100%; max-width:") +
                              vWidth + QLatin1String("px; aspect-ratio:") + vWidth +
                              QLatin1String(" / ") + vHeight + QLatin1Char(';')
                        : QLatin1String("\" style=\"position:relative; width:") + vWidth +
                              QLatin1String("px; height:") + vHeight + QLatin1String("px;")) +
        (s.LitePlayerCB ? QLatin1String("background:#000;") : QLatin1String(""));
    const QString innerWidth =
        s.ResponsiveCB ? QStringLiteral("100%") : vWidth + QLatin1String("px");
    const QString plainWrapper = wrapperStart + QLatin1String("z-index:1\">");
    const QString wrapperWithMouse =
        wrapperStart + QLatin1String("z-index:1\" onmouseover=\"ShowYTPlayerContent") + myuid +
        QLatin1String("()\" onmouseout=\"HideYTPlayerContent") + myuid + QLatin1String("()\">");
    QString overlayHeight;
    if (s.InsertCustomOverlayCB || s.InsertImageOverlayCB) {
        const std::optional<int> h = ReadPixelSize(s.OverlayHeightEdit);
        if (!h)
            return {false, OverlayHeightMessage};
        overlayHeight = QString::number(*h);
    }
    auto overlay = [&](const QString& body) {
        return QLatin1String("<div id=\"ContentOverDiv") + myuid +
               QLatin1String("\" style=\"position:absolute; width:") + innerWidth +
               QLatin1String("; height:") + overlayHeight +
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
    if (endTyped && !end)
        return {false, EndTimeMessage};
    if (end && *end <= start.value_or(0))
        return {false, EndBeforeStartMessage};
    if (const QString lang = TrimControl(s.CaptionLanguageEdit);
        !lang.isEmpty() && !IsLanguageTag(lang))
        return {false, CaptionLanguageMessage};
    if (const QString lang = TrimControl(s.InterfaceLanguageEdit);
        !lang.isEmpty() && !IsLanguageTag(lang))
        return {false, InterfaceLanguageMessage};

    if (DoInsertTopBar) {
        if (WrapperDivCode.isEmpty())
            WrapperDivCode = plainWrapper;
        TopBarCode = QLatin1String("<div id=\"TopBarDiv") + myuid +
                     QLatin1String("\" style=\"position:absolute; width:") + innerWidth +
                     QLatin1String("; height:28px; background-color:") + TopBarColor +
                     QLatin1String("; left:0px; top:0px; display:block; z-index:2\"></div>");
    }
    if ((s.ResponsiveCB || s.LitePlayerCB) && WrapperDivCode.isEmpty())
        WrapperDivCode = plainWrapper;

    const QString player = s.LitePlayerCB ? LiteContent(s, *target, iframeCode) : iframeCode;
    QString snippet = QLatin1String("<!-- start of Clipwright Code -->\r\n") + ScriptCode +
                      WrapperDivCode + player + TopBarCode + ContentCode;
    if (!WrapperDivCode.isEmpty())
        snippet += QLatin1String("</div>");
    snippet += QLatin1String("\r\n<!-- end of Clipwright Code -->");
    return {true, snippet};
}

} // namespace cw
