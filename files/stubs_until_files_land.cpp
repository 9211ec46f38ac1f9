// Placeholder bodies so that the program links while the files layer is being written.
// The files work replaces this file.
#include "files/AppPaths.h"
#include "files/IniFile.h"
#include "files/OutputFiles.h"
#include "files/ProjectFile.h"
#include "helpers/SoftwareVersion.h"

#include <QFileInfo>

namespace cw {

QString ServiceRoot() {
    return QStringLiteral("https://forgewell.example");
}
// CurDir comes from FolderOf and ends in a slash, so each path is plain concatenation: for
// "/opt/cw/clip.bin", SoftIniFile is "/opt/cw/clip.ini", because completeBaseName drops only the
// last suffix.
AppPaths StartupValues(const QString& exePath, const QString& root) {
    AppPaths p;
    p.CurDir = FolderOf(exePath);
    p.SoftIniFile = p.CurDir + QFileInfo(exePath).completeBaseName() + QStringLiteral(".ini");
    p.WorkingDir = p.CurDir;
    p.WelcomeURL = root + QStringLiteral("/apps/clipwright/welcome.php");
    p.HelpURL = root + QStringLiteral("/apps/clipwright/help.php");
    p.DownloadURL = root + QStringLiteral("/apps/clipwright/download.php");
    p.VersionURL = root + QStringLiteral("/apps/clipwright/version.php");
    p.VersionMessageURL = root + QStringLiteral("/apps/clipwright/versionMessage.php");
    p.ForgewellURL = root;
    p.tempFile = p.CurDir + QStringLiteral("previewfile.html");
    return p;
}
void ReadSettings(AppPaths&) {}
void WriteSettings(const AppPaths&) {}
// Keeps the trailing slash: "/a/b.txt" gives "/a/"; a name without any slash gives an empty text,
// since lastIndexOf returns -1.
QString FolderOf(const QString& filePath) {
    return filePath.left(filePath.lastIndexOf(QLatin1Char('/')) + 1);
}
// An empty text counts as blank; spaces, tabs, CR and LF all have codes of 32 or less.
bool IsBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}
// Line breaks inside paneText are kept as given; only the closing CR LF is added.
QString PreviewPage(const QString& paneText) {
    return QStringLiteral("<html><body><center>") + paneText +
           QStringLiteral("</center></body></html>\r\n");
}
// These write and read nothing, and OpenProject returns current unchanged.
void WriteOutputFile(const QString&, const QString&) {}
void WritePreviewFile(const QString&, const QString&) {}
void SaveProject(const QString&, const PlayerSettings&) {}
PlayerSettings OpenProject(const QString&, const PlayerSettings& current) {
    return current;
}
QString GetSoftwareVersion(const QString&, const QString&) {
    return {};
}

} // namespace cw
