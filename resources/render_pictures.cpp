// Build step: draws the program's SVG pictures into files of the sizes the window shows, so
// that the window's first paint needs no SVG engine. OUT.png is a PNG; OUT.argb holds the bare
// pixels (premultiplied ARGB, 32 bits each in the machine's order, row after row), which the
// window takes in with a copy instead of decoding, for what the first paint shows.
//   render_pictures OUT IN.svg WIDTH HEIGHT [OUT IN.svg WIDTH HEIGHT ...]

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 3 < argc; i += 4) {
        const QString out = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer svg(QString::fromLocal8Bit(argv[i + 1]));
        QImage image(QString::fromLatin1(argv[i + 2]).toInt(),
                     QString::fromLatin1(argv[i + 3]).toInt(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter, QRectF(image.rect()));
        painter.end();
        bool written = false;
        if (out.endsWith(QLatin1String(".argb"))) {
            QFile file(out);
            written = file.open(QIODevice::WriteOnly) &&
                      file.write(reinterpret_cast<const char*>(image.constBits()),
                                 image.sizeInBytes()) == image.sizeInBytes();
        } else {
            written = image.save(out);
        }
        if (!svg.isValid() || !written) {
            std::fprintf(stderr, "render_pictures: cannot draw %s into %s\n", argv[i + 1], argv[i]);
            return 1;
        }
    }
    return 0;
}
