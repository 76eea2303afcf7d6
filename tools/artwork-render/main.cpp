// Renders the program's SVG artwork into the raw form the program reads, as
// part of the build.
//   zolvo-artwork-render SOURCE_DIR OUTPUT_DIR NAME.svg...
// Each SOURCE_DIR/NAME.svg becomes OUTPUT_DIR/NAME.art, rendered at the SVG's
// own size on a transparent ground.
//   zolvo-artwork-render --png SIZE SOURCE.svg TARGET.png
// renders one picture scaled to SIZE x SIZE as a PNG file (the desktop icon).
#include "ArtworkFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <cstring>

namespace {

// Least significant byte first: 0x00000102 becomes the bytes 02 01 00 00.
QByteArray littleEndian32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Any pixel with alpha below 255 makes the picture not opaque; a picture with no pixels counts as
// opaque.
bool isOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// The SVG rendered at SIZE x SIZE on a transparent ground, or a null image.
QImage renderSquare(const QString& source, int side)
{
    // An SVG that is invalid or has no size gives a null image; otherwise the picture is scaled to
    // fill the square.
    QSvgRenderer renderer(source);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

int renderPng(const QString& sizeText, const QString& source, const QString& target)
{
    bool ok = false;
    const int side = sizeText.toInt(&ok);
    // Exit code 2 means a bad argument, as in main, and 1 means an unusable picture or a failed
    // write.
    if (!ok || side < 1 || side > int(artworkformat::maxSide)) {
        std::fprintf(stderr, "zolvo-artwork-render: %s is not a usable size\n", qPrintable(sizeText));
        return 2;
    }
    const QImage picture = renderSquare(source, side);
    if (picture.isNull()) {
        std::fprintf(stderr, "zolvo-artwork-render: %s is not a usable SVG picture\n", qPrintable(source));
        return 1;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial PNG
    // behind.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "zolvo-artwork-render: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}

bool renderOne(const QString& source, const QString& target)
{
    QSvgRenderer renderer(source);
    const QSize size = renderer.defaultSize();
    // The picture is rendered at its own size, and a picture larger than maxSide on either side is
    // rejected.
    if (!renderer.isValid() || size.isEmpty() || size.width() > int(artworkformat::maxSide) ||
        size.height() > int(artworkformat::maxSide)) {
        std::fprintf(stderr, "zolvo-artwork-render: %s is not a usable SVG picture\n", qPrintable(source));
        return false;
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The painter's scope closes it, so all drawing is done before the rows are read.
        QPainter painter(&picture);
        renderer.render(&painter);
    }

    // The header is magic, width, height and an opaque flag, each number 32-bit little-endian,
    // followed by the rows top to bottom at 4 bytes per pixel with no padding: a 3x2 picture adds
    // 24 bytes.
    QByteArray bytes(artworkformat::magic, sizeof artworkformat::magic);
    bytes += littleEndian32(size.width());
    bytes += littleEndian32(size.height());
    bytes += littleEndian32(isOpaque(picture) ? 1 : 0);
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < size.height(); ++y) {
        // Each premultiplied ARGB value is written little-endian, so the bytes come as B, G, R, A
        // whatever the host's byte order.
        qToLittleEndian<quint32>(picture.constScanLine(y), size.width(), row.data());
        bytes += row;
    }

    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "zolvo-artwork-render: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The PNG form applies only with exactly five arguments; otherwise the arguments are read as
    // folders and names.
    if (argc == 5 && std::strcmp(argv[1], "--png") == 0)
        return renderPng(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc < 3) {
        std::fprintf(stderr,
            "usage: zolvo-artwork-render SOURCE_DIR OUTPUT_DIR NAME.svg...\n"
            "       zolvo-artwork-render --png SIZE SOURCE.svg TARGET.png\n");
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir targets(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    // With only the two folders given, nothing is rendered and the exit code is 0.
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (!name.endsWith(QLatin1String(".svg"))) {
            std::fprintf(stderr, "zolvo-artwork-render: %s is not an .svg file\n", qPrintable(name));
            ok = false;
            continue;
        }
        // renderOne comes before && ok so that every name is still tried after a failure;
        // "lamp.svg" becomes "lamp.art".
        ok = renderOne(sources.filePath(name), targets.filePath(name.chopped(4) + QLatin1String(".art"))) && ok;
    }
    return ok ? 0 : 1;
}
