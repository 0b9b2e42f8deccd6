// velplot-gallery: shows one plot per VelPlot feature in a window, to zoom, pan and pick
// in, or renders them into a PNG, SVG or PDF file.

#include "gallery.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtSvg/QSvgGenerator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <optional>

namespace {

constexpr int UsageError = 2;
constexpr int RenderError = 1;
// Far beyond any screen; it keeps an extra digit from asking for tens of gigabytes.
constexpr int MaximumSide = 16384;
const QSize DefaultSize(1200, 1000);
const char DefaultOutput[] = "velplot-gallery.png";

const char Usage[] =
        "Usage: velplot-gallery [--output FILE] [--size WIDTHxHEIGHT]\n"
        "Shows one plot per VelPlot feature in a window, to zoom, pan and pick in, or\n"
        "renders them into a file.\n"
        "\n"
        "  --output FILE        render into FILE instead of opening a window; its suffix\n"
        "                       chooses the format: .png, .svg or .pdf\n"
        "  --size WIDTHxHEIGHT  size of the window or picture in pixels, 1 to 16384\n"
        "                       each (default 1200x1000)\n"
        "  --help               show this help and exit\n"
        "\n"
        "Without a display, and without --output, the gallery is rendered into\n"
        "velplot-gallery.png in the current directory.\n";

enum class Format { Png, Svg, Pdf };

struct Options
{
    QString output; // empty: open a window
    QSize size = DefaultSize;
    bool help = false;
};

void printError(const QString &message)
{
    std::fprintf(stderr, "velplot-gallery: %s\n", qPrintable(message));
}

std::optional<QSize> parseSize(const QString &text)
{
    // Digits only: toInt() alone would also take signs and blanks.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)x([0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool wOk = false, hOk = false;
    const int w = match.captured(1).toInt(&wOk);
    const int h = match.captured(2).toInt(&hOk);
    if (!wOk || !hOk || w < 1 || h < 1 || w > MaximumSide || h > MaximumSide)
        return std::nullopt;
    return QSize(w, h);
}

std::optional<Format> formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

// Reads "--name value" and "--name=value"; returns false, with a message, when the
// value is missing.
bool takeValue(const QStringList &args, qsizetype &i, const QString &name, QString &value,
               QString &error)
{
    const QString &arg = args.at(i);
    if (arg.size() > name.size()) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
        error = QStringLiteral("%1 needs a value (see --help)").arg(name);
        return false;
    }
    value = args.at(++i);
    return true;
}

std::optional<Options> parseArguments(const QStringList &args, QString &error)
{
    Options options;
    const QString output = QStringLiteral("--output");
    const QString size = QStringLiteral("--size");
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto is = [&arg](const QString &name) {
            return arg == name || arg.startsWith(name + QLatin1Char('='));
        };
        QString value;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (is(output)) {
            if (!takeValue(args, i, output, value, error))
                return std::nullopt;
            if (!formatOf(value)) {
                error = QStringLiteral("unknown picture format '%1': use .png, .svg or .pdf")
                                .arg(value);
                return std::nullopt;
            }
            options.output = value;
        } else if (is(size)) {
            if (!takeValue(args, i, size, value, error))
                return std::nullopt;
            const std::optional<QSize> parsed = parseSize(value);
            if (!parsed) {
                error = QStringLiteral("bad size '%1': give WIDTHxHEIGHT, each from 1 to %2")
                                .arg(value)
                                .arg(MaximumSide);
                return std::nullopt;
            }
            options.size = *parsed;
        } else {
            error = QStringLiteral("unknown argument '%1' (see --help)").arg(arg);
            return std::nullopt;
        }
    }
    return options;
}

// Whether a window would be seen: on the platform chosen in the environment unless it
// draws nowhere, else on an X11 or Wayland display.
bool canShowWindows()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
    return !qEnvironmentVariableIsEmpty("DISPLAY")
            || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Pictures are drawn at the widgets' own resolution, so that text is drawn at the size
// the layout measured it.
bool renderPng(QWidget &gallery, QIODevice &device)
{
    QImage image(gallery.size(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    constexpr double InchesPerMetre = 1.0 / 0.0254;
    image.setDotsPerMeterX(qRound(gallery.logicalDpiX() * InchesPerMetre));
    image.setDotsPerMeterY(qRound(gallery.logicalDpiY() * InchesPerMetre));
    image.fill(gallery.palette().color(QPalette::Window));
    QPainter painter;
    if (!painter.begin(&image))
        return false;
    gallery.render(&painter);
    painter.end();
    return image.save(&device, "PNG");
}

bool renderSvg(QWidget &gallery, QIODevice &device)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(gallery.size());
    svg.setViewBox(gallery.rect());
    svg.setResolution(gallery.logicalDpiX());
    svg.setTitle(gallery.windowTitle());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    gallery.render(&painter);
    return painter.end();
}

bool renderPdf(QWidget &gallery, QIODevice &device)
{
    QPdfWriter pdf(&device);
    pdf.setTitle(gallery.windowTitle());
    pdf.setCreator(QStringLiteral("velplot-gallery"));
    const int dpi = gallery.logicalDpiX();
    pdf.setResolution(dpi);
    // One page exactly the picture's size; the default match would round it to a paper size.
    const QSizeF inches = QSizeF(gallery.size()) / dpi;
    if (!pdf.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch))
        || !pdf.setPageMargins(QMarginsF()))
        return false;
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    gallery.render(&painter);
    return painter.end();
}

bool renderInto(QWidget &gallery, Format format, QIODevice &device)
{
    switch (format) {
    case Format::Png: return renderPng(gallery, device);
    case Format::Svg: return renderSvg(gallery, device);
    case Format::Pdf: return renderPdf(gallery, device);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    QString error;
    std::optional<Options> options = parseArguments(args, error);
    if (!options) {
        printError(error);
        return UsageError;
    }
    if (options->help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (options->output.isEmpty() && !canShowWindows())
        options->output = QString::fromLatin1(DefaultOutput);

    // Opened before Qt starts, so that an unwritable path is the only thing reported.
    // The picture goes to a temporary file beside the target, renamed only on success.
    std::optional<QSaveFile> file;
    QString absolutePath;
    if (!options->output.isEmpty()) {
        absolutePath = QFileInfo(options->output).absoluteFilePath();
        file.emplace(absolutePath);
        if (!file->open(QIODevice::WriteOnly)) {
            printError(QStringLiteral("cannot write '%1': %2")
                               .arg(QDir::toNativeSeparators(absolutePath), file->errorString()));
            return UsageError;
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    std::unique_ptr<QWidget> gallery = createGallery();

    if (!file) {
        makeInteractive(*gallery);
        gallery->resize(options->size);
        gallery->show();
        return app.exec();
    }

    // The picture has the size asked for, however small: the layout may not enlarge it.
    gallery->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    gallery->resize(options->size);
    if (!renderInto(*gallery, *formatOf(absolutePath), *file) || !file->commit()) {
        printError(QStringLiteral("cannot render into '%1': %2")
                           .arg(QDir::toNativeSeparators(absolutePath), file->errorString()));
        return RenderError;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(absolutePath)));
    return 0;
}
