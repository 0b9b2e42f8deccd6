/*
 * Takes a still copy of what a widget shows and paints it again with raw QPainter calls, so the
 * two paints can be timed and compared. FloorPicture's constructor asks the live widget for its
 * data, mapping, colours and fonts and turns them into rectangles, lines, vertices and texts in
 * plot-area pixels; its paint() then only replays those vectors. Later changes to the widget don't
 * reach this copy. PlotScene owns the widget, the copy and one image that both paint into, so a
 * caller must copy the image before the other side paints. compareImages() then reports how two
 * such images differ.
 */
#include "plotscene.h"

#include <VelPlotAxis.h>
#include <VelPlotAxisLayout_p.h>
#include <VelPlotLabelPlacer_p.h>
#include <VelPlotPoint.h>
#include <VelPlotShapes_p.h>
#include <VelPlotSimd_p.h>
#include <VelPlotWidget.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using namespace VelPlotInternal;

// The painter, once the upper halves of the vector registers are clear, as the widget
// clears them: Qt's raster engine leaves them in use, which slows the SSE2 code after it,
// its own included, and a floor should be the fastest raw QPainter code.
QPainter &ready(QPainter &painter)
{
    clearUpperVectorHalves();
    return painter;
}

// Draws items in calls of at most a thousand, each after clearing: faster than one call
// over all of them when Qt leaves the vector registers in use along the way.
template<typename T, typename Draw>
void inBatches(QPainter &painter, const std::vector<T> &items, Draw draw)
{
    // With 2500 items the calls take 1024, 1024 and 452; an empty vector makes no call.
    constexpr size_t Batch = 1024;
    for (size_t i = 0; i < items.size(); i += Batch)
        (ready(painter).*draw)(items.data() + i, int(std::min(Batch, items.size() - i)));
}

// Adds the N corners of one symbol to a flat vector shared by the whole data set. paintSymbols()
// finds them again by stride, so each symbol must add exactly N, in drawing order.
template<size_t N>
void appendVertices(std::vector<QPointF> &to, const QPointF &centre, double s,
                    const Offset (&offsets)[N])
{
    for (const Offset &offset : offsets)
        to.push_back(vertex(centre, s, offset));
}

} // namespace

// The font is stored before the body runs because readDataSet() measures labels with it and
// readAxes() derives the axis font from it. The widget's plot area must be up to date by now,
// since every position below comes from it.
FloorPicture::FloorPicture(const VelPlotWidget &widget)
    : m_background(widget.backgroundColor()),
      m_antialiasing(widget.antialiasing()),
      m_font(widget.font())
{
    const QRect contents = widget.contentsRect();
    // The extra half pixel puts whole plot coordinates on pixel centres: with contents starting at
    // 0 and a left padding of 40, plot x = 0 lands at 40.5.
    m_origin = QPointF(contents.left() + widget.leftPadding() + 0.5,
                       contents.top() + widget.topPadding() + 0.5);
    // Takes the half pixel of m_origin back, so that the clip's edges fall between pixels: a left
    // edge of 0 becomes -0.5 here and 40 after a translation by 40.5.
    m_clip = QRectF(widget.pixRect()).translated(-0.5, -0.5);
    for (const VelPlotObject *object : widget.plotObjects())
        readDataSet(*object, widget);
    readAxes(widget);
}

// Does all mapping, measuring and choosing for one data set up front, so that none of it counts in
// the time of a floor's paint.
void FloorPicture::readDataSet(const VelPlotObject &object, const VelPlotWidget &widget)
{
    DataSet set;
    const QList<VelPlotPoint *> points = object.points();
    const VelPlotObject::PlotTypes types = object.plotTypes();

    set.hasBars = types & VelPlotObject::Bars;
    if (set.hasBars) {
        set.barPen = object.barPen();
        set.barBrush = object.barBrush();
        const Mapping mapping(widget.dataRect(), widget.pixRect());
        // One BarWidths serves the whole set and is asked point by point in order. The last point
        // has no successor, so it passes hasNext as false with 0.0 as a filler.
        BarWidths widths;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const VelPlotPoint *point = points.at(i);
            const bool hasNext = i + 1 < points.size();
            const double w = widths.next(point->barWidth(), point->x(), hasNext,
                                         hasNext ? points.at(i + 1)->x() : 0.0);
            // A bar without a rectangle is dropped, so bars may hold fewer entries than there are
            // points and can't be indexed by point.
            if (const std::optional<QRectF> bar = barRect(mapping, point->x(), point->y(), w))
                set.bars.push_back(*bar);
        }
    }

    set.hasLines = types & VelPlotObject::Lines;
    if (set.hasLines) {
        set.linePen = object.linePen();
        // n points give n - 1 segments, and none for fewer than two points. Points outside the
        // plot area are kept here, as their segments may still cross it; the clip cuts them.
        for (qsizetype i = 1; i < points.size(); ++i)
            set.segments.emplace_back(widget.mapToWidget(points.at(i - 1)->position()),
                                      widget.mapToWidget(points.at(i)->position()));
    }

    // Points whose rounded position falls outside the plot area get no symbol and no label.
    const QRect area = widget.pixRect();
    // In an area of width 700 starting at 0, x = 699.4 rounds to 699 and is inside, while 699.6
    // rounds to 700 and is outside.
    const auto visible = [&](const QPointF &p) { return area.contains(p.toPoint()); };

    if (types & VelPlotObject::Points) {
        set.pen = object.pen();
        set.brush = object.brush();
        set.style = object.pointStyle();
        // The size counts from the centre to the side: a size of 4 gives a square 8 pixels wide.
        const double s = object.size();
        for (const VelPlotPoint *point : points) {
            const QPointF c = widget.mapToWidget(point->position());
            if (!visible(c))
                continue;
            // Filled for every style, as the number of squares is also the number of symbols to
            // draw. The visibility test must stay ahead of this line and the switch, or letters
            // and vertices would no longer line up with the squares.
            set.squares.emplace_back(c.x() - s, c.y() - s, 2 * s, 2 * s);
            switch (set.style) {
            case VelPlotObject::Letter: set.letters.push_back(firstCharacter(point->label())); break;
            case VelPlotObject::Triangle: appendVertices(set.vertices, c, s, TriangleVertices); break;
            case VelPlotObject::Pentagon: appendVertices(set.vertices, c, s, PentagonVertices); break;
            case VelPlotObject::Hexagon: appendVertices(set.vertices, c, s, HexagonVertices); break;
            case VelPlotObject::Star: appendVertices(set.vertices, c, s, StarVertices); break;
            // Spokes are separate lines from the centre outwards, so this style needs no vertices
            // and no stride.
            case VelPlotObject::Asterisk:
                for (const Offset &end : AsteriskEnds)
                    set.spokes.emplace_back(c, vertex(c, s, end));
                break;
            default: break;
            }
        }
        // The stride by which paintSymbols() cuts the flat vertex vector into polygons. It must
        // come from the same table that filled the vector for this style.
        switch (set.style) {
        case VelPlotObject::Triangle: set.verticesPerSymbol = std::size(TriangleVertices); break;
        case VelPlotObject::Pentagon: set.verticesPerSymbol = std::size(PentagonVertices); break;
        case VelPlotObject::Hexagon: set.verticesPerSymbol = std::size(HexagonVertices); break;
        case VelPlotObject::Star: set.verticesPerSymbol = std::size(StarVertices); break;
        default: break;
        }
    }

    // Labels drawn with no pen leave no pixel, so a floor need not draw them.
    set.labelPen = object.labelPen();
    // Independent of the plot types: a set drawn only as lines still gets its labels.
    if (set.labelPen.style() != Qt::NoPen) {
        const QFontMetricsF metrics(m_font);
        for (const VelPlotPoint *point : points) {
            const QPointF p = widget.mapToWidget(point->position());
            const QString label = point->label();
            if (label.isEmpty() || !visible(p))
                continue;
            // The 1 by 1 rectangle is only an anchor: boundingRect() returns the rectangle the
            // text itself needs, aligned to the anchor by the flags. The same flags go to
            // drawText() later.
            set.labels.push_back({ metrics.boundingRect(QRectF(p.x(), p.y(), 1.0, 1.0),
                                                        LabelTextFlags, label),
                                   LabelTextFlags, label });
        }
    }
    m_dataSets.push_back(std::move(set));
}

void FloorPicture::readAxes(const VelPlotWidget &widget)
{
    const QRectF data = widget.dataRect();
    const int w = widget.pixRect().width();
    const int h = widget.pixRect().height();

    m_grid = widget.isGridShown();
    m_gridColor = widget.gridColor();
    if (m_grid) {
        forEachGridLine(*widget.axis(VelPlotWidget::BottomAxis), *widget.axis(VelPlotWidget::LeftAxis),
                        data, w, h, [this](const QLineF &line) { m_gridLines.push_back(line); });
    }

    m_foreground = widget.foregroundColor();
    m_axisFont = axisFont(m_font);
    // The top and right axes take their ticks from this range, the bottom and left ones from the
    // data range.
    const QRectF secondary = secondaryRange(data, widget.secondaryDataRect());

    for (const VelPlotWidget::Axis type : { VelPlotWidget::BottomAxis, VelPlotWidget::LeftAxis,
                                            VelPlotWidget::TopAxis, VelPlotWidget::RightAxis }) {
        const VelPlotAxis *a = widget.axis(type);
        // A hidden axis adds nothing at all: no line, ticks, tick labels or title.
        if (!a->isVisible())
            continue;
        const bool primary = type == VelPlotWidget::BottomAxis || type == VelPlotWidget::LeftAxis;
        m_axisLines.push_back(axisLine(type, w, h));
        const int flags = tickLabelFlags(type);
        // The first callback gets ticks that may carry a label, with a null rectangle when there
        // is none; the second gets ticks that never do. Both kinds end up in one vector, as they
        // share a pen.
        forEachTick(
                type, *a, primary ? data : secondary, w, h,
                [&](const QLineF &tick, const QRect *label, double value) {
                    m_ticks.push_back(tick);
                    if (label)
                        m_axisTexts.push_back({ *label, flags, a->tickLabel(value), false, {} });
                },
                [&](const QLineF &tick) { m_ticks.push_back(tick); });

        const QString title = a->label();
        if (title.isEmpty())
            continue;
        const TitlePlace place = titlePlace(type, w, h);
        m_axisTexts.push_back({ place.rect, Qt::AlignCenter, title, place.turned, place.turnOrigin });
    }
}

void FloorPicture::paint(QImage &image, FloorCalls calls) const
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, m_antialiasing);
    // Filled before the translation and the clip are set, because image.rect() is in image
    // coordinates and the background must reach the margins too.
    painter.fillRect(image.rect(), m_background);
    painter.translate(m_origin);
    // Must follow the translation, as the clip is given in plot coordinates.
    painter.setClipRect(m_clip);
    painter.setFont(m_font);
    for (const DataSet &set : m_dataSets)
        paintDataSet(painter, set, calls);
    // Ticks, tick labels and titles may lie outside the plot area, where the clip would cut them
    // off.
    painter.setClipping(false);
    paintAxes(painter);
}

// Bars go first, then lines, symbols and labels, each over the ones before. Changing this order
// changes pixels wherever they overlap.
void FloorPicture::paintDataSet(QPainter &painter, const DataSet &set, FloorCalls calls) const
{
    if (set.hasBars) {
        painter.setPen(set.barPen);
        painter.setBrush(set.barBrush);
        if (calls == FloorCalls::Batched) {
            inBatches(painter, set.bars, qOverload<const QRectF *, int>(&QPainter::drawRects));
        } else {
            for (const QRectF &bar : set.bars)
                ready(painter).drawRect(bar);
        }
    }
    if (set.hasLines) {
        painter.setPen(set.linePen);
        if (calls == FloorCalls::Batched) {
            inBatches(painter, set.segments, qOverload<const QLineF *, int>(&QPainter::drawLines));
        } else {
            for (const QLineF &segment : set.segments)
                ready(painter).drawLine(segment);
        }
    }
    if (!set.squares.empty())
        paintSymbols(painter, set, calls);
    if (!set.labels.empty()) {
        painter.setPen(set.labelPen);
        for (const Text &label : set.labels)
            ready(painter).drawText(label.rect, label.flags, label.text);
    }
}

// Only squares and asterisks differ between the two kinds of calls; the other styles are drawn one
// symbol at a time either way.
void FloorPicture::paintSymbols(QPainter &painter, const DataSet &set, FloorCalls calls) const
{
    painter.setPen(set.pen);
    painter.setBrush(set.brush);
    const int count = int(set.squares.size());
    switch (set.style) {
    case VelPlotObject::Circle:
        for (const QRectF &square : set.squares)
            ready(painter).drawEllipse(square);
        break;
    case VelPlotObject::Letter:
        for (int i = 0; i < count; ++i)
            ready(painter).drawText(set.squares[i], Qt::AlignCenter, set.letters[i]);
        break;
    case VelPlotObject::Square:
        if (calls == FloorCalls::Batched) {
            inBatches(painter, set.squares, qOverload<const QRectF *, int>(&QPainter::drawRects));
        } else {
            for (const QRectF &square : set.squares)
                ready(painter).drawRect(square);
        }
        break;
    case VelPlotObject::Triangle:
    case VelPlotObject::Pentagon:
    case VelPlotObject::Hexagon:
    case VelPlotObject::Star:
        // With 5 vertices per symbol, symbol 2 starts at vertex 10.
        for (int i = 0; i < count; ++i)
            ready(painter).drawPolygon(set.vertices.data() + i * set.verticesPerSymbol,
                                set.verticesPerSymbol, Qt::OddEvenFill);
        break;
    case VelPlotObject::Asterisk:
        if (calls == FloorCalls::Batched) {
            inBatches(painter, set.spokes, qOverload<const QLineF *, int>(&QPainter::drawLines));
        } else {
            for (const QLineF &spoke : set.spokes)
                ready(painter).drawLine(spoke);
        }
        break;
    default:
        break;
    }
}

void FloorPicture::paintAxes(QPainter &painter) const
{
    if (m_grid) {
        painter.setPen(m_gridColor);
        ready(painter).drawLines(m_gridLines.data(), int(m_gridLines.size()));
    }
    painter.setPen(m_foreground);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(m_axisFont);
    // All in one colour and without antialiasing by default, so lines and texts
    // may come in two batches; the texts keep their order among themselves.
    ready(painter).drawLines(m_axisLines.data(), int(m_axisLines.size()));
    ready(painter).drawLines(m_ticks.data(), int(m_ticks.size()));
    for (const AxisText &text : m_axisTexts) {
        if (!text.turned) {
            ready(painter).drawText(text.rect, text.flags, text.text);
            continue;
        }
        // A turned text's rectangle is relative to its turn origin, so the translation comes
        // before the rotation, which makes the text read upwards. Restoring the painter keeps the
        // next text unturned.
        painter.save();
        painter.translate(text.turnOrigin);
        painter.rotate(-90.0);
        ready(painter).drawText(text.rect, text.flags, text.text);
        painter.restore();
    }
}

// The order matters: the widget is populated, shown and given its pending events before its plot
// area is set, and only then does FloorPicture read it. Reading earlier could copy positions that
// the widget's own paint doesn't use.
PlotScene::PlotScene(const std::function<void(VelPlotWidget &)> &populate)
    : m_widget(std::make_unique<VelPlotWidget>()),
      m_image(Width, Height, QImage::Format_ARGB32_Premultiplied)
{
    m_widget->resize(Width, Height);
    populate(*m_widget);
    m_widget->show();
    QCoreApplication::processEvents();
    // The plot area as the next paint will see it, paddings of the populated axes included.
    m_widget->setPixRect();
    m_floor = std::make_unique<FloorPicture>(*m_widget);
    // A new QImage holds uninitialised pixels.
    clearImage();
}

// Defaulted here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
PlotScene::~PlotScene() = default;

void PlotScene::renderWidget()
{
    m_widget->render(&m_image);
}

void PlotScene::paintFloor(FloorCalls calls)
{
    m_floor->paint(m_image, calls);
}

void PlotScene::clearImage()
{
    m_image.fill(Qt::magenta);
}

// Compares pixels for exact equality, with no tolerance. Rows are read as QRgb, so both images
// must have a 32-bit format.
ImageDifference compareImages(const QImage &expected, const QImage &actual)
{
    ImageDifference difference;
    if (expected.size() != actual.size() || expected.format() != actual.format()) {
        // Images that can't be compared count as wholly different: 800 by 600 expected pixels give
        // 480000. The minimum of 1 keeps an empty expected image from passing as a match. The
        // first position and its colours keep their defaults.
        difference.pixels = qMax(expected.width() * expected.height(), 1);
        difference.bounds = expected.rect() | actual.rect();
        return difference;
    }
    for (int y = 0; y < expected.height(); ++y) {
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            if (e[x] == a[x])
                continue;
            // True only for the first difference found, going row by row from the top and left to
            // right.
            if (difference.pixels++ == 0) {
                difference.first = QPoint(x, y);
                difference.expected = e[x];
                difference.actual = a[x];
            }
            // Grows the box to take in this pixel: differences at (3, 5) and (10, 7) give a box 8
            // wide and 3 high at (3, 5).
            difference.bounds |= QRect(x, y, 1, 1);
        }
    }
    return difference;
}
