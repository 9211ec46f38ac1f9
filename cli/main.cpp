// clipwright-cli: the embed code generator without a window.

#include "core/EmbedCode.h"
#include "core/Errors.h"
#include "core/SettingsFields.h"
#include "core/WriteEffects.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTime>
#include <cstdio>

namespace {

const char* const Usage =
    R"(Usage: clipwright-cli [--set KEY=VALUE]... [--link URL] [--time HH:MM:SS.zzz]

Writes the embed code of a YouTube video player to standard output.

Starts from the settings of a newly opened Clipwright window, then applies the
options in the order given:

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
  --link URL        the video's web link; the same as --set YouTubeEdit=URL
  --time TIME       the time of day that names the snippet's element ids,
                    as HH:MM:SS.zzz (default: the local clock now)
  --help            shows this text

Exit status:
  0  the snippet was written to standard output, byte for byte (CR LF line ends)
  1  the input was refused; the reason is written to standard error
  2  a bad option, unknown key or malformed time (usage on standard error), or a
     value that cannot be converted, such as a colour that is not #RRGGBB
)";

int UsageError(const QString& problem) {
    std::fprintf(stderr, "clipwright-cli: %s\n\n%s", qPrintable(problem), Usage);
    return 2;
}

void PrintLine(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    cw::PlayerSettings settings;
    QTime time = QTime::currentTime();

    try {
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& arg = args[i];
            if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
                std::fputs(Usage, stdout);
                return 0;
            }
            const bool takesValue = arg == QLatin1String("--set") ||
                                    arg == QLatin1String("--link") ||
                                    arg == QLatin1String("--time");
            if (!takesValue)
                return UsageError(QStringLiteral("unknown option '%1'").arg(arg));
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("%1 needs a value").arg(arg));
            const QString value = args[++i];
            if (arg == QLatin1String("--link")) {
                cw::WriteStoredValue(settings, cw::Field::YouTubeEdit, value);
            } else if (arg == QLatin1String("--time")) {
                time = QTime::fromString(value, QStringLiteral("HH:mm:ss.zzz"));
                if (!time.isValid())
                    time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
                if (!time.isValid())
                    return UsageError(QStringLiteral("malformed time '%1'").arg(value));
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
    } catch (const cw::UserError& error) {
        PrintLine(stderr, error.message());
        return 2;
    }

    const cw::EmbedCode code = cw::GenerateEmbedCode(settings, time);
    if (!code.ok) {
        PrintLine(stderr, code.text);
        return 1;
    }
    const QByteArray bytes = code.text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}
