#pragma once

#include <QString>

namespace cw {

// The program-wide values set once at start; only WorkingDir changes later.
struct AppPaths {
    QString CurDir;      // the program's folder, with a trailing "/"
    QString SoftIniFile; // the settings file
    QString SOFTVERSION; // "1.0.0.1"; empty when the executable carries no version
    QString WorkingDir;  // where the file dialogs open, with a trailing "/"
    QString WelcomeURL;
    QString HelpURL;
    QString DownloadURL;
    QString VersionURL;
    QString VersionMessageURL;
    QString ForgewellURL;
    QString tempFile; // the preview file
};

// The root address of the maker's web site, as the build set it.
QString ServiceRoot();

// The start-up values for the executable at exePath, with the service addresses under root.
AppPaths StartupValues(const QString& exePath, const QString& root = ServiceRoot());

// WorkingDir from the settings file, when that file exists and holds the key; otherwise it
// stays as StartupValues set it.
void ReadSettings(AppPaths& paths);

// Stores WorkingDir in the settings file; raises FileError "Unable to write to %s".
void WriteSettings(const AppPaths& paths);

// The folder part of a file path, with its trailing "/".
QString FolderOf(const QString& filePath);

} // namespace cw
