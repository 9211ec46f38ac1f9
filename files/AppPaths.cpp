#include "AppPaths.h"

#include "IniFile.h"
#include "helpers/SoftwareVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef CLIPWRIGHT_SERVICE_ROOT
#error "CLIPWRIGHT_SERVICE_ROOT must be set by the build"
#endif
#ifndef CLIPWRIGHT_APP_ID
#error "CLIPWRIGHT_APP_ID must be set by the build"
#endif

namespace cw {

namespace {

const QString Section = QStringLiteral("SETTINGS");
const QString Key = QStringLiteral("WorkingDir");

// An installed program (its desktop file in the prefix's share/applications) keeps its files in
// the user's folders even when it could write into its own, as root can into /usr/bin: a
// system folder is no place for one user's settings.
bool IsInstalled(const QString& programFolder) {
    return QFileInfo::exists(programFolder + QStringLiteral("../share/applications/") +
                             QStringLiteral(CLIPWRIGHT_APP_ID) + QStringLiteral(".desktop"));
}

// The program's own folder when it may write there (a build, or a program unpacked into a
// folder of the user's); otherwise the user's folder of that kind.
bool IsWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() && !IsInstalled(folder);
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString WritableFolder(const QString& programFolder, QStandardPaths::StandardLocation fallback) {
    if (IsWritableFolder(programFolder))
        return programFolder;
    const QString folder = QStandardPaths::writableLocation(fallback);
    QDir().mkpath(folder);
    return WithSlash(folder);
}

} // namespace

QString ServiceRoot() {
    return QStringLiteral(CLIPWRIGHT_SERVICE_ROOT);
}

QString FolderOf(const QString& filePath) {
    return filePath.left(filePath.lastIndexOf(QLatin1Char('/')) + 1);
}

AppPaths StartupValues(const QString& exePath, const QString& root) {
    AppPaths p;
    p.CurDir = FolderOf(exePath);

    QString name = exePath.mid(p.CurDir.size());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    p.SoftIniFile =
        WritableFolder(p.CurDir, QStandardPaths::AppConfigLocation) + name + QStringLiteral(".ini");

    p.SOFTVERSION = GetSoftwareVersion(exePath, QStringLiteral("%d.%d.%d.%d"));
    // Beside an installed program nothing can be saved: the dialogs start among the user's
    // documents instead.
    p.WorkingDir =
        IsWritableFolder(p.CurDir)
            ? p.CurDir
            : WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    const QString apps = root + QStringLiteral("/apps/clipwright/");
    p.WelcomeURL = apps + QStringLiteral("welcome.php");
    p.HelpURL = apps + QStringLiteral("help.php");
    p.DownloadURL = apps + QStringLiteral("download.php");
    p.VersionURL = apps + QStringLiteral("version.php");
    p.VersionMessageURL = apps + QStringLiteral("versionMessage.php");
    p.ForgewellURL = root;

    p.tempFile = WritableFolder(p.CurDir, QStandardPaths::CacheLocation) +
                 QStringLiteral("previewfile.html");
    return p;
}

void ReadSettings(AppPaths& paths) {
    if (!QFileInfo::exists(paths.SoftIniFile))
        return;
    const IniFile ini(paths.SoftIniFile);
    paths.WorkingDir = ini.readString(Section, Key, paths.WorkingDir);
}

void WriteSettings(const AppPaths& paths) {
    IniFile ini(paths.SoftIniFile);
    ini.writeString(Section, Key, paths.WorkingDir);
    ini.save();
}

} // namespace cw
