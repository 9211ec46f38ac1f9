#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cw {

// Asking the video service about one video through its oEmbed address: whether the video
// exists, whether its owner lets other sites embed it, and its title and channel. Everything
// here is pure; the request itself is the caller's.

inline const QString VideoNotFoundMessage = QStringLiteral("This video does not exist.");
inline const QString NotEmbeddableMessage =
    QStringLiteral("The owner of this video does not allow embedding.");
inline const QString ServiceUnreachableMessage =
    QStringLiteral("The video service could not be reached.");
inline const QString UnreadableAnswerMessage =
    QStringLiteral("The video service's answer could not be read.");
inline const QString ServiceErrorMessage =
    QStringLiteral("The video service answered with an error (HTTP %1).");

// The oEmbed address the build was configured with (https://www.youtube.com/oembed unless
// the build set another).
QString DefaultOEmbedURL();

// The video's watch page: VideoServiceAddress + "/watch?v=" + the identifier.
QString WatchAddress(const QString& videoId);

// oembedURL + "?url=" + the watch address, percent-encoded + "&format=json".
QString OEmbedRequestAddress(const QString& oembedURL, const QString& videoId);

// What an oEmbed answer says about the video, cleaned for showing on one line.
struct OEmbedInfo {
    QString title;
    QString channel; // the answer's author_name
};

// The longest title or channel name kept; the service's own limit is 100 characters.
constexpr qsizetype OEmbedTextLimit = 200;
// Longer answers are not read: a real one is a few hundred bytes.
constexpr qsizetype OEmbedAnswerLimit = 1024 * 1024;

// Reads an answer body (JSON, UTF-8). Nothing unless it is a JSON object of at most
// OEmbedAnswerLimit bytes; a title or author_name that is missing or no string reads as empty.
// Control characters and line breaks become blanks, runs of blanks one blank, bidirectional
// overrides are dropped, and each text is cut to OEmbedTextLimit characters.
std::optional<OEmbedInfo> ReadOEmbedAnswer(const QByteArray& body);

enum class VideoVerdict {
    Embeddable,    // 200 with a readable answer
    NotFound,      // 400 or 404
    NotEmbeddable, // 401: the owner turned embedding off, or the video is private
    NoAnswer,      // no reply, another status, or an answer that cannot be read
};

struct VideoCheckResult {
    VideoVerdict verdict = VideoVerdict::NoAnswer;
    OEmbedInfo info; // filled only when Embeddable
    QString message; // the one line shown to the user
};

// Judges one reply: status 0 means that no reply came at all.
VideoCheckResult JudgeOEmbedReply(int status, const QByteArray& body);

} // namespace cw
