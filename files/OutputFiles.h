#pragma once

#include <QString>

namespace cw {

inline const QString SaveBlankMessage =
    QStringLiteral("You must generate the output code before saving to file");
inline const QString PreviewEmptyMessage = QStringLiteral("Please generate the video player code.");

// Empty, or made only of characters with codes up to 32.
bool IsBlank(const QString& text);

// "<html><body><center>" + text + "</center></body></html>", every line break CR LF, and one
// CR LF after the last line.
QString PreviewPage(const QString& paneText);

// Writes exactly text, UTF-8 with a byte-order mark, atomically. Raises FileError
// "Cannot create file \"%s\". %s" with the path and the system's reason.
void WriteOutputFile(const QString& path, const QString& text);

// Writes PreviewPage(paneText) in the same way.
void WritePreviewFile(const QString& path, const QString& paneText);

} // namespace cw
