// clipwright-cli: the embed code generator without a window.

#include "core/EmbedCode.h"
#include "core/Errors.h"
#include "core/SettingsFields.h"
#include "core/VideoCheck.h"
#include "core/WriteEffects.h"
#include "files/OutputFiles.h"
#include "files/ProjectFile.h"
#include "helpers/FileNames.h"
#include "helpers/HttpFetch.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTime>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// UsageText fills the single %1 in this text with the default oEmbed address, so the help always
// shows the address that --check asks when no --oembed-url is given.
const char* const Usage =
    R"(Usage: clipwright-cli [--project FILE] [--set KEY=VALUE]... [--link URL]
                     [--time HH:MM:SS.zzz] [--save-project FILE] [--output FILE]
                     [--check [--oembed-url URL]]

Writes the embed code of a YouTube video player to standard output.

Starts from the settings of a newly opened Clipwright window, opens the project
file of --project if one is given (wherever it stands among the options), then
applies the other options in the order given:

  --project FILE    opens a project file (.cwpf) as the window's Open does;
                    keys missing from the file take their defaults. Anything
                    but a readable regular file with the section [SETTINGS]
                    is refused (exit 2). Given more than once, the files are
                    opened in turn.
  --set KEY=VALUE   writes one field, named by its project-file key, exactly as
                    writing it into the window does (choosing 16:9 recomputes the
                    height, setting one overlay kind clears the other, an empty
                    width, height or overlay height becomes 0).
                    Flags take 1 or 0 (any non-zero integer is set); integers are
                    decimal, or hexadecimal after $ or 0x; a flag or integer that
                    is not an integer takes the key's default. Keys:
                      YouTubeEdit PresetCB PresetDataCB WidthEdit HeightEdit
                      aspectCB WidescreenCB AutoplayCB HideVideoControlsCB
                      HideBrandingCB InsertTopBarCB TopColorEdit (#RRGGBB)
                      OverlayHeightEdit InsertImageOverlayCB ImageLocationEdit
                      ImageLinkEdit InsertCustomOverlayCB OverlayContentMemo
                    and the options for today's web:
                      PrivacyModeCB StartAtEdit (90, 1:30, 1:02:03, 1h2m3s)
                      MuteCB LoopCB ModernAttributesCB PlayerTitleEdit
                      LazyLoadCB ResponsiveCB LitePlayerCB
                    and the player keys:
                      EndAtEdit (as StartAtEdit) CaptionsCB
                      CaptionLanguageEdit InterfaceLanguageEdit (en, fr-ca)
                      PlaysInlineCB NoKeyboardCB NoFullscreenCB WhiteBarCB
                      CleanAddressCB
  --link URL        the video's web link; the same as --set YouTubeEdit=URL
  --time TIME       the time of day that names the snippet's element ids,
                    as HH:MM:SS.zzz (default: the local clock now)
  --save-project FILE
                    writes the resulting settings to a project file as the
                    window's Save does (the extension becomes .cwpf), before the
                    snippet is made: a refused input is still saved
  --output FILE     writes the snippet to FILE (UTF-8 with a byte-order mark)
                    instead of standard output
  --list-keys       lists the keys that --set takes, one a line
  --check           writes no snippet: asks the video service whether the
                    link's video exists and may be embedded on other sites, and
                    writes the answer (with the title and channel) to standard
                    output. This sends the video's address to the service.
  --oembed-url URL  the service's oEmbed address that --check asks (default
                    %1)
  --help            shows this text

Exit status:
  0  the snippet was written to standard output, byte for byte (CR LF line ends),
     or to the file of --output; with --check: the video may be embedded
  1  the input was refused; the reason is written to standard error; with
     --check also: the video does not exist or may not be embedded
  2  a bad option, unknown key or malformed time (usage on standard error), a
     value that cannot be converted, such as a colour that is not #RRGGBB (also
     in a project file), a file that cannot be opened as a project, or a file or
     standard output that cannot be written; with --check also: no usable
     answer came from the video service
)";

QString UsageText() {
    return QString::fromUtf8(Usage).arg(cw::DefaultOEmbedURL());
}

// The problem, a blank line and the whole usage go to standard error. Every caller returns this 2
// straight from main, which is the exit status for a bad option.
int UsageError(const QString& problem) {
    std::fprintf(stderr, "clipwright-cli: %s\n\n%s", qPrintable(problem), qPrintable(UsageText()));
    return 2;
}

// The text goes out as raw UTF-8 bytes, so no character in it is read as a format directive. The
// line ends in a bare newline.
void PrintLine(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

// Asks the oEmbed address about the video of the settings' link and reports the verdict.
int CheckVideo(const cw::PlayerSettings& settings, const QString& oembedURL) {
    // A link from which no video id can be taken is refused with exit 1 before any request is
    // sent, so nothing leaves the machine.
    const QString id = cw::ExtractVideoId(settings.YouTubeEdit);
    if (id.isEmpty()) {
        PrintLine(stderr, cw::BadLinkMessage);
        return 1;
    }
    // The reply's status and body are judged together. The verdict's message goes to standard
    // output whatever the verdict is.
    const cw::HttpReply reply = cw::HttpGet(cw::OEmbedRequestAddress(oembedURL, id));
    const cw::VideoCheckResult result = cw::JudgeOEmbedReply(reply.status, reply.body.toUtf8());
    PrintLine(stdout, result.message);
    // Embeddable gives 0, NotFound and NotEmbeddable give 1, and NoAnswer, or any other value,
    // falls through to the 2 below.
    switch (result.verdict) {
    case cw::VideoVerdict::Embeddable: return 0;
    case cw::VideoVerdict::NotFound:
    case cw::VideoVerdict::NotEmbeddable: return 1;
    case cw::VideoVerdict::NoAnswer: break;
    }
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // QCoreApplication supplies arguments(). mid(1) drops the program's own name, so args holds
    // only the options.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    cw::PlayerSettings settings;
    // The clock is read once, before parsing, so a --time given later replaces it and the default
    // stays fixed for the run.
    QTime time = QTime::currentTime();
    QString saveProjectPath;
    QString outputPath;
    bool check = false;
    QString oembedURL = cw::DefaultOEmbedURL();

    // Any cw::UserError raised by a step inside this block ends the run. Its message goes to
    // standard error and the exit status is 2.
    try {
        // Open's effects come first, as in the window, so that --set corrects a project.
        QStringList rest;
        // First pass. --help, --list-keys and --check act at once, and each --project is opened
        // where it stands. Every other option and its value is kept in rest, in order. For
        // example, "--set WidthEdit=640 --project a.cwpf" opens a.cwpf first and then sets the
        // width to 640.
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& arg = args[i];
            if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
                std::fputs(qPrintable(UsageText()), stdout);
                return 0;
            }
            // For shell completion: the keys as the program knows them, not as a text lists them.
            if (arg == QLatin1String("--list-keys")) {
                for (const cw::FieldInfo& info : cw::Fields)
                    std::printf("%s\n", info.key);
                return 0;
            }
            if (arg == QLatin1String("--check")) {
                check = true;
                continue;
            }
            // Only these options take a value. Anything not matched above and not in this list is
            // an unknown option.
            static const QStringList takingValue = {
                QStringLiteral("--set"),          QStringLiteral("--link"),
                QStringLiteral("--time"),         QStringLiteral("--project"),
                QStringLiteral("--save-project"), QStringLiteral("--output"),
                QStringLiteral("--oembed-url")};
            if (!takingValue.contains(arg))
                return UsageError(QStringLiteral("unknown option '%1'").arg(arg));
            // An option that takes a value but stands last on the line is a usage error.
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("%1 needs a value").arg(arg));
            // The next argument is always taken as the value, even when it starts with "--". So
            // "--output --check" writes to a file named "--check".
            const QString& value = args[++i];
            // An empty name would be standard output or a hidden ".cwpf", never what was meant.
            const bool takesFile = arg == QLatin1String("--project") ||
                                   arg == QLatin1String("--save-project") ||
                                   arg == QLatin1String("--output");
            if (takesFile && value.isEmpty())
                return UsageError(QStringLiteral("%1 needs a file name").arg(arg));
            // Each project is opened on top of the settings so far, so several --project options
            // are applied in turn.
            if (arg == QLatin1String("--project"))
                settings = cw::OpenProject(value, settings);
            else
                rest << arg << value;
        }

        // Second pass. rest holds option and value pairs, so i steps by 2. The pairs are applied
        // in the order given, so a later one wins: "--link A --set YouTubeEdit=B" ends with B.
        for (qsizetype i = 0; i < rest.size(); i += 2) {
            const QString& arg = rest[i];
            const QString& value = rest[i + 1];
            if (arg == QLatin1String("--link")) {
                cw::WriteStoredValue(settings, cw::Field::YouTubeEdit, value);
            } else if (arg == QLatin1String("--time")) {
                // The form with milliseconds is tried first, then the form without them.
                // "12:00:05" passes the second form, while "12:00" fails both and exits with 2.
                time = QTime::fromString(value, QStringLiteral("HH:mm:ss.zzz"));
                if (!time.isValid())
                    time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
                if (!time.isValid())
                    return UsageError(QStringLiteral("malformed time '%1'").arg(value));
            } else if (arg == QLatin1String("--save-project")) {
                // The last --save-project given wins, and its name always gets the project
                // extension.
                saveProjectPath = cw::ForceExtension(value, cw::ProjectExtension);
            } else if (arg == QLatin1String("--output")) {
                outputPath = value;
            } else if (arg == QLatin1String("--oembed-url")) {
                oembedURL = value;
            } else {
                const qsizetype eq = value.indexOf(QLatin1Char('='));
                if (eq < 0)
                    return UsageError(QStringLiteral("--set needs KEY=VALUE, not '%1'").arg(value));
                const cw::FieldInfo* info = cw::FindField(value.left(eq));
                if (!info)
                    return UsageError(QStringLiteral("unknown key '%1'").arg(value.left(eq)));
                cw::WriteStoredValue(settings, info->field, value.mid(eq + 1));
            }
        }

        // This is checked only after every option has been read, so the order of --check and
        // --output does not matter, and nothing has been saved yet.
        if (check && !outputPath.isEmpty())
            return UsageError(
                QStringLiteral("--check writes no snippet, so --output cannot go with it"));

        // The project is saved before the check and before the snippet is made. Settings that are
        // refused later, or that are only checked, are still written.
        if (!saveProjectPath.isEmpty())
            cw::SaveProject(saveProjectPath, settings);
        if (check)
            return CheckVideo(settings, oembedURL);

        // When ok is false, text holds the reason instead of a snippet. The time of day only names
        // the snippet's element ids.
        const cw::EmbedCode code = cw::GenerateEmbedCode(settings, time);
        if (!code.ok) {
            PrintLine(stderr, code.text);
            return 1;
        }
        // With --output, the snippet goes only to the file and standard output stays empty.
        if (!outputPath.isEmpty()) {
            cw::WriteOutputFile(outputPath, code.text);
            return 0;
        }
        // The bytes go out exactly as produced, keeping the snippet's own CR LF line ends. No
        // newline is added after them.
        const QByteArray bytes = code.text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        // A full disk shows only here: a snippet cut short is no success.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            // strerror(errno) gives the reason as the C library last recorded it.
            PrintLine(stderr, QStringLiteral("Cannot write to standard output. %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
            return 2;
        }
        return 0;
    } catch (const cw::UserError& error) {
        PrintLine(stderr, error.message());
        return 2;
    }
}
