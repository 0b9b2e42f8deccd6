// Checks a picture an example rendered: that it loads, has the size expected, and shows
// each of the data's colours on enough pixels inside the plot area.
//   velplot-check-picture FILE WIDTHxHEIGHT X,Y,WIDTH,HEIGHT COLOUR...
// The rectangle lies within the plot area, in the picture's pixels; a colour is #rrggbb.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdio>

namespace {

// A few symbols or a short stretch of line: more than the axes or a stray text could give.
constexpr int MinimumPixels = 100;

int fail(const QString &message)
{
    std::fprintf(stderr, "velplot-check-picture: %s\n", qPrintable(message));
    return 1;
}

int pixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK);
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5)
        return fail(QStringLiteral(
                "usage: velplot-check-picture FILE WIDTHxHEIGHT X,Y,WIDTH,HEIGHT COLOUR..."));
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QStringList size = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
    const QStringList area = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','));
    if (size.size() != 2 || area.size() != 4)
        return fail(QStringLiteral("bad size or rectangle"));
    const QSize expectedSize(size.at(0).toInt(), size.at(1).toInt());
    const QRect plotArea(area.at(0).toInt(), area.at(1).toInt(), area.at(2).toInt(),
                         area.at(3).toInt());

    const QImage image(file);
    if (image.isNull())
        return fail(QStringLiteral("%1 is not a picture").arg(file));
    if (image.size() != expectedSize)
        return fail(QStringLiteral("%1 is %2x%3, not %4x%5")
                            .arg(file)
                            .arg(image.width())
                            .arg(image.height())
                            .arg(expectedSize.width())
                            .arg(expectedSize.height()));
    if (!image.rect().contains(plotArea))
        return fail(QStringLiteral("the rectangle lies outside the picture"));

    int failures = 0;
    for (int i = 4; i < argc; ++i) {
        const QColor colour = QColor::fromString(QLatin1String(argv[i]));
        if (!colour.isValid())
            return fail(QStringLiteral("%1 is not a colour").arg(QLatin1String(argv[i])));
        const int count = pixelsOf(image, plotArea, colour.rgb());
        std::printf("%s: %d pixels of %s in the plot area\n", qPrintable(file), count, argv[i]);
        failures += count < MinimumPixels;
    }
    return failures ? fail(QStringLiteral("a colour of the data is missing or too rare")) : 0;
}
