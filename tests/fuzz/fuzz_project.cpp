// Opening a project from arbitrary bytes, as Open and --project do: it gives a record, the
// conversion error or "not a project file", never anything else; and a record that opened
// saves and opens again unchanged.

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "core/Errors.h"
#include "files/ProjectFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = WriteFuzzFile("fuzz.cwpf", bytes);
    cw::PlayerSettings opened;
    try {
        opened = cw::OpenProject(path, cw::PlayerSettings());
    } catch (const cw::ConversionError& e) {
        FUZZ_CHECK(e.message().endsWith(QStringLiteral("'' is not a valid integer value")));
        return 0;
    } catch (const cw::FileError& e) {
        // A regular file that opens: only the want of a section can refuse it.
        FUZZ_CHECK(e.message() ==
                   QStringLiteral("\"%1\" is not a Clipwright project file.").arg(path));
        return 0;
    }
    const QString saved = WriteFuzzFile("saved.cwpf", QByteArray());
    cw::SaveProject(saved, opened);
    const cw::PlayerSettings reopened = cw::OpenProject(saved, cw::PlayerSettings());
    if (!(reopened == opened)) {
        std::fprintf(stderr, "round trip changed the record; saved file:\n%s\n",
                     ReadFuzzFile(saved).constData());
        FUZZ_CHECK(false);
    }
    return 0;
}
