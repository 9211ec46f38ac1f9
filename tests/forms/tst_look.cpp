#include "forms/Look.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The icons show the program's own pictures until the theme may be asked, then the theme's.
class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void themeIconsComeAfterTheFirstPaint();
    void picturesAtEveryScale_data();
    void picturesAtEveryScale();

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

void TestLook::picturesAtEveryScale_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1x, drawn at build time") << qreal(1);
    QTest::newRow("2x, drawn at build time") << qreal(2);
    QTest::newRow("1.5x, from the SVG") << qreal(1.5);
    QTest::newRow("3x, from the SVG") << qreal(3);
}

void TestLook::picturesAtEveryScale() {
    QFETCH(qreal, scale);
    const QSize size(295, 77);
    const QPixmap logo = cw::Picture("logo", size, scale);
    QCOMPARE(logo.devicePixelRatio(), scale);
    QCOMPARE(logo.size(), (QSizeF(size) * scale).toSize());
    // Drawn, not an empty picture: some pixels are opaque.
    const QImage image = logo.toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    QVERIFY2(opaque > 100, qPrintable(QString::number(opaque)));
    // The drawings made at build time (bare pixels at 1x, a PNG at 2x) are the SVG's: the same
    // colours where the SVG engine draws it now.
    if (scale != 1 && scale != 2)
        return;
    QImage reference(logo.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    {
        QPainter painter(&reference);
        QIcon(QStringLiteral(":/logo.svg")).paint(&painter, reference.rect());
    }
    const QImage shown = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            differing += qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                              qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b)))) > 24;
        }
    QVERIFY2(differing < shown.width() * shown.height() / 200,
             qPrintable(QString::number(differing)));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
