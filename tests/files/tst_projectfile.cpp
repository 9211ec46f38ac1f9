/*
 * Exercises SaveProject and OpenProject, which keep a PlayerSettings record as a [SETTINGS]
 * section in an INI-style project file. The tests cover the round trip of every stored field, the
 * fixed key order and memo continuation lines of a fresh save, saving into an existing file while
 * keeping lines the program does not own, encodings (UTF-8, a Windows code page, UTF-16 in either
 * byte order), line ends, the rules applied when a file is opened, and failures that must leave
 * both the file and the caller's record untouched. Stored turns a record into text so that a
 * failed comparison shows the key that differs. Every file lives in one QTemporaryDir and is named
 * through path().
 */
#include "FileFixture.h"
#include "core/Errors.h"
#include "core/SettingsFields.h"
#include "files/IniFile.h"
#include "files/ProjectFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace cw;

// Lets PlayerSettings serve as a QTest data column in the _data functions.
Q_DECLARE_METATYPE(cw::PlayerSettings)

namespace {

// The eighteen stored fields, one "key=value" per line, for readable failure output.
QString Stored(const PlayerSettings& s) {
    QStringList lines;
    // Walks the Fields table, so the lines follow table order and cover only the fields it lists.
    // CustomCB and StandardCB have no key in the saved layout, so only whole-record comparisons
    // check them.
    for (const FieldInfo& info : Fields)
        lines << QLatin1String(info.key) + QLatin1Char('=') + StoredValue(s, info.field);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestProjectFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void lineEndsOfEveryKind_data();
    void lineEndsOfEveryKind();
    void lineBreaksInTextsRoundTrip();
    void savedFileLayout();
    void saveKeepsForeignLines();
    void shorterMemoRemovesLeftoverLines();
    void windows1252File();
    void strayByteSpoilsOnlyItsLine();
    void utf16File_data();
    void utf16File();
    void openEdgeCases_data();
    void openEdgeCases();
    void openRefusesWhatIsNoProject_data();
    void openRefusesWhatIsNoProject();
    void openIsWholeOrNothing_data();
    void openIsWholeOrNothing();
    void failedSave();

private:
    // Names are reused across data rows, so a slot that needs a fresh file has to remove the old
    // one itself.
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestProjectFile::roundTrip_data() {
    QTest::addColumn<PlayerSettings>("record");

    // The default record must survive too: a save writes every key even when nothing has changed.
    QTest::newRow("defaults") << PlayerSettings{};

    PlayerSettings custom;
    // The link mixes '=', ';', '[' and ']' with a query string, so INI syntax inside a value must
    // be stored and read back unchanged.
    custom.YouTubeEdit = QStringLiteral("https://youtu.be/AbCdEfGhIjK?t=1&x=[a];b");
    custom.PresetCB = false;
    custom.CustomCB = true;
    // -1 is the value that selects no preset, which is also what an out-of-range row becomes on
    // open (see openEdgeCases).
    custom.PresetDataCB = -1;
    custom.WidthEdit = QStringLiteral("1000");
    custom.HeightEdit = QStringLiteral("400");
    custom.aspectCB = false;
    custom.WidescreenCB = false;
    custom.StandardCB = true;
    custom.AutoplayCB = false;
    custom.HideVideoControlsCB = false;
    custom.HideBrandingCB = false;
    custom.InsertTopBarCB = false;
    // The record holds the colour as an integer, but the file holds '#' and six hex digits with
    // the digit pairs in reverse order: #ff00ab reads as 0xAB00FF. This value checks that
    // conversion in both directions.
    custom.TopColorEdit = 0xAB00FF;
    custom.OverlayHeightEdit = QStringLiteral("0");
    custom.InsertCustomOverlayCB = true;
    // The memo holds CR LF lines, an empty line, and text that looks like a section header and a
    // key. All of it must stay inside the memo when the file is read back.
    custom.OverlayContentMemo =
        QStringLiteral("<div class=\"a\">\r\n  <b>x = 1;</b>\r\n\r\n[SETTINGS]\r\nKey=v\r\n</div>");
    custom.PrivacyModeCB = custom.MuteCB = custom.LoopCB = true;
    custom.ModernAttributesCB = custom.LazyLoadCB = custom.ResponsiveCB = true;
    custom.StartAtEdit = QStringLiteral("1:30");
    // Blanks at both ends and quotes inside the value must come back exactly.
    custom.PlayerTitleEdit = QStringLiteral(" \"My\" player ");
    custom.LitePlayerCB = custom.CaptionsCB = custom.PlaysInlineCB = custom.NoKeyboardCB = true;
    custom.NoFullscreenCB = custom.WhiteBarCB = custom.CleanAddressCB = true;
    custom.EndAtEdit = QStringLiteral("2:00");
    custom.CaptionLanguageEdit = QStringLiteral("fr-ca");
    // A language tag does not have to be valid; it is stored as typed, spaces included.
    custom.InterfaceLanguageEdit = QStringLiteral(" not a tag ");
    QTest::newRow("every field changed, multi-line HTML") << custom;

    PlayerSettings blanks;
    blanks.YouTubeEdit = QStringLiteral("  https://youtu.be/AbCdEfGhIjK  ");
    // Windows1252File shows that quotes around a hand-written value are removed on open. A value
    // whose own text starts and ends with quotes must therefore be saved so that its quotes
    // survive.
    blanks.ImageLocationEdit = QStringLiteral("\"quoted\"");
    blanks.ImageLinkEdit = QStringLiteral("'single'");
    blanks.InsertImageOverlayCB = true;
    // Each memo line keeps its blanks, including a last line that is only a tab.
    blanks.OverlayContentMemo = QStringLiteral("  first line \r\n\"second\"\r\n\t");
    QTest::newRow("blanks and quotes") << blanks;

    PlayerSettings odd;
    odd.YouTubeEdit = QStringLiteral("a=b;c[d]e");
    odd.WidthEdit = QStringLiteral("12a"); // a width that is no number is kept as it stands
    // After "Key=", a value that starts with ';' or looks like a section header must not be taken
    // for a comment or a new section.
    odd.ImageLocationEdit = QStringLiteral(";comment-like");
    odd.ImageLinkEdit = QStringLiteral("[section-like]");
    // Leading empty memo lines must survive. The trailing CR LF means an empty last line, which
    // also has to be written and read back.
    odd.OverlayContentMemo = QStringLiteral("\r\n\r\nafter two empty lines\r\n");
    QTest::newRow("=, ; and [, empty lines") << odd;

    PlayerSettings wide;
    // The last character needs a surrogate pair in a QString; it must be saved and read back
    // intact.
    wide.YouTubeEdit = QStringLiteral("https://youtu.be/\u00E9\u20AC\u4E2D\U0001F600");
    // Values of 10,000 characters check that nothing cuts a long line short, for a one-line field
    // and for a memo whose first line is non-ASCII.
    wide.ImageLocationEdit = QString(10000, QLatin1Char('i'));
    wide.OverlayContentMemo =
        QString(10000, QChar(0x00E9)) + QStringLiteral("\r\n") + QString(10000, QLatin1Char('m'));
    QTest::newRow("non-ASCII, 10,000 characters") << wide;
}

void TestProjectFile::roundTrip() {
    QFETCH(PlayerSettings, record);
    const QString file = path("round.cwpf");
    // Every row uses the same name. A save into an existing file keeps the lines it does not own,
    // so the previous row's file is removed first.
    QFile::remove(file);
    SaveProject(file, record);
    // Opened over a window that holds other values, as after the user changed them.
    PlayerSettings other;
    other.YouTubeEdit = QStringLiteral("other");
    other.OverlayContentMemo = QStringLiteral("other\r\nlines\r\nhere\r\nand more");
    other.ImageLinkEdit = QStringLiteral("other");
    // other holds different texts and a longer memo. Any value that came from it instead of the
    // file would show as a mismatch.
    const PlayerSettings opened = OpenProject(file, other);
    QCOMPARE(Stored(opened), Stored(record));
    // Saving the same record again leaves the file as it was.
    const QByteArray first = ReadBytes(file);
    // Saving unchanged values must give the same bytes again, so key order, continuation lines and
    // line-end markers stay stable from one save to the next.
    SaveProject(file, opened);
    QCOMPARE(ReadBytes(file), first);
}

void TestProjectFile::lineEndsOfEveryKind_data() {
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR alone, as old Mac editors write") << QByteArray("\r");
}

void TestProjectFile::lineEndsOfEveryKind() {
    QFETCH(QByteArray, eol);
    const QString file = path("eol.cwpf");
    // The sample is written with LF, and then every LF is replaced by the row's line end, so the
    // same keys are tested under each kind.
    WriteBytes(file, QByteArray("[SETTINGS]\nWidthEdit=1000\nYouTubeEdit=link\n"
                                "OverlayContentMemo=a\nOverlayContentMemo.2=b\n")
                         .replace("\n", eol));
    PlayerSettings expected;
    expected.WidthEdit = QStringLiteral("1000");
    expected.YouTubeEdit = QStringLiteral("link");
    // Continuation lines are joined with CR LF in the record, whatever line end the file uses.
    expected.OverlayContentMemo = QStringLiteral("a\r\nb");
    // With an empty current record, every key the file lacks must come out at its default.
    const PlayerSettings opened = OpenProject(file, {});
    QCOMPARE(Stored(opened), Stored(expected));
    // The keys that the save adds follow the file's own line ends.
    SaveProject(file, opened);
    const QByteArray saved = ReadBytes(file);
    // Worked count: one line per table key, plus the [SETTINGS] header and the
    // OverlayContentMemo.2 continuation line, which together make the +2.
    QCOMPARE(saved.count(eol), qsizetype(Fields.size()) + 2);
    QCOMPARE(Stored(OpenProject(file, {})), Stored(expected));
}

void TestProjectFile::lineBreaksInTextsRoundTrip() {
    // A one-line field that holds a line break (typed on the command line, or pasted) gets it
    // back as it was, whatever its kind.
    PlayerSettings s;
    s.YouTubeEdit = QStringLiteral("a\nb");
    // This value mixes CR, CR LF and LF, so its marker below lists three kinds.
    s.ImageLinkEdit = QStringLiteral("x\ry\r\nz\n");
    // A text whose only break is CR LF needs no marker; the memo lines are joined the same way.
    s.ImageLocationEdit = QStringLiteral("\r\n");
    s.OverlayContentMemo = QStringLiteral("one\r\ntwo");
    const QString file = path("breaks.cwpf");
    SaveProject(file, s);
    const PlayerSettings opened = OpenProject(file, {});
    QCOMPARE(opened.YouTubeEdit, s.YouTubeEdit);
    QCOMPARE(opened.ImageLinkEdit, s.ImageLinkEdit);
    QCOMPARE(opened.ImageLocationEdit, s.ImageLocationEdit);
    QCOMPARE(Stored(opened), Stored(s));
    // Only the texts with other breaks than CR LF say so.
    const QByteArray bytes = ReadBytes(file);
    // A one-line field whose breaks are not all CR LF gets a companion key "<field>.LineEnds"
    // naming the kinds it holds. The key sits on its own LF-ended line, like every line of a new
    // file.
    QVERIFY(bytes.contains("\nYouTubeEdit.LineEnds=LF\n"));
    QVERIFY(bytes.contains("\nImageLinkEdit.LineEnds=CR CRLF LF\n"));
    QVERIFY(!bytes.contains("ImageLocationEdit.LineEnds"));
    QVERIFY(!bytes.contains("OverlayContentMemo.LineEnds"));
    // Once the text has no such break, its line ends key goes.
    s.YouTubeEdit = QStringLiteral("a");
    SaveProject(file, s);
    QVERIFY(!ReadBytes(file).contains("YouTubeEdit.LineEnds"));
    QCOMPARE(Stored(OpenProject(file, {})), Stored(s));
}

void TestProjectFile::savedFileLayout() {
    PlayerSettings s;
    s.YouTubeEdit = QStringLiteral("https://youtu.be/AbCdEfGhIjK");
    s.InsertCustomOverlayCB = true;
    s.OverlayContentMemo = QStringLiteral("<b>one</b>\r\ntwo\r\nthree");
    const QString file = path("layout.cwpf");
    // A new file starts with the section and has no byte order mark. It uses LF and bare
    // "key=value" lines with no blanks or quotes; flags are 1 or 0, and the colour is '#' plus
    // hex. The memo's extra lines follow its first line as .2 and .3.
    SaveProject(file, s);
    // Table order, plain values; a reader that knows only one line per key sees the first.
    QCOMPARE(ReadBytes(file), QByteArray("[SETTINGS]\n"
                                         "YouTubeEdit=https://youtu.be/AbCdEfGhIjK\n"
                                         "PresetCB=1\n"
                                         "PresetDataCB=2\n"
                                         "WidthEdit=640\n"
                                         "HeightEdit=360\n"
                                         "aspectCB=1\n"
                                         "WidescreenCB=1\n"
                                         "AutoplayCB=1\n"
                                         "HideVideoControlsCB=1\n"
                                         "HideBrandingCB=1\n"
                                         "InsertTopBarCB=1\n"
                                         "TopColorEdit=#808080\n"
                                         "OverlayHeightEdit=50\n"
                                         "InsertImageOverlayCB=0\n"
                                         "ImageLocationEdit=\n"
                                         "ImageLinkEdit=\n"
                                         "InsertCustomOverlayCB=1\n"
                                         "OverlayContentMemo=<b>one</b>\n"
                                         "OverlayContentMemo.2=two\n"
                                         "OverlayContentMemo.3=three\n"
                                         "PrivacyModeCB=0\n"
                                         "StartAtEdit=\n"
                                         "MuteCB=0\n"
                                         "LoopCB=0\n"
                                         "ModernAttributesCB=0\n"
                                         "PlayerTitleEdit=YouTube video player\n"
                                         "LazyLoadCB=0\n"
                                         "ResponsiveCB=0\n"
                                         "LitePlayerCB=0\n"
                                         "EndAtEdit=\n"
                                         "CaptionsCB=0\n"
                                         "CaptionLanguageEdit=\n"
                                         "InterfaceLanguageEdit=\n"
                                         "PlaysInlineCB=0\n"
                                         "NoKeyboardCB=0\n"
                                         "NoFullscreenCB=0\n"
                                         "WhiteBarCB=0\n"
                                         "CleanAddressCB=0\n"));
}

void TestProjectFile::saveKeepsForeignLines() {
    const QString file = path("foreign.cwpf");
    // Before the save the file holds a comment ahead of the section, a key the program does not
    // know, a known key in other letter case with blanks around '=', an empty line, and a second
    // section that repeats a program key name.
    const QByteArray before = "; my player\r\n"
                              "[SETTINGS]\r\n"
                              "Comment = mine, not the program's\r\n"
                              "widthedit = 123\r\n"
                              "\r\n"
                              "[Notes]\r\n"
                              "YouTubeEdit=not this one\r\n";
    WriteBytes(file, before);
    PlayerSettings s;
    s.WidthEdit = QStringLiteral("800");
    SaveProject(file, s);
    const QByteArray after = ReadBytes(file);
    // The known key is changed in place, keeping its spelling and the blanks around '='. The keys
    // that were missing are added in table order after the section's last key, ahead of the empty
    // line, and end in the file's own CR LF.
    QVERIFY2(after.startsWith("; my player\r\n"
                              "[SETTINGS]\r\n"
                              "Comment = mine, not the program's\r\n"
                              "widthedit = 800\r\n"
                              "YouTubeEdit=\r\n"
                              "PresetCB=1\r\n"),
             after.constData());
    // The YouTubeEdit line under [Notes] stays as it was: only keys inside [SETTINGS] are written.
    QVERIFY2(after.endsWith("OverlayContentMemo=\r\n"
                            "PrivacyModeCB=0\r\n"
                            "StartAtEdit=\r\n"
                            "MuteCB=0\r\n"
                            "LoopCB=0\r\n"
                            "ModernAttributesCB=0\r\n"
                            "PlayerTitleEdit=YouTube video player\r\n"
                            "LazyLoadCB=0\r\n"
                            "ResponsiveCB=0\r\n"
                            "LitePlayerCB=0\r\n"
                            "EndAtEdit=\r\n"
                            "CaptionsCB=0\r\n"
                            "CaptionLanguageEdit=\r\n"
                            "InterfaceLanguageEdit=\r\n"
                            "PlaysInlineCB=0\r\n"
                            "NoKeyboardCB=0\r\n"
                            "NoFullscreenCB=0\r\n"
                            "WhiteBarCB=0\r\n"
                            "CleanAddressCB=0\r\n"
                            "\r\n"
                            "[Notes]\r\n"
                            "YouTubeEdit=not this one\r\n"),
             after.constData());
    QCOMPARE(after.count("\r\n"), 7 + 17 + 18); // the 17 classic keys that were missing, 18 new
}

void TestProjectFile::shorterMemoRemovesLeftoverLines() {
    const QString file = path("memo.cwpf");
    PlayerSettings s;
    s.OverlayContentMemo = QStringLiteral("1\r\n2\r\n3\r\n4");
    // Four memo lines are saved as OverlayContentMemo plus .2, .3 and .4.
    SaveProject(file, s);
    // A continuation beyond a gap, as a hand edit may leave one, goes too.
    IniFile ini(file);
    ini.writeString(QStringLiteral("SETTINGS"), QStringLiteral("overlaycontentmemo.9"),
                    QStringLiteral("9"));
    ini.save();

    s.OverlayContentMemo = QStringLiteral("one\r\ntwo");
    SaveProject(file, s);
    // After the two-line save the memo reads back exactly, and no .3 or stray .9 line remains.
    QCOMPARE(OpenProject(file, {}).OverlayContentMemo, s.OverlayContentMemo);
    QVERIFY(!ReadBytes(file).contains(".3="));
    QVERIFY(!ReadBytes(file).contains(".9="));

    s.OverlayContentMemo.clear();
    SaveProject(file, s);
    // An empty memo still writes its first key, with an empty value, and no continuation line
    // follows it.
    QVERIFY(ReadBytes(file).contains("\nOverlayContentMemo=\nPrivacyModeCB=0\n"));
}

void TestProjectFile::windows1252File() {
    // As saved on Windows: ANSI code page, CR LF, keys in other letter case, blanks, quotes.
    const QString file = path("windows.cwpf");
    // These bytes are not valid UTF-8, so the file is read in the Windows code page. The expected
    // strings below are what the bytes mean there.
    WriteBytes(file, "; caf\xE9\r\n"
                     "[Settings]\r\n"
                     "youtubeedit = https://youtu.be/AbCdEfGhIjK\r\n"
                     "PRESETCB=0\r\n"
                     "presetdatacb=-1\r\n"
                     "WidthEdit=1000\r\n"
                     "HEIGHTEDIT=400\r\n"
                     "topcoloredit=#ff00ab\r\n"
                     "ImageLocationEdit=\"Caf\xE9 \x80 5.png\"\r\n"
                     "insertcustomoverlaycb=1\r\n"
                     "overlaycontentmemo=<p>\x93Gr\xFC\xDF\x65\x94</p>\r\n");
    PlayerSettings current;
    current.OverlayContentMemo = QStringLiteral("old");
    // current holds a memo of its own, but the file's memo must replace it.
    const PlayerSettings s = OpenProject(file, current);
    // Keys match in any letter case, and blanks around '=' are not part of the value.
    QCOMPARE(s.YouTubeEdit, QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    QCOMPARE(s.PresetCB, false);
    QCOMPARE(s.PresetDataCB, -1);
    QCOMPARE(s.WidthEdit, QStringLiteral("1000"));
    QCOMPARE(s.HeightEdit, QStringLiteral("400"));
    // Worked: "#ff00ab" has its digit pairs reversed into 0xAB00FF.
    QCOMPARE(s.TopColorEdit, 0xAB00FF);
    // The double quotes around the value are removed on open.
    QCOMPARE(s.ImageLocationEdit, QStringLiteral("Caf\u00E9 \u20AC 5.png"));
    QCOMPARE(s.InsertCustomOverlayCB, true);
    QCOMPARE(s.OverlayContentMemo, QStringLiteral("<p>\u201CGr\u00FC\u00DF\x65\u201D</p>"));

    // Saved again, the lines whose text stays keep their bytes; a line that changes is UTF-8.
    SaveProject(file, s);
    const QByteArray saved = ReadBytes(file);
    QVERIFY2(saved.startsWith("; caf\xE9\r\n[Settings]\r\n"
                              "youtubeedit = https://youtu.be/AbCdEfGhIjK\r\n"),
             saved.constData());
    // ImageLocationEdit lost its quotes, so its line changes and is written in UTF-8. The memo
    // line, whose text is the same, keeps its code-page bytes, which leaves one file with two
    // encodings, line by line.
    QVERIFY(saved.contains("\r\nImageLocationEdit=Caf\xC3\xA9 \xE2\x82\xAC 5.png\r\n"));
    QVERIFY(saved.contains("\r\noverlaycontentmemo=<p>\x93Gr\xFC\xDF\x65\x94</p>\r\n"));
    // The file with mixed lines must still read back as s.
    QCOMPARE(Stored(OpenProject(file, {})), Stored(s));
}

void TestProjectFile::strayByteSpoilsOnlyItsLine() {
    // A UTF-8 file with one byte that is not UTF-8, in a section of someone else's.
    const QString file = path("stray.cwpf");
    // Valid UTF-8 with characters of two, three and three bytes.
    const QByteArray text = "Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC";
    // The one byte that cannot be UTF-8 sits in a foreign section ahead of [SETTINGS].
    const QByteArray stray = "[Notes]\nby \xFF\n";
    WriteBytes(file, stray + "[SETTINGS]\nYouTubeEdit=" + text + "\nWidthEdit=800\n");
    PlayerSettings s = OpenProject(file, {});
    // The program's own lines are still read as UTF-8, so one bad byte elsewhere does not switch
    // the whole file to the code page.
    QCOMPARE(s.YouTubeEdit, QString::fromUtf8(text));
    QCOMPARE(s.WidthEdit, QStringLiteral("800"));
    s.WidthEdit = QStringLiteral("900");
    SaveProject(file, s);
    const QByteArray saved = ReadBytes(file);
    // The foreign line keeps its exact bytes, the stray one included; only WidthEdit changes.
    QVERIFY(saved.startsWith(stray + "[SETTINGS]\nYouTubeEdit=" + text + "\nWidthEdit=900\n"));
    QCOMPARE(Stored(OpenProject(file, {})), Stored(s));
}

void TestProjectFile::utf16File_data() {
    QTest::addColumn<QByteArray>("bytes");
    // What the Windows profile routines read and write natively.
    const QString text = QStringLiteral("[SETTINGS]\r\nYouTubeEdit=Caf\u00E9 \u20AC "
                                        "\u65E5\u672C\r\nWidthEdit=800\r\n; note\r\n");
    QByteArray le = "\xFF\xFE";
    QByteArray be = "\xFE\xFF";
    // Every character here is a single UTF-16 unit, so splitting each QChar into a low and a high
    // byte, after the two-byte mark for that order, gives the exact file.
    for (QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16LE") << le;
    QTest::newRow("UTF-16BE") << be;
}

void TestProjectFile::utf16File() {
    QFETCH(QByteArray, bytes);
    const QString file = path("utf16.cwpf");
    WriteBytes(file, bytes);
    PlayerSettings s = OpenProject(file, {});
    QCOMPARE(s.YouTubeEdit, QStringLiteral("Caf\u00E9 \u20AC \u65E5\u672C"));
    QCOMPARE(s.WidthEdit, QStringLiteral("800"));
    // Saved back whole in one encoding, other lines' text kept, and it reads the same.
    s.HeightEdit = QStringLiteral("450");
    SaveProject(file, s);
    const QByteArray saved = ReadBytes(file);
    // The whole file is rewritten in UTF-8 with no mark at the start. It keeps CR LF and the
    // comment line, and no zero byte from the UTF-16 form may remain.
    QVERIFY2(saved.startsWith("[SETTINGS]\r\nYouTubeEdit=Caf\xC3\xA9 \xE2\x82\xAC "
                              "\xE6\x97\xA5\xE6\x9C\xAC\r\nWidthEdit=800\r\n"),
             saved.constData());
    QVERIFY(saved.contains("\r\n; note\r\n"));
    QVERIFY(!saved.contains('\0'));
    QCOMPARE(Stored(OpenProject(file, {})), Stored(s));
}

void TestProjectFile::openEdgeCases_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<PlayerSettings>("current");
    QTest::addColumn<PlayerSettings>("expected");

    const PlayerSettings d;
    // The template holds only these eighteen keys, all at default values. Each row changes one
    // line through with(), and every key that is not listed must take its default.
    const QByteArray allKeys = "[SETTINGS]\n"
                               "YouTubeEdit=link\n"
                               "PresetCB=1\n"
                               "PresetDataCB=2\n"
                               "WidthEdit=640\n"
                               "HeightEdit=360\n"
                               "aspectCB=1\n"
                               "WidescreenCB=1\n"
                               "AutoplayCB=1\n"
                               "HideVideoControlsCB=1\n"
                               "HideBrandingCB=1\n"
                               "InsertTopBarCB=1\n"
                               "TopColorEdit=#808080\n"
                               "OverlayHeightEdit=50\n"
                               "InsertImageOverlayCB=0\n"
                               "ImageLocationEdit=\n"
                               "ImageLinkEdit=\n"
                               "InsertCustomOverlayCB=0\n"
                               "OverlayContentMemo=\n";
    // The template is copied first, because QByteArray::replace changes its own object; each row
    // gets a fresh variant.
    auto with = [&](const char* from, const char* to) {
        return QByteArray(allKeys).replace(from, to);
    };
    PlayerSettings linked = d;
    linked.YouTubeEdit = QStringLiteral("link");

    PlayerSettings e = linked;
    e.TopColorEdit = 0xFFFFFF;
    // An empty colour gives white, not the default grey, so an empty key and a missing key differ.
    QTest::newRow("empty colour is white") << with("=#808080", "=") << d << e;

    PlayerSettings dark = d;
    dark.TopColorEdit = 0x102030;
    // A missing key takes its default, not the current value: current is dark, yet grey is
    // expected.
    QTest::newRow("missing colour is grey") << with("TopColorEdit=#808080\n", "") << dark << linked;

    e = linked;
    e.PresetDataCB = -1;
    // 7 is not kept as a row; the record gets -1, so no preset is selected.
    QTest::newRow("preset row 7 selects none")
        << with("PresetDataCB=2", "PresetDataCB=7") << d << e;

    e = linked;
    e.WidthEdit = QStringLiteral("0");
    // An empty width reads as 0 and is kept as the text "0".
    QTest::newRow("empty width shows 0") << with("WidthEdit=640", "WidthEdit=") << d << e;

    e = linked;
    e.AutoplayCB = true;
    PlayerSettings noAutoplay = d;
    noAutoplay.AutoplayCB = false;
    // A flag value that is no integer falls back to the flag's default (on), not to current's off.
    QTest::newRow("flag that is no integer takes its default")
        << with("AutoplayCB=1", "AutoplayCB=yes") << noAutoplay << e;

    // The 16:9 rule runs when the file selects Widescreen over Standard.
    PlayerSettings standard = d;
    standard.WidescreenCB = false;
    standard.StandardCB = true;
    const QByteArray wide1000 =
        with("WidthEdit=640\nHeightEdit=360", "WidthEdit=1000\nHeightEdit=400");
    e = linked;
    e.WidthEdit = QStringLiteral("1000");
    // Worked: 1000 × 9 / 16 = 562.5, and the expected height is 562.
    e.HeightEdit = QStringLiteral("562");
    QTest::newRow("16:9 rule on open") << wide1000 << standard << e;
    // With Widescreen already chosen in current, the file's 400 stays as it is.
    e.HeightEdit = QStringLiteral("400");
    QTest::newRow("Widescreen already selected: no rule") << wide1000 << d << e;

    e = linked;
    e.InsertCustomOverlayCB = true;
    // When the file sets both overlay flags, only the custom one stays on.
    QTest::newRow("both overlay flags: custom wins")
        << with("InsertImageOverlayCB=0", "InsertImageOverlayCB=1")
               .replace("InsertCustomOverlayCB=0", "InsertCustomOverlayCB=1")
        << d << e;
    e = linked;
    e.InsertImageOverlayCB = true;
    PlayerSettings customOn = d;
    customOn.InsertCustomOverlayCB = true;
    // The file's InsertCustomOverlayCB=0 clears current's custom overlay, and only the banner flag
    // ends up on.
    QTest::newRow("banner flag alone")
        << with("InsertImageOverlayCB=0", "InsertImageOverlayCB=1") << customOn << e;

    // PresetCB 0 over Presets leaves neither radio button selected.
    e = linked;
    e.PresetCB = false;
    e.CustomCB = false;
    QTest::newRow("PresetCB 0 clears the pair") << with("PresetCB=1", "PresetCB=0") << d << e;

    PlayerSettings filled;
    filled.YouTubeEdit = QStringLiteral("x");
    filled.ImageLocationEdit = QStringLiteral("x");
    filled.ImageLinkEdit = QStringLiteral("x");
    filled.OverlayContentMemo = QStringLiteral("x");
    filled.AutoplayCB = false;
    filled.TopColorEdit = 0;
    // A lower-case section name is accepted. Every text, flag and colour in current is replaced by
    // its default; none is kept.
    QTest::newRow("only the section: defaults") << QByteArray("[settings]\n") << filled << d;
}

void TestProjectFile::openEdgeCases() {
    QFETCH(QByteArray, content);
    QFETCH(PlayerSettings, current);
    QFETCH(PlayerSettings, expected);
    const QString file = path("edge.cwpf");
    WriteBytes(file, content);
    const PlayerSettings opened = OpenProject(file, current);
    // Stored shows first which key differs.
    QCOMPARE(Stored(opened), Stored(expected));
    QCOMPARE(opened, expected); // the radio partners too
}

void TestProjectFile::openRefusesWhatIsNoProject_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // Writes the file while the rows are built and returns the expected message, so the file
    // exists with these bytes when the slot runs.
    const auto notProject = [this](const char* name, const QByteArray& bytes) {
        WriteBytes(path(name), bytes);
        return QStringLiteral("\"%1\" is not a Clipwright project file.").arg(path(name));
    };
    const auto cannotOpen = [](const QString& file, const char* reason) {
        return QStringLiteral("Cannot open file \"%1\". %2").arg(file, QLatin1String(reason));
    };
    // Only a file with a [SETTINGS] section counts as a project. An empty file, text with a
    // key-like line outside any section, and a file with another section are all refused with the
    // same message.
    QTest::newRow("empty file") << path("empty") << notProject("empty", QByteArray());
    QTest::newRow("text file") << path("notes.txt")
                               << notProject("notes.txt", "Dear diary,\nYouTubeEdit=x\n");
    QTest::newRow("another section")
        << path("other.ini") << notProject("other.ini", "[Other]\nYouTubeEdit=link\n");
    QByteArray binary(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("binary file") << path("image.png") << notProject("image.png", binary);
    // A missing file gets "Cannot open file" and the system's reason, not the not-a-project
    // message.
    QTest::newRow("missing file") << path("none.cwpf")
                                  << cannotOpen(path("none.cwpf"), "No such file or directory");
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.cwpf"));
    QTest::newRow("folder") << path("folder.cwpf")
                            << cannotOpen(path("folder.cwpf"), "Not a regular file");
    // /dev/zero never reaches end of file, so a refusal based only on content could not come back;
    // the expected reason is the file type.
    QTest::newRow("device") << "/dev/zero" << cannotOpen("/dev/zero", "Not a regular file");
    // A zero result means the FIFO was made. Opening it with no writer would block, and the row's
    // name says the open must not wait.
    QVERIFY(::mkfifo(QFile::encodeName(path("fifo.cwpf")).constData(), 0600) == 0);
    QTest::newRow("FIFO without a writer: no wait")
        << path("fifo.cwpf") << cannotOpen(path("fifo.cwpf"), "Not a regular file");
}

void TestProjectFile::openRefusesWhatIsNoProject() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    PlayerSettings current;
    current.YouTubeEdit = QStringLiteral("https://youtu.be/AbCdEfGhIjK");
    current.ImageLocationEdit = QStringLiteral("banner.png");
    current.OverlayContentMemo = QStringLiteral("<b>mine</b>");
    const PlayerSettings before = current;
    // current holds values that differ from the defaults, so any partial load would show. The
    // assignment in the lambda takes effect only if OpenProject returns, and afterwards current
    // must still equal before.
    QCOMPARE(ErrorOf<FileError>([&] { current = OpenProject(file, current); }), message);
    QCOMPARE(current, before);
}

void TestProjectFile::openIsWholeOrNothing_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The message names "$0000zz": the digit pairs of "#zz0000" in reverse order with a '$'
    // prefix, the same reversal that turns #ff00ab into 0xAB00FF.
    QTest::newRow("colour") << QByteArray("[SETTINGS]\nYouTubeEdit=new\nTopColorEdit=#zz0000\n")
                            << "''$0000zz'' is not a valid integer value";
    // Widths are kept as text elsewhere (see the "12a" row). This one fails only because the 16:9
    // rule has to read it as a number.
    QTest::newRow("width for the 16:9 rule")
        << QByteArray("[SETTINGS]\nYouTubeEdit=new\nWidthEdit=9999999999\n")
        << "''9999999999'' is not a valid integer value";
}

void TestProjectFile::openIsWholeOrNothing() {
    QFETCH(QByteArray, content);
    const QString file = path("bad.cwpf");
    WriteBytes(file, content);
    PlayerSettings current;
    current.YouTubeEdit = QStringLiteral("old");
    // The file has no WidescreenCB key, so it takes its default, on. Against current's Standard
    // choice, that makes the 16:9 rule run.
    current.WidescreenCB = false;
    current.StandardCB = true;
    const PlayerSettings before = current;
    // YouTubeEdit=new comes before the bad value, yet current must still hold "old": nothing is
    // applied unless the whole file converts.
    QTEST(ErrorOf<ConversionError>([&] { current = OpenProject(file, current); }), "message");
    QCOMPARE(current, before);
}

void TestProjectFile::failedSave() {
    const QString file = path("failed.cwpf");
    PlayerSettings s;
    // A first save of normal size gives the bytes that the failed save must leave in place.
    SaveProject(file, s);
    const QByteArray old = ReadBytes(file);

    // The 100,000-character memo pushes the file far past the 4096-byte limit. The message differs
    // from the output writers' "Cannot create file" wording and gives no reason.
    s.OverlayContentMemo = QString(100000, QLatin1Char('x'));
    {
        const FileSizeLimit full(4096);
        QCOMPARE(ErrorOf<FileError>([&] { SaveProject(file, s); }),
                 QStringLiteral("Unable to write to %1").arg(file));
    }
    // The limit's block has ended, so the file is read back without it and must match the old
    // bytes.
    QCOMPARE(ReadBytes(file), old);

    const QString nowhere = path("missing-folder/p.cwpf");
    // A missing folder gives the same message as a full disk.
    QCOMPARE(ErrorOf<FileError>([&] { SaveProject(nowhere, s); }),
             QStringLiteral("Unable to write to %1").arg(nowhere));
}

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
