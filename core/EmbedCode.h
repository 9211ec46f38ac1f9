#pragma once

#include "PlayerSettings.h"

#include <QString>
#include <QTime>

namespace cw {

// Scheme and host of the video service's web site, and the host of its short links.
inline const QString VideoServiceAddress = QStringLiteral("https://www.youtube.com");
inline const QString PrivacyServiceAddress = QStringLiteral("https://www.youtube-nocookie.com");
inline const QString ShortLinkHost = QStringLiteral("youtu.be");

inline const QString BannerImageExample =
    QStringLiteral("https://www.example.com/images/banner.png");
inline const QString BannerLinkExample = QStringLiteral("https://www.example.com");

inline const QString BadLinkMessage = QStringLiteral(
    "The link does not appear to be a Youtube video link, please enter the correct Youtube "
    "video link.");
inline const QString BannerLocationMessage =
    QStringLiteral("You must enter your banner image location. Exampl: ") + BannerImageExample;
inline const QString BannerLinkMessage =
    QStringLiteral("You must enter your banner image hyperlink. Exampl: ") + BannerLinkExample;

inline const QString WidthMessage =
    QStringLiteral("The width must be a whole number of pixels from 1 to 65535.");
inline const QString HeightMessage =
    QStringLiteral("The height must be a whole number of pixels from 1 to 65535.");
inline const QString OverlayHeightMessage =
    QStringLiteral("The overlay height must be a whole number of pixels from 1 to 65535.");
inline const QString PresetRowMessage =
    QStringLiteral("The preset size must be one of the sizes in the list.");

inline const QString StartTimeMessage = QStringLiteral(
    "The \"Start at\" time is not a time. Write it as seconds (90), minutes and seconds (1:30), "
    "hours, minutes and seconds (1:02:03) or as 1h2m3s.");
inline const QString EndTimeMessage = QStringLiteral(
    "The \"End at\" time is not a time. Write it as seconds (90), minutes and seconds (1:30), "
    "hours, minutes and seconds (1:02:03) or as 1h2m3s.");
inline const QString EndBeforeStartMessage =
    QStringLiteral("The \"End at\" time must come after the start time.");
inline const QString CaptionLanguageMessage =
    QStringLiteral("The caption language is not a language code. Write it as a BCP 47 tag such "
                   "as en or fr-ca.");
inline const QString InterfaceLanguageMessage =
    QStringLiteral("The player language is not a language code. Write it as a BCP 47 tag such "
                   "as en or fr-ca.");

// Where the poster of the click-to-load player comes from.
inline const QString PosterAddress = QStringLiteral("https://i.ytimg.com/vi/");

// Either the snippet, or the message that says why the input was refused.
struct EmbedCode {
    bool ok = false;
    QString text;
};

// Builds the embed snippet from the record and the local time of day (which names the
// snippet's element ids and script functions). Same inputs, same bytes.
EmbedCode GenerateEmbedCode(const PlayerSettings& settings, const QTime& timeOfDay);

// Whether the top bar can go into the snippet: it needs the reduced branding. The record's
// top-bar flag keeps its own value either way.
bool TopBarAllowed(const PlayerSettings& settings);

// The video identifier named by a link; empty when the link names none.
QString ExtractVideoId(const QString& link);

// The playlist named by a link's list= parameter; empty when there is none.
QString ExtractPlaylistId(const QString& link);

// True for a language code in the form of a BCP 47 tag: "en", "fr-ca", "zh-Hant-TW", "es-419".
bool IsLanguageTag(const QString& text);

// The per-run suffix of element ids and script names: the time of day in milliseconds, eight
// digits, so that every millisecond of the day names its own elements.
QString RunSuffix(const QTime& timeOfDay);

} // namespace cw
