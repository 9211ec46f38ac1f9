#include "forms/Look.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The icons show the program's own pictures until the theme may be asked, then the theme's.
class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void themeIconsComeAfterTheFirstPaint();

private:
    QTemporaryDir m_themes;
};

namespace {

const QColor ThemeColour(0, 200, 0);

QColor CentreOf(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(16, 16), 1.0).toImage();
    return image.isNull() ? QColor() : image.pixelColor(8, 8);
}

} // namespace

void TestLook::initTestCase() {
    // A theme of one icon, all green, in a folder of its own.
    QVERIFY(QDir(m_themes.path()).mkpath(QStringLiteral("test/16x16/actions")));
    QFile index(m_themes.filePath(QStringLiteral("test/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=test\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage save(16, 16, QImage::Format_ARGB32);
    save.fill(ThemeColour);
    QVERIFY(save.save(m_themes.filePath(QStringLiteral("test/16x16/actions/document-save.png"))));
    QIcon::setThemeSearchPaths({m_themes.path()});
    QIcon::setThemeName(QStringLiteral("test"));
}

void TestLook::themeIconsComeAfterTheFirstPaint() {
    const QIcon save = cw::Icon("save");
    const QIcon copy = cw::Icon("copy");
    QPushButton button(save, QStringLiteral("Save"));
    QVERIFY(!save.isNull());
    QVERIFY(CentreOf(save) != ThemeColour);
    const QColor ownCopy = CentreOf(copy);

    cw::UseThemeIcons();
    QCOMPARE(CentreOf(save), ThemeColour);
    QCOMPARE(CentreOf(button.icon()), ThemeColour);
    // Where the theme has no picture, ours stays.
    QCOMPARE(CentreOf(copy), ownCopy);
    QVERIFY(!copy.isNull());
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
