/*
 * Exercises the form rules behind the settings record: the size handlers that keep width and
 * height in ratio, the preset table, and WritePlayerSettings, which copies a stored record into
 * the window record with the same side effects. It also covers the overlay exclusion in WriteFlag,
 * ResetToDefaults, and reading and writing single stored values by key. The handlers take the
 * record by reference and change it in place, so each test reads the fields back afterwards. Text
 * that is no integer raises ConversionError, and the tests check that the other field keeps its
 * value.
 */
#include "core/Dimensions.h"
#include "core/Errors.h"
#include "core/SettingsFields.h"
#include "core/WriteEffects.h"

#include <QTest>
#include <functional>

using namespace cw;

Q_DECLARE_METATYPE(cw::PlayerSettings)

using Rule = void (*)(PlayerSettings&);
// Rule is a plain function pointer, so a data column can pick which handler a row runs; it must be
// a declared metatype to serve as a column type.
Q_DECLARE_METATYPE(Rule)

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void dimensionRules_data();
    void dimensionRules();
    void ruleRefusesTextThatIsNoNumber();
    void typingDriftsBetweenTheFields();
    void presetRuleFillsBothSizes();
    void writeRecord_data();
    void writeRecord();
    void writeRecordStopsAtBadWidth();
    void overlayExclusion();
    void defaultsReset();
    void storedValues_data();
    void storedValues();
};

void TestRules::dimensionRules_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<bool>("widescreen");
    QTest::addColumn<bool>("aspect");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("newWidth");
    QTest::addColumn<QString>("newHeight");

    // Width rules set the height from the width, and height rules the reverse, using 16:9 or 4:3
    // and dropping any fraction.
    const Rule w = WidthEditKeyUp, h = HeightEditKeyUp;
    QTest::newRow("16:9 1280") << w << true << true << "1280"
                               << "1"
                               << "1280"
                               << "720";
    QTest::newRow("16:9 854") << w << true << true << "854"
                              << "1"
                              << "854"
                              << "480";
    // 1000*9/16 = 562.5 gives 562, and a width of 1 gives 9/16, that is 0.
    QTest::newRow("16:9 1000") << w << true << true << "1000"
                               << "1"
                               << "1000"
                               << "562";
    QTest::newRow("16:9 1") << w << true << true << "1"
                            << "9"
                            << "1"
                            << "0";
    // 480*16/9 = 853.3 gives 853; 315*16/9 is exactly 560.
    QTest::newRow("16:9 height 480") << h << true << true << "1"
                                     << "480"
                                     << "853"
                                     << "480";
    QTest::newRow("16:9 height 315") << h << true << true << "1"
                                     << "315"
                                     << "560"
                                     << "315";
    QTest::newRow("4:3 1024") << w << false << true << "1024"
                              << "1"
                              << "1024"
                              << "768";
    QTest::newRow("4:3 1000") << w << false << true << "1000"
                              << "1"
                              << "1000"
                              << "750";
    // 500*4/3 = 666.7 gives 666.
    QTest::newRow("4:3 height 500") << h << false << true << "1"
                                    << "500"
                                    << "666"
                                    << "500";
    // With aspectCB off, neither the width rule nor the 4:3 button changes the height.
    QTest::newRow("aspect off") << w << true << false << "1280"
                                << "1"
                                << "1280"
                                << "1";
    QTest::newRow("aspect off, ratio") << Rule(StandardCBClick) << true << false << "640"
                                       << "1"
                                       << "640"
                                       << "1";
    // Text of blanks only stops the rule without an error and leaves both fields as they were.
    QTest::newRow("empty width stops") << w << true << true << "  "
                                       << "7"
                                       << "  "
                                       << "7";
    // The width is trimmed and may be negative: -90*9/16 = -50.6 is cut toward zero to -50, while
    // the width text keeps its blanks.
    QTest::newRow("trimmed, signed, hex") << w << true << true << " -90 "
                                          << "7"
                                          << " -90 "
                                          << "-50";
    // A leading $ reads hex: $100 is 256, and 256*9/16 = 144.
    QTest::newRow("hex width") << w << true << true << "$100"
                               << "7"
                               << "$100"
                               << "144";
    // The ratio buttons apply their own ratio whatever the flags say: 4:3 gives 640*3/4 = 480, and
    // 16:9 gives 640*9/16 = 360.
    QTest::newRow("4:3 rule") << Rule(StandardCBClick) << true << true << "640"
                              << "1"
                              << "640"
                              << "480";
    QTest::newRow("16:9 rule ignores the ratio buttons")
        << Rule(WidescreenCBClick) << false << true << "640"
        << "1"
        << "640"
        << "360";
    // 300000000*9 passes 2^31, yet the result 168750000 is right, so the product is not held in 32
    // bits.
    QTest::newRow("product past 32 bits") << w << true << true << "300000000"
                                          << "1"
                                          << "300000000"
                                          << "168750000";
    // 2147483647*16/9 = 3817748705.8 gives 3817748705, more than an int holds, written back as
    // text.
    QTest::newRow("largest height, 16:9") << h << true << true << "1"
                                          << "2147483647"
                                          << "3817748705"
                                          << "2147483647";
    // -2147483648*3/4 is exactly -1610612736.
    QTest::newRow("smallest width, 4:3") << w << false << true << "-2147483648"
                                         << "1"
                                         << "-2147483648"
                                         << "-1610612736";
}

void TestRules::dimensionRules() {
    QFETCH(Rule, rule);
    PlayerSettings s;
    QFETCH(bool, widescreen);
    QFETCH(bool, aspect);
    QFETCH(QString, width);
    QFETCH(QString, height);
    // The two ratio flags are set as a pair, so exactly one is on in each row.
    s.WidescreenCB = widescreen;
    s.StandardCB = !widescreen;
    s.aspectCB = aspect;
    s.WidthEdit = width;
    s.HeightEdit = height;
    rule(s);
    QTEST(s.WidthEdit, "newWidth");
    QTEST(s.HeightEdit, "newHeight");
}

// 2147483648 is one past the largest int, so the width rule raises ConversionError. The message
// quotes the trimmed text between doubled single quotes.
void TestRules::ruleRefusesTextThatIsNoNumber() {
    PlayerSettings s;
    s.WidthEdit = QStringLiteral(" 2147483648 ");
    try {
        WidthEditKeyUp(s);
        QFAIL("no error");
    } catch (const ConversionError& e) {
        QCOMPARE(e.message(), QStringLiteral("''2147483648'' is not a valid integer value"));
    }
    // The failed rule leaves the height at its default 360.
    QCOMPARE(s.HeightEdit, QStringLiteral("360"));
    s.HeightEdit = QStringLiteral("12a");
    QVERIFY_THROWS_EXCEPTION(ConversionError, HeightEditKeyUp(s));
    // A failing height rule leaves the width text untouched, blanks included.
    QCOMPARE(s.WidthEdit, QStringLiteral(" 2147483648 "));
}

// Each pass drops a fraction, so the values drift. Heights 4, 40 and 400 give widths 7, 71 and 711
// (for example 400*16/9 = 711.1). The width rule then turns 711 into 711*9/16 = 399.9, that is
// 399, not 400.
void TestRules::typingDriftsBetweenTheFields() {
    PlayerSettings s;
    const QStringList typed = {QStringLiteral("4"), QStringLiteral("40"), QStringLiteral("400")};
    const QStringList widths = {QStringLiteral("7"), QStringLiteral("71"), QStringLiteral("711")};
    for (int i = 0; i < typed.size(); ++i) {
        s.HeightEdit = typed[i];
        HeightEditKeyUp(s);
        QCOMPARE(s.WidthEdit, widths[i]);
    }
    WidthEditKeyUp(s); // an arrow key in the width field
    QCOMPARE(s.HeightEdit, QStringLiteral("399"));
}

// Row 4 of the preset table fills both fields with 1024 and 768 even in 16:9, and leaves the ratio
// and size buttons alone. The width rule afterwards brings the height back to 16:9: 1024*9/16 =
// 576.
void TestRules::presetRuleFillsBothSizes() {
    PlayerSettings s;
    s.PresetCB = false;
    s.CustomCB = true;
    s.PresetDataCB = 4;
    PresetDataCBChange(s);
    QCOMPARE(s.WidthEdit, QStringLiteral("1024"));
    QCOMPARE(s.HeightEdit, QStringLiteral("768"));
    QVERIFY(s.WidescreenCB && s.CustomCB && !s.PresetCB); // ratio and size choice untouched
    WidthEditKeyUp(s);
    QCOMPARE(s.HeightEdit, QStringLiteral("576"));

    QCOMPARE(SplitPresetSize(QStringLiteral("1280 x 720")),
             std::make_pair(QStringLiteral("1280"), QStringLiteral("720")));
    QCOMPARE(SplitPresetSize(QString()), std::make_pair(QString(), QString()));
    QCOMPARE(SplitPresetSize(QStringLiteral("800x600")),
             std::make_pair(QString(), QStringLiteral("00")));
    // Rows outside the table, such as -1 and 6, give no size text.
    QCOMPARE(PresetSizeText(-1), QString());
    QCOMPARE(PresetSizeText(6), QString());
}

// Each row gives the window record before the write, the stored record written into it, and the
// window record expected after WritePlayerSettings.
void TestRules::writeRecord_data() {
    QTest::addColumn<PlayerSettings>("window");
    QTest::addColumn<PlayerSettings>("record");
    QTest::addColumn<PlayerSettings>("expected");

    PlayerSettings window;
    PlayerSettings record;
    PlayerSettings expected;

    // Clearing the preset button in the stored record leaves both the preset and custom buttons
    // off in the window.
    record.PresetCB = false;
    expected.PresetCB = false; // neither button of the pair selected
    QTest::newRow("presets unset while selected") << window << record << expected;

    window = record = expected = PlayerSettings();
    // Turning 16:9 from on to off does not recompute, so the stored height 123 stands.
    record.WidescreenCB = false;
    record.HeightEdit = QStringLiteral("123");
    expected.WidescreenCB = false;
    expected.HeightEdit = QStringLiteral("123");
    QTest::newRow("16:9 unset while selected keeps the height") << window << record << expected;

    window = record = expected = PlayerSettings();
    // Turning 16:9 on over a 4:3 window recomputes the height from the stored width: 800*9/16 =
    // 450.
    window.WidescreenCB = false;
    window.StandardCB = true;
    record.WidthEdit = expected.WidthEdit = QStringLiteral("800");
    record.HeightEdit = QStringLiteral("1");
    expected.HeightEdit = QStringLiteral("450");
    QTest::newRow("16:9 selected from 4:3 recomputes") << window << record << expected;

    // If 16:9 was already on, the stored height 1 stands even though it is out of ratio.
    window = record = expected = PlayerSettings();
    record.WidthEdit = expected.WidthEdit = QStringLiteral("800");
    record.HeightEdit = expected.HeightEdit = QStringLiteral("1");
    QTest::newRow("16:9 already selected keeps the height") << window << record << expected;

    window = record = expected = PlayerSettings();
    // The stored preset button clears the window's custom button.
    window.PresetCB = false;
    window.CustomCB = true;
    QTest::newRow("presets selected clears custom") << window << record << expected;

    window = record = expected = PlayerSettings();
    // A row outside the table is stored as -1 and empty numbers as 0. Lone \n or \r in the overlay
    // text become \r\n, while existing \r\n pairs stay single.
    record.PresetDataCB = 9;
    expected.PresetDataCB = -1;
    record.WidthEdit = QString();
    expected.WidthEdit = QStringLiteral("0");
    record.OverlayHeightEdit = QString();
    expected.OverlayHeightEdit = QStringLiteral("0");
    record.OverlayContentMemo = QStringLiteral("a\nb\rc\r\nd");
    expected.OverlayContentMemo = QStringLiteral("a\r\nb\r\nc\r\nd");
    QTest::newRow("row 9, empty numbers, line breaks") << window << record << expected;

    window = record = expected = PlayerSettings();
    // When the stored record has both overlays on, the custom one wins and the image one is
    // dropped.
    record.InsertImageOverlayCB = record.InsertCustomOverlayCB = true;
    expected.InsertCustomOverlayCB = true;
    QTest::newRow("both overlays: custom stays") << window << record << expected;

    window = record = expected = PlayerSettings();
    // An image overlay written over a window with the custom overlay clears the custom one.
    window.InsertCustomOverlayCB = true;
    record.InsertImageOverlayCB = expected.InsertImageOverlayCB = true;
    QTest::newRow("banner replaces custom") << window << record << expected;
}

void TestRules::writeRecord() {
    QFETCH(PlayerSettings, window);
    QFETCH(PlayerSettings, record);
    QFETCH(PlayerSettings, expected);
    WritePlayerSettings(window, record);
    QCOMPARE(window, expected);
}

// The stored 16:9 over a 4:3 window forces a recompute, and 1e3 is no integer, so the write
// throws.
void TestRules::writeRecordStopsAtBadWidth() {
    PlayerSettings window;
    window.WidescreenCB = false;
    window.StandardCB = true;
    PlayerSettings record;
    record.WidthEdit = QStringLiteral("1e3");
    QVERIFY_THROWS_EXCEPTION(ConversionError, WritePlayerSettings(window, record));
}

void TestRules::overlayExclusion() {
    PlayerSettings s;
    // Whichever overlay is turned on last wins and turns the other off.
    WriteFlag(s, Field::InsertCustomOverlayCB, true);
    WriteFlag(s, Field::InsertImageOverlayCB, true);
    QVERIFY(s.InsertImageOverlayCB && !s.InsertCustomOverlayCB);
    WriteFlag(s, Field::InsertCustomOverlayCB, true);
    QVERIFY(!s.InsertImageOverlayCB && s.InsertCustomOverlayCB);
    WriteFlag(s, Field::InsertCustomOverlayCB, false);
    QVERIFY(!s.InsertImageOverlayCB && !s.InsertCustomOverlayCB); // clearing never sets
}

// Every field changed here goes back to its default, except the link, the image location and link,
// the overlay content and the start time, which keep their values.
void TestRules::defaultsReset() {
    PlayerSettings s;
    s.YouTubeEdit = QStringLiteral("https://youtu.be/x");
    s.ImageLocationEdit = QStringLiteral("loc");
    s.ImageLinkEdit = QStringLiteral("link");
    s.OverlayContentMemo = QStringLiteral("<b>x</b>");
    s.PresetCB = false;
    s.CustomCB = true;
    s.PresetDataCB = -1;
    s.WidescreenCB = false;
    s.StandardCB = true;
    s.aspectCB = false;
    s.WidthEdit = QStringLiteral("1000");
    s.HeightEdit = QStringLiteral("10");
    s.AutoplayCB = s.HideVideoControlsCB = s.HideBrandingCB = s.InsertTopBarCB = false;
    s.TopColorEdit = 0x123456;
    s.OverlayHeightEdit = QStringLiteral("7");
    s.InsertCustomOverlayCB = true;
    s.PrivacyModeCB = s.MuteCB = s.LoopCB = s.ModernAttributesCB = s.LazyLoadCB = true;
    s.ResponsiveCB = true;
    s.PlayerTitleEdit = QStringLiteral("My title");
    s.StartAtEdit = QStringLiteral("1:00");

    PlayerSettings expected;
    expected.StartAtEdit = s.StartAtEdit;
    expected.YouTubeEdit = s.YouTubeEdit;
    expected.ImageLocationEdit = s.ImageLocationEdit;
    expected.ImageLinkEdit = s.ImageLinkEdit;
    expected.OverlayContentMemo = s.OverlayContentMemo;
    ResetToDefaults(s);
    QCOMPARE(s, expected);
}

// Each row writes text into one field, found by its key, and reads it back through StoredValue.
void TestRules::storedValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored"); // the value as it reads back

    // Keys are found regardless of case, and 0x0 reads as hex zero.
    QTest::newRow("flag hex") << "autoplaycb"
                              << "0x0"
                              << "0";
    // Any non-zero number turns a flag on.
    QTest::newRow("flag any non-zero") << "AutoplayCB"
                                       << "-7"
                                       << "1";
    // Text that is no integer, or empty text, gives the field's default: on for the top bar, off
    // for the image overlay.
    QTest::newRow("flag not integer: default") << "InsertTopBarCB"
                                               << "yes"
                                               << "1";
    QTest::newRow("empty flag: default") << "InsertImageOverlayCB"
                                         << ""
                                         << "0";
    // Rows accept $ hex. A row outside the table becomes -1, and text that is no integer gives the
    // default row 2.
    QTest::newRow("row $ hex") << "PresetDataCB"
                               << "$4"
                               << "4";
    QTest::newRow("row out of range") << "PresetDataCB"
                                      << "7"
                                      << "-1";
    QTest::newRow("row not integer: default") << "PresetDataCB"
                                              << "two"
                                              << "2";
    // Colours read back as upper-case #RRGGBB, and empty text stores white.
    QTest::newRow("colour") << "TopColorEdit"
                            << "#ff00ab"
                            << "#FF00AB";
    QTest::newRow("empty colour is white") << "TopColorEdit"
                                           << ""
                                           << "#FFFFFF";
    // An empty width stores 0, while text fields keep their blanks.
    QTest::newRow("empty width") << "WidthEdit"
                                 << ""
                                 << "0";
    QTest::newRow("text kept") << "YouTubeEdit"
                               << " a b "
                               << " a b ";
    // ResponsiveCB and StartAtEdit are also found by key and stored as written.
    QTest::newRow("new flag") << "ResponsiveCB"
                              << "1"
                              << "1";
    QTest::newRow("new text") << "StartAtEdit"
                              << "1:30"
                              << "1:30";
}

void TestRules::storedValues() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // FindField gives null for an unknown key, so the QVERIFY ends the row before info is used.
    const FieldInfo* info = FindField(key);
    QVERIFY(info);
    PlayerSettings s;
    WriteStoredValue(s, info->field, value);
    QTEST(StoredValue(s, info->field), "stored");
}

// Runs the tests without an application object; the moc include supplies the meta-object code for
// TestRules.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
