// A coverage-guided libFuzzer harness for VelPlot's public interface. Each input is a
// program of operations on one plot widget, its data sets, points and axes, read byte by
// byte; the widget and everything the harness owns are deleted at the end of the input,
// so that nothing leaks from one input into the next. Any sanitizer report, any Qt
// warning but a few known to be harmless, and any broken promise of the API checked
// below aborts. Build it with clang, then fuzz for ten minutes on the seeds:
//   CC=clang CXX=clang++ cmake -S tests/fuzz -B build/fuzz && cmake --build build/fuzz
//   build/fuzz/velplot-fuzz -max_total_time=600 -timeout=5 -rss_limit_mb=4096 tests/fuzz/corpus
// Give a work folder first to keep what it learns (build/fuzz/velplot-fuzz WORK
// tests/fuzz/corpus), add -jobs=8 -workers=8 for more cores, and rewrite the seeds with
// VELPLOT_FUZZ_WRITE_SEEDS=tests/fuzz/corpus build/fuzz/velplot-fuzz.

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaType>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QBrush>
#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, int line)
{
    std::fprintf(stderr, "velplot-fuzz: check failed at line %d: %s\n", line, what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail(#condition, __LINE__);                                                            \
    } while (false)

// Widgets up to this size paint in well under a second even with sanitizers, which keeps
// slow inputs meaningful under -timeout=5; beyond it a paint only costs more memory and
// time, it reaches no code that smaller sizes do not.
constexpr int MaxWidgetSide = 4000;
// Texts this long already overflow every label and tool tip.
constexpr int MaxText = 2000;
constexpr int MaxOperations = 256;
// Paints, masks and mask marking cost time in proportion to their pixels: an input may
// spend this many, about four paints at the largest size, so that an input that times
// out is slow for a reason of the library's, not by repeating an expensive operation.
constexpr qint64 MaxPixelWork = 32'000'000;
constexpr int MaxObjects = 64;
constexpr int MaxPoints = 5000;

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const double InterestingReals[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 10.0, 100.0, 1e3, 1e6, 1e15, 1e16, 9007199254740992.0,
    1e17, 1e100, 1e300, 1e308, std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(), -1e308, Infinity, -Infinity, NaN, -NaN,
    std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(), 1e-300, 1e-9, 0.1, 0.15, 1.5, 3.0, 6.0, 7.0,
    20.0, 24.0, 25.25, 13.2, -24.0, 23.999999999, 536870912.0, -536870912.0, 2147483648.0,
    -2147483648.0, 2147483647.0, 9.2233720368547758e18, 0.49999999999999994, 536870911.5, 1e-5,
    3.4028234663852886e38, 3.4028235677973366e38, 1e39, -1e39, 0.25, 4.0, 4.5, 255.0, 256.0, 1e4,
};

const int InterestingInts[] = {
    0, 1, -1, 2, 3, 4, 5, 10, 20, 40, 60, 100, 150, 255, 256, 1000, 1001, 4000, 4001,
    std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
    std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::min() + 1, 1 << 29,
    -(1 << 29), (1 << 29) + 1, 1 << 30, -(1 << 30), 65535, 65536, -1000, -1001,
};

const char16_t *const MultiLineTexts[] = { u"first\nsecond", u"a\r\nb\r\nc", u"\n", u"x\n\n\ny",
                                           u"line\u2028separator", u"tab\there\vand\fthere" };
const char16_t *const MarkupTexts[] = { u"<b>x</b>", u"<img src=\"x.png\">", u"<qt>a &amp; b</qt>",
                                        u"<table><tr><td>1</td></tr></table>", u"&lt;b&gt;",
                                        u"<p style=\"font-size:9999px\">big</p>", u"<", u"<br>" };
const char16_t *const SpecialTexts[] = { u"\u202Eabc", u"e\u0301\u0301\u0301", u"\u200B",
                                         u"\u05E9\u05DC\u05D5\u05DD", u"\uFDFA", u"\uFFFD",
                                         u"\uFEFF", u"\U0001F600\U0001F600",
                                         u"\u0E01\u0E34\u0E4A", u"--:--" };

QString fromTable(const char16_t *text)
{
    return QString::fromUtf16(text, std::char_traits<char16_t>::length(text));
}

// Reads an input as a stream of values; past its end every read gives zeros.
class ByteReader
{
public:
    ByteReader(const uint8_t *data, size_t size) : p(data), end(data + size) { }

    bool atEnd() const { return p == end; }
    uint8_t byte() { return p == end ? 0 : *p++; }
    bool flag() { return byte() & 1; }
    uint16_t u16() { return raw<uint16_t>(); }
    uint32_t u32() { return raw<uint32_t>(); }
    // An index into a list of the given size, which must not be empty.
    int index(qsizetype count) { return int((count > 256 ? u16() : byte()) % count); }

    // Below 64 a table entry, below 192 a quarter from -16 to 15.75, else 8 raw bytes,
    // so that NaN payloads, infinities and subnormals all turn up.
    double real()
    {
        const uint8_t s = byte();
        if (s < 64)
            return InterestingReals[s % std::size(InterestingReals)];
        if (s < 192)
            return (int(s) - 128) / 4.0;
        return raw<double>();
    }

    // Below 32 a table entry, below 224 a number from -32 to 159, else 4 raw bytes.
    int integer()
    {
        const uint8_t s = byte();
        if (s < 32)
            return InterestingInts[s % std::size(InterestingInts)];
        if (s < 224)
            return int(s) - 64;
        return raw<int32_t>();
    }

    QString text(int depth = 0)
    {
        QString s;
        const int kind = byte() % 13;
        switch (kind) {
        case 0: break; // null
        case 1: s = QStringLiteral(""); break;
        case 2: { // short Latin-1
            const int n = byte() % 32;
            for (int i = 0; i < n; ++i)
                s += QChar(QLatin1Char(char(byte())));
            break;
        }
        case 3: { // blanks only
            static const char16_t blanks[] = { u' ', u'\t', u'\n', u'\u00A0', u'\u3000' };
            const int n = 1 + byte() % 16;
            for (int i = 0; i < n; ++i)
                s += QChar(blanks[byte() % std::size(blanks)]);
            break;
        }
        case 4: { // long runs of one unit, any unit
            const QChar unit(u16());
            s = QString(u16() % (MaxText + 1), unit.isNull() ? QChar(u'W') : unit);
            break;
        }
        case 5: s = fromTable(MultiLineTexts[byte() % std::size(MultiLineTexts)]); break;
        case 6: { // a surrogate pair, then maybe more
            const char32_t code = 0x10000 + u32() % 0x100000;
            s = QString::fromUcs4(&code, 1) + text(depth + 1);
            break;
        }
        case 7: // a lone high surrogate, then maybe more
        case 8: { // a lone low one
            s = QChar(char16_t((kind == 7 ? 0xD800 : 0xDC00) + u16() % 0x400));
            s += text(depth + 1);
            break;
        }
        case 9: s = fromTable(MarkupTexts[byte() % std::size(MarkupTexts)]); break;
        case 10: { // raw UTF-16
            const int n = byte() % 64;
            for (int i = 0; i < n; ++i)
                s += QChar(char16_t(u16()));
            break;
        }
        case 11: s = fromTable(SpecialTexts[byte() % std::size(SpecialTexts)]); break;
        default:
            if (depth < 2) {
                s = text(depth + 1);
                s += text(depth + 1);
            }
            break;
        }
        if (s.size() > MaxText)
            s.truncate(MaxText);
        return s;
    }

    QColor color()
    {
        switch (byte() % 4) {
        case 0: return QColor(); // invalid
        case 1: return QColor::fromRgba(u32());
        case 2: return QColor(Qt::GlobalColor(byte() % 20));
        default: {
            const uint16_t r = u16(), g = u16(), b = u16(), a = u16();
            return QColor::fromRgba64(r, g, b, a);
        }
        }
    }

    QBrush brush()
    {
        switch (byte() % 5) {
        case 0: // every style short of gradients and textures, which need their own data
        {
            const QColor c = color();
            return QBrush(c, Qt::BrushStyle(byte() % (Qt::DiagCrossPattern + 1)));
        }
        case 1: {
            QLinearGradient g { real(), real(), real(), real() };
            addStops(g);
            return QBrush(g);
        }
        case 2: {
            QRadialGradient g { QPointF { real(), real() }, real(), QPointF { real(), real() } };
            addStops(g);
            return QBrush(g);
        }
        case 3: {
            QImage texture { 1 + byte() % 8, 1 + byte() % 8, QImage::Format_ARGB32 };
            texture.fill(color());
            return QBrush(texture);
        }
        default: return QBrush();
        }
    }

    // Pens of any width (negative, NaN, huge): the constructor takes them unchecked,
    // while setWidthF() would warn about negative ones.
    QPen pen()
    {
        static const Qt::PenCapStyle caps[] = { Qt::FlatCap, Qt::SquareCap, Qt::RoundCap };
        static const Qt::PenJoinStyle joins[] = { Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin,
                                                  Qt::SvgMiterJoin };
        const QBrush b = brush();
        const double width = real();
        const auto style = Qt::PenStyle(byte() % (Qt::CustomDashLine + 1));
        const Qt::PenCapStyle cap = caps[byte() % 3];
        const Qt::PenJoinStyle join = joins[byte() % 4];
        QPen p(b, width, style, cap, join);
        if (style == Qt::CustomDashLine) {
            QList<qreal> dashes(2 * (1 + byte() % 3));
            for (qreal &dash : dashes)
                dash = real();
            p.setDashPattern(dashes);
            p.setDashOffset(real());
        }
        p.setCosmetic(flag());
        p.setMiterLimit(real());
        return p;
    }

private:
    template<class T>
    T raw()
    {
        T value {};
        const size_t n = std::min(sizeof(T), size_t(end - p));
        std::memcpy(&value, p, n);
        p += n;
        return value;
    }

    // Stop positions outside 0 to 1 make Qt warn; the colours and the number are free.
    void addStops(QGradient &g)
    {
        g.setCoordinateMode(QGradient::CoordinateMode(byte() % 4));
        g.setSpread(QGradient::Spread(byte() % 3));
        const int n = byte() % 4;
        for (int i = 0; i < n; ++i)
            g.setColorAt(byte() / 255.0, color());
    }

    const uint8_t *p;
    const uint8_t *const end;
};

// Writes inputs in the reader's encoding; only the seed generator uses it.
class ByteWriter
{
public:
    template<class E>
    ByteWriter &op(E o) { return byte(uint8_t(o)); }
    ByteWriter &byte(uint8_t b)
    {
        bytes.append(char(b));
        return *this;
    }
    ByteWriter &real(double v)
    {
        byte(0xFF);
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }
    ByteWriter &integer(int v)
    {
        if (v >= -32 && v <= 159)
            return byte(uint8_t(v + 64));
        byte(0xFF);
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }
    ByteWriter &text(const QByteArray &latin1) // at most 31 characters
    {
        byte(2).byte(uint8_t(latin1.size()));
        bytes.append(latin1);
        return *this;
    }
    ByteWriter &solidPen(QRgb rgba, double width)
    {
        byte(0).byte(1).raw(rgba).byte(Qt::SolidPattern); // brush
        return real(width).byte(Qt::SolidLine).byte(1).byte(1).byte(0).real(2.0);
    }
    template<class T>
    ByteWriter &raw(T v)
    {
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }

    QByteArray bytes;
};

enum class Op : uint8_t {
    SetLimits,
    SetSecondaryLimits,
    ClearSecondaryLimits,
    NewObject,
    DeleteObject,
    EditObject,
    NewPoint,
    DeletePoint,
    EditPoint,
    AddPlotObject,
    AddPlotObjects,
    ReplacePlotObject,
    RemoveAllPlotObjects,
    SetAutoDelete,
    ResetPlot,
    SetPadding,
    SetDefaultPaddings,
    EditAxis,
    SetColors,
    SetFlags,
    SetFrame,
    Resize,
    Render,
    ShowHide,
    ProcessEvents,
    ToolTip,
    OtherEvent,
    PointsUnderPoint,
    MapToWidget,
    SetPixRect,
    ResetPlotMask,
    MaskRect,
    MaskAlongLine,
    DrawDirectly,
    MetaObject,
    Recreate,
    Series,
    Count
};

// For reading an input: VELPLOT_FUZZ_TRACE=1 prints each operation as it runs.
const char *const OpNames[] = {
    "SetLimits", "SetSecondaryLimits", "ClearSecondaryLimits", "NewObject", "DeleteObject",
    "EditObject", "NewPoint", "DeletePoint", "EditPoint", "AddPlotObject", "AddPlotObjects",
    "ReplacePlotObject", "RemoveAllPlotObjects", "SetAutoDelete", "ResetPlot", "SetPadding",
    "SetDefaultPaddings", "EditAxis", "SetColors", "SetFlags", "SetFrame", "Resize", "Render",
    "ShowHide", "ProcessEvents", "ToolTip", "OtherEvent", "PointsUnderPoint", "MapToWidget",
    "SetPixRect", "ResetPlotMask", "MaskRect", "MaskAlongLine", "DrawDirectly", "MetaObject",
    "Recreate", "Series",
};
static_assert(std::size(OpNames) == size_t(Op::Count));

enum class ObjectEdit : uint8_t {
    ShowPoints,
    ShowLines,
    ShowBars,
    Size,
    PointStyle,
    Pen,
    LinePen,
    BarPen,
    LabelPen,
    Brush,
    BarBrush,
    AddPointAt,
    AddPointXY,
    AddOwnPoint,
    RemovePoint,
    ClearPoints,
    AddPoints,
    Count
};

bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool same(const QPointF &a, const QPointF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

// Equal limits that no widening can part: there is no double beyond an infinity.
bool unwidened(double a, double b)
{
    return a == b && std::isinf(a);
}

// QList's own comparison hands memcmp() a null pointer for some empty lists (Qt 6.4).
template<class T>
bool sameList(const QList<T> &a, const QList<T> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool isSingle(double v)
{
    return std::isnan(v) || double(float(v)) == v;
}

QImage::Format renderFormat(uint8_t b)
{
    static const QImage::Format formats[] = {
        QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB32,
        QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_Grayscale8,
        QImage::Format_RGBA64_Premultiplied,
    };
    return formats[b % std::size(formats)];
}

// The protected drawing operations, for calls from outside a paint.
class FuzzPlot : public VelPlotWidget
{
public:
    using VelPlotWidget::drawAxes;
    using VelPlotWidget::maskAlongLine;
    using VelPlotWidget::maskRect;
    using VelPlotWidget::placeLabel;
    using VelPlotWidget::plotMask;
};

// One input: runs its operations and tracks who owns each data set and loose point.
// A data set is either the harness's (in own) or in the plot's list, which it may hold
// more than once only while auto-deletion is off, so that no drop deletes it twice.
class Session
{
public:
    explicit Session(ByteReader &reader) : in(reader) { }
    ~Session()
    {
        // The series may go before its plot or with it, as the plot's child.
        if (in.flag())
            delete series;
        dropPlot();
        delete series;
        qDeleteAll(own);
        qDeleteAll(ownPoints);
    }

    void run()
    {
        static const bool trace = qEnvironmentVariableIsSet("VELPLOT_FUZZ_TRACE");
        for (int i = 0; i < MaxOperations && !in.atEnd(); ++i) {
            const Op op = Op(in.byte() % uint8_t(Op::Count));
            if (trace) {
                std::fprintf(stderr, "%s (%lld own, %lld in the plot, plot area %dx%d)\n",
                             OpNames[int(op)], qlonglong(own.size()), qlonglong(inPlot.size()),
                             plot->pixRect().width(), plot->pixRect().height());
            }
            step(op);
        }
    }

private:
    void step(Op op);
    void editObject(VelPlotObject *object);
    void editPoint(VelPlotPoint *point);
    void editAxis();
    void addPlotObjects();
    void replacePlotObject();
    void render();
    void toolTip();
    void drawDirectly();
    void metaObject();
    void seriesStep();
    void setSeriesData();
    // The data set the series fills: never the harness's, whoever drops it.
    VelPlotObject *seriesObject() const { return series ? series->plotObject() : nullptr; }

    // The plot drops every data set, as removeAllPlotObjects(), resetPlot() and its
    // destructor do.
    void droppedAll(const VelPlotObject *theSeries) { dropped(std::exchange(inPlot, {}), theSeries); }
    void droppedAll() { droppedAll(seriesObject()); }
    void dropped(QList<VelPlotObject *> objects, const VelPlotObject *theSeries)
    {
        if (autoDelete)
            return; // deleted by the plot
        for (VelPlotObject *object : objects) {
            if (object != theSeries && !inPlot.contains(object) && !own.contains(object))
                own.append(object);
        }
    }
    void dropped(QList<VelPlotObject *> objects) { dropped(std::move(objects), seriesObject()); }
    void dropPlot()
    {
        // A series that is the plot's child goes with it, and its data set too.
        const VelPlotObject *theSeries = seriesObject();
        delete plot;
        plot = nullptr;
        droppedAll(theSeries);
    }
    void checkPlotObjects() const { FUZZ_CHECK(sameList(plot->plotObjects(), inPlot)); }
    bool hasDuplicates() const
    {
        for (qsizetype i = 0; i < inPlot.size(); ++i) {
            if (inPlot.indexOf(inPlot.at(i), i + 1) >= 0)
                return true;
        }
        return false;
    }

    VelPlotObject *anyObject()
    {
        const qsizetype n = own.size() + inPlot.size();
        if (n == 0)
            return nullptr;
        const int i = in.index(n);
        return i < own.size() ? own.at(i) : inPlot.at(i - own.size());
    }
    VelPlotPoint *anyPoint()
    {
        if (in.flag() && !ownPoints.isEmpty())
            return ownPoints.at(in.index(ownPoints.size()));
        VelPlotObject *object = anyObject();
        if (!object || object->points().isEmpty())
            return nullptr;
        return object->points().at(in.index(object->points().size()));
    }
    // Takes one of the harness's objects out of own, or gives null.
    VelPlotObject *takeOwn()
    {
        if (own.isEmpty() || in.byte() % 8 == 0)
            return nullptr;
        return own.takeAt(in.index(own.size()));
    }
    // Whether work over that many pixels still fits the input's share.
    bool mayWork(qint64 pixels)
    {
        pixelWork += std::max<qint64>(pixels, 1);
        return pixelWork <= MaxPixelWork;
    }
    qint64 area(const QSize &size) const
    {
        return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
    }
    qint64 plotArea() const { return area(plot->pixRect().size()); }
    // What one paint marks and fills at most: the whole widget a few times, and every
    // symbol's square and every bar, each at most the plot area. Huge symbols on
    // thousands of points are slow by sheer size, not a hang.
    qint64 paintArea() const
    {
        qint64 pixels = 3 * area(plot->size());
        // The paint lays out the plot area afresh, at most the widget.
        const qint64 plotPixels = std::max<qint64>(area(plot->size()), 1);
        for (const VelPlotObject *o : plot->plotObjects()) {
            const double side = 2.0 * std::abs(o->size()) + 2.0;
            const qint64 symbol = side < 65536.0 ? std::min(plotPixels, qint64(side * side)) : plotPixels;
            qint64 each = 0;
            if (o->plotTypes() & VelPlotObject::Points)
                each += symbol;
            if (o->plotTypes() & VelPlotObject::Bars)
                each += plotPixels;
            // A series refills its data set before the paint, with all its points at most.
            const qsizetype count = o == seriesObject() ? std::max(o->points().size(), series->size())
                                                        : o->points().size();
            pixels += each * count;
            // A label's search sums the mask under it for a few dozen rectangles.
            for (const VelPlotPoint *p : o->points()) {
                const QString label = p->label();
                if (!label.isEmpty()) {
                    const qint64 lines = label.count(QLatin1Char('\n')) + 1;
                    const qint64 text = std::min(plotPixels, 10 * label.size() * 16 * lines);
                    pixels += 32 * text;
                }
            }
        }
        return pixels;
    }

    void checkPaddings() const
    {
        const int explicitPaddings[] = { left, bottom, right, top };
        const int paddings[] = { plot->leftPadding(), plot->bottomPadding(), plot->rightPadding(),
                                 plot->topPadding() };
        for (int i = 0; i < 4; ++i) {
            const VelPlotAxis *a = std::as_const(*plot).axis(VelPlotWidget::Axis(i));
            const int automatic = !a->isVisible() || !a->areTickLabelsShown() ? 20
                    : a->label().isEmpty()                                  ? 40
                                                                            : 60;
            FUZZ_CHECK(paddings[i] == (explicitPaddings[i] >= 0 ? explicitPaddings[i] : automatic));
        }
    }

    void checkPixRect() const
    {
        const QRect r = plot->pixRect();
        FUZZ_CHECK(r.left() == 0 && r.top() == 0);
        const QRect contents = plot->contentsRect();
        const qint64 w = qint64(contents.width()) - plot->leftPadding() - plot->rightPadding();
        const qint64 h = qint64(contents.height()) - plot->topPadding() - plot->bottomPadding();
        // Beyond 2^29 pixels only the sign is promised: the area is kept where QRect's
        // arithmetic cannot overflow.
        const auto agrees = [](qint64 want, int got) {
            return std::abs(want) < (1 << 29) ? want == got : (want > 0) == (got > 0);
        };
        FUZZ_CHECK(agrees(w, r.width()) && agrees(h, r.height()));
    }

    ByteReader &in;
    FuzzPlot *plot = new FuzzPlot;
    QList<VelPlotObject *> inPlot; // what plot->plotObjects() must return
    QList<VelPlotObject *> own;
    QList<VelPlotPoint *> ownPoints;
    bool autoDelete = true;
    int left = -1, bottom = -1, right = -1, top = -1; // explicit paddings
    int objects = 0;
    int points = 0;
    qint64 pixelWork = 0;
    QPointer<VelPlotSeries> series; // null too once the plot, its parent, has deleted it
};

void Session::step(Op op)
{
    switch (op) {
    case Op::SetLimits:
    case Op::SetSecondaryLimits: {
        const double x1 = in.real(), x2 = in.real(), y1 = in.real(), y2 = in.real();
        if (op == Op::SetLimits) {
            plot->setLimits(x1, x2, y1, y2);
            const QRectF r = plot->dataRect();
            if (!std::isnan(x1) && !std::isnan(x2) && !std::isnan(y1) && !std::isnan(y2))
                FUZZ_CHECK(r.x() == std::min(x1, x2) && r.y() == std::min(y1, y2));
        } else {
            plot->setSecondaryLimits(x1, x2, y1, y2);
            // Equal limits are widened, so that secondary limits, once set, count as set.
            FUZZ_CHECK(!plot->secondaryDataRect().isNull()
                       || (unwidened(x1, x2) && unwidened(y1, y2)));
        }
        break;
    }
    case Op::ClearSecondaryLimits:
        plot->clearSecondaryLimits();
        FUZZ_CHECK(plot->secondaryDataRect().isNull());
        break;
    case Op::NewObject: {
        const QColor color = in.color();
        const auto types = VelPlotObject::PlotTypes::fromInt(in.integer());
        const double size = in.real();
        const auto style = VelPlotObject::PointStyle(in.integer());
        if (objects++ >= MaxObjects)
            break;
        VelPlotObject *object = nullptr;
        switch (in.byte() % 4) {
        case 0: object = new VelPlotObject; break;
        case 1: object = new VelPlotObject(color); break;
        case 2: object = new VelPlotObject(color, types); break;
        default: object = new VelPlotObject(color, types, size, style); break;
        }
        FUZZ_CHECK(object->points().isEmpty());
        own.append(object);
        break;
    }
    case Op::DeleteObject:
        if (!own.isEmpty())
            delete own.takeAt(in.index(own.size()));
        break;
    case Op::EditObject:
        if (VelPlotObject *object = anyObject())
            editObject(object);
        break;
    case Op::NewPoint: {
        const double x = in.real(), y = in.real(), width = in.real();
        const QString label = in.text();
        if (points++ >= MaxPoints)
            break;
        VelPlotPoint *point = nullptr;
        switch (in.byte() % 5) {
        case 0: point = new VelPlotPoint; break;
        case 1: point = new VelPlotPoint(x, y); break;
        case 2: point = new VelPlotPoint(x, y, label, width); break;
        case 3: point = new VelPlotPoint(QPointF(x, y)); break;
        default: point = new VelPlotPoint(QPointF(x, y), label, width); break;
        }
        ownPoints.append(point);
        break;
    }
    case Op::DeletePoint:
        if (!ownPoints.isEmpty())
            delete ownPoints.takeAt(in.index(ownPoints.size()));
        break;
    case Op::EditPoint:
        if (VelPlotPoint *point = anyPoint())
            editPoint(point);
        break;
    case Op::AddPlotObject: {
        VelPlotObject *object = takeOwn();
        // The same object twice only while no drop can delete it.
        if (!object && !autoDelete && !inPlot.isEmpty() && in.flag())
            object = inPlot.at(in.index(inPlot.size()));
        plot->addPlotObject(object);
        if (object)
            inPlot.append(object);
        checkPlotObjects();
        break;
    }
    case Op::AddPlotObjects:
        addPlotObjects();
        break;
    case Op::ReplacePlotObject:
        replacePlotObject();
        break;
    case Op::RemoveAllPlotObjects:
        plot->removeAllPlotObjects();
        droppedAll();
        checkPlotObjects();
        break;
    case Op::SetAutoDelete: {
        const bool on = in.flag();
        if (on && hasDuplicates())
            break; // a drop would delete an object twice
        plot->setAutoDeletePlotObjects(on);
        autoDelete = on;
        break;
    }
    case Op::ResetPlot:
        if (!mayWork(plotArea())) // it recreates the mask
            break;
        plot->resetPlot();
        droppedAll();
        checkPlotObjects();
        FUZZ_CHECK(plot->secondaryDataRect().isNull());
        FUZZ_CHECK(plot->dataRect() == QRectF(0, 0, 1, 1));
        for (int i = 0; i < 4; ++i)
            FUZZ_CHECK(plot->axis(VelPlotWidget::Axis(i))->label().isEmpty());
        FUZZ_CHECK(!plot->axis(VelPlotWidget::RightAxis)->areTickLabelsShown());
        FUZZ_CHECK(!plot->axis(VelPlotWidget::TopAxis)->areTickLabelsShown());
        checkPaddings();
        break;
    case Op::SetPadding: {
        const int side = in.byte() % 4;
        const int padding = in.integer();
        switch (side) {
        case 0: plot->setLeftPadding(left = padding); break;
        case 1: plot->setBottomPadding(bottom = padding); break;
        case 2: plot->setRightPadding(right = padding); break;
        default: plot->setTopPadding(top = padding); break;
        }
        checkPaddings();
        break;
    }
    case Op::SetDefaultPaddings:
        plot->setDefaultPaddings();
        left = bottom = right = top = -1;
        checkPaddings();
        break;
    case Op::EditAxis:
        editAxis();
        break;
    case Op::SetColors: {
        const QColor c = in.color();
        switch (in.byte() % 3) {
        case 0:
            plot->setBackgroundColor(c);
            FUZZ_CHECK(plot->backgroundColor() == c);
            break;
        case 1:
            plot->setForegroundColor(c);
            FUZZ_CHECK(plot->foregroundColor() == c);
            break;
        default:
            plot->setGridColor(c);
            FUZZ_CHECK(plot->gridColor() == c);
            break;
        }
        break;
    }
    case Op::SetFlags: {
        const bool on = in.flag();
        switch (in.byte() % 3) {
        case 0:
            plot->setShowGrid(on);
            FUZZ_CHECK(plot->isGridShown() == on);
            break;
        case 1:
            plot->setAntialiasing(on);
            FUZZ_CHECK(plot->antialiasing() == on);
            break;
        default:
            plot->setObjectToolTipShown(on);
            FUZZ_CHECK(plot->isObjectToolTipShown() == on);
            break;
        }
        break;
    }
    case Op::SetFrame:
        switch (in.byte() % 4) {
        case 0: plot->setFrameStyle(in.byte()); break;
        case 1: plot->setLineWidth(in.byte() % 16); break;
        case 2: plot->setMidLineWidth(in.byte() % 16); break;
        default: {
            const auto margin = [this] { return int(in.byte() % 48) - 8; };
            const int l = margin(), t = margin(), r = margin(), b = margin();
            plot->setContentsMargins(l, t, r, b);
            break;
        }
        }
        checkPaddings();
        break;
    case Op::Resize: {
        // Any int, negative too, but no side beyond MaxWidgetSide.
        const int w = std::min(in.integer(), MaxWidgetSide);
        const int h = std::min(in.integer(), MaxWidgetSide);
        // A shown widget handles the resize at once.
        if (plot->isVisible() && !mayWork(area(QSize(w, h))))
            break;
        plot->resize(w, h);
        FUZZ_CHECK(plot->sizeHint() == plot->size());
        FUZZ_CHECK(plot->minimumSizeHint() == QSize(150, 150));
        break;
    }
    case Op::Render:
        render();
        break;
    case Op::ShowHide:
        if (!in.flag())
            plot->hide();
        else if (mayWork(paintArea()))
            plot->show();
        break;
    case Op::ProcessEvents:
        if (mayWork(plot->isVisible() ? paintArea() : 0)) {
            QCoreApplication::processEvents();
            checkPlotObjects();
        }
        break;
    case Op::ToolTip:
        toolTip();
        break;
    case Op::OtherEvent: {
        static const QEvent::Type types[] = { QEvent::StyleChange, QEvent::FontChange,
                                              QEvent::PaletteChange, QEvent::LayoutRequest,
                                              QEvent::ContentsRectChange };
        QEvent e(types[in.byte() % std::size(types)]);
        QCoreApplication::sendEvent(plot, &e);
        break;
    }
    case Op::PointsUnderPoint: {
        const QPoint at { in.integer(), in.integer() };
        const QList<VelPlotPoint *> hits = plot->pointsUnderPoint(at);
        // Within 4 pixels, Manhattan, of the rounded mapped position, halves away from zero.
        QList<VelPlotPoint *> expected;
        for (const VelPlotObject *object : std::as_const(inPlot)) {
            for (VelPlotPoint *point : object->points()) {
                const QPointF m = plot->mapToWidget(point->position());
                if (std::abs(std::round(m.x()) - at.x()) + std::abs(std::round(m.y()) - at.y()) <= 4.0)
                    expected.append(point);
            }
        }
        FUZZ_CHECK(sameList(hits, expected));
        break;
    }
    case Op::MapToWidget: {
        const QPointF m = plot->mapToWidget(QPointF { in.real(), in.real() });
        FUZZ_CHECK(isSingle(m.x()) && isSingle(m.y()));
        break;
    }
    case Op::SetPixRect:
        plot->setPixRect();
        checkPixRect();
        break;
    case Op::ResetPlotMask: {
        if (!mayWork(plotArea()))
            break;
        plot->resetPlotMask();
        const QRect r = plot->pixRect();
        const QImage mask = plot->plotMask();
        if (r.width() > 0 && r.height() > 0) {
            FUZZ_CHECK(mask.size() == r.size());
            FUZZ_CHECK(mask.pixel(0, 0) == qRgb(0, 0, 0));
            FUZZ_CHECK(mask.pixel(r.width() - 1, r.height() - 1) == qRgb(0, 0, 0));
        } else {
            FUZZ_CHECK(mask.isNull());
        }
        break;
    }
    case Op::MaskRect: {
        const QRectF r { in.real(), in.real(), in.real(), in.real() };
        const float weight = float(in.real());
        if (mayWork(plotArea()))
            plot->maskRect(r, weight);
        break;
    }
    case Op::MaskAlongLine: {
        const QPointF from { in.real(), in.real() };
        const QPointF to { in.real(), in.real() };
        plot->maskAlongLine(from, to, float(in.real()));
        break;
    }
    case Op::DrawDirectly:
        drawDirectly();
        break;
    case Op::MetaObject:
        metaObject();
        break;
    case Op::Recreate:
        dropPlot();
        plot = new FuzzPlot;
        autoDelete = true;
        left = bottom = right = top = -1;
        break;
    case Op::Series:
        seriesStep();
        break;
    case Op::Count:
        break;
    }
}

void Session::editObject(VelPlotObject *object)
{
    const auto edit = ObjectEdit(in.byte() % uint8_t(ObjectEdit::Count));
    switch (edit) {
    case ObjectEdit::ShowPoints:
    case ObjectEdit::ShowLines:
    case ObjectEdit::ShowBars: {
        const bool on = in.flag();
        VelPlotObject::PlotTypes expected = object->plotTypes();
        if (edit == ObjectEdit::ShowPoints) {
            object->setShowPoints(on);
            expected.setFlag(VelPlotObject::Points, on);
        } else if (edit == ObjectEdit::ShowLines) {
            object->setShowLines(on);
            expected.setFlag(VelPlotObject::Lines, on);
        } else {
            object->setShowBars(on);
            expected.setFlag(VelPlotObject::Bars, on);
        }
        FUZZ_CHECK(object->plotTypes() == expected);
        break;
    }
    case ObjectEdit::Size: {
        const double s = in.real();
        object->setSize(s);
        FUZZ_CHECK(same(object->size(), s));
        break;
    }
    case ObjectEdit::PointStyle: {
        const auto style = VelPlotObject::PointStyle(in.integer());
        object->setPointStyle(style);
        FUZZ_CHECK(object->pointStyle() == style);
        break;
    }
    // The getters return what was set, equal as shared data whatever NaN widths or
    // positions a member-wise comparison would meet.
    case ObjectEdit::Pen: {
        const QPen pen = in.pen();
        object->setPen(pen);
        FUZZ_CHECK(object->pen() == pen);
        break;
    }
    case ObjectEdit::LinePen: {
        const QPen pen = in.pen();
        object->setLinePen(pen);
        FUZZ_CHECK(object->linePen() == pen);
        break;
    }
    case ObjectEdit::BarPen: {
        const QPen pen = in.pen();
        object->setBarPen(pen);
        FUZZ_CHECK(object->barPen() == pen);
        break;
    }
    case ObjectEdit::LabelPen: {
        const QPen pen = in.pen();
        object->setLabelPen(pen);
        FUZZ_CHECK(object->labelPen() == pen);
        break;
    }
    case ObjectEdit::Brush: {
        const QBrush brush = in.brush();
        object->setBrush(brush);
        FUZZ_CHECK(object->brush() == brush);
        break;
    }
    case ObjectEdit::BarBrush: {
        const QBrush brush = in.brush();
        object->setBarBrush(brush);
        FUZZ_CHECK(object->barBrush() == brush);
        break;
    }
    case ObjectEdit::AddPointAt:
    case ObjectEdit::AddPointXY: {
        const QPointF at { in.real(), in.real() };
        const QString label = in.text();
        const double width = in.real();
        const int arguments = in.byte() % 3;
        if (points++ >= MaxPoints)
            break;
        const qsizetype before = object->points().size();
        if (edit == ObjectEdit::AddPointAt) {
            if (arguments == 0)
                object->addPoint(at);
            else if (arguments == 1)
                object->addPoint(at, label);
            else
                object->addPoint(at, label, width);
        } else {
            if (arguments == 0)
                object->addPoint(at.x(), at.y());
            else if (arguments == 1)
                object->addPoint(at.x(), at.y(), label);
            else
                object->addPoint(at.x(), at.y(), label, width);
        }
        const QList<VelPlotPoint *> after = object->points();
        FUZZ_CHECK(after.size() == before + 1);
        const VelPlotPoint *added = after.last();
        FUZZ_CHECK(same(added->position(), at));
        FUZZ_CHECK(added->label() == (arguments == 0 ? QString() : label));
        FUZZ_CHECK(same(added->barWidth(), arguments == 2 ? width : 0.0));
        break;
    }
    case ObjectEdit::AddOwnPoint: {
        VelPlotPoint *point = nullptr;
        if (!ownPoints.isEmpty() && in.byte() % 8 != 0)
            point = ownPoints.takeAt(in.index(ownPoints.size()));
        const QList<VelPlotPoint *> before = object->points();
        object->addPoint(point);
        FUZZ_CHECK(sameList(object->points(), point ? QList<VelPlotPoint *>(before) << point : before));
        break;
    }
    case ObjectEdit::RemovePoint: {
        const int index = in.integer();
        QList<VelPlotPoint *> list = object->points();
        const bool inRange = index >= 0 && index < list.size();
        VelPlotPoint *removed = inRange ? list.takeAt(index) : nullptr;
        object->removePoint(index);
        FUZZ_CHECK(sameList(object->points(), list));
        if (removed)
            ownPoints.append(removed); // now the harness's to delete
        break;
    }
    case ObjectEdit::ClearPoints:
        object->clearPoints();
        FUZZ_CHECK(object->points().isEmpty());
        break;
    case ObjectEdit::AddPoints: {
        // Many points cheaply: x in even steps, y from the input or a wave, some labelled;
        // thousands at once reach what only long data sets do.
        int n = in.byte() % 65;
        if (in.flag())
            n *= 64;
        const double x0 = in.real(), dx = in.real(), width = in.real();
        const bool wave = in.flag();
        const int labelEvery = 1 + in.byte() % 8;
        const QString label = in.text();
        for (int i = 0; i < n && points < MaxPoints; ++i, ++points) {
            const double x = x0 + i * dx;
            const double y = wave ? std::sin(x) : in.real();
            object->addPoint(x, y, i % labelEvery == 0 ? label : QString(), width);
        }
        break;
    }
    case ObjectEdit::Count:
        break;
    }
}

void Session::editPoint(VelPlotPoint *point)
{
    switch (in.byte() % 5) {
    case 0: {
        const double x = in.real();
        const double y = point->y();
        point->setX(x);
        FUZZ_CHECK(same(point->x(), x) && same(point->y(), y));
        break;
    }
    case 1: {
        const double y = in.real();
        const double x = point->x();
        point->setY(y);
        FUZZ_CHECK(same(point->x(), x) && same(point->y(), y));
        break;
    }
    case 2: {
        const QPointF at { in.real(), in.real() };
        point->setPosition(at);
        FUZZ_CHECK(same(point->position(), at));
        break;
    }
    case 3: {
        const QString label = in.text();
        point->setLabel(label);
        FUZZ_CHECK(point->label() == label);
        break;
    }
    default: {
        const double width = in.real();
        point->setBarWidth(width);
        FUZZ_CHECK(same(point->barWidth(), width));
        break;
    }
    }
}

void Session::editAxis()
{
    // Mostly one of the four; sometimes any value, which names no axis.
    const uint8_t s = in.byte();
    const int type = s < 224 ? s % 4 : in.integer();
    VelPlotAxis *a = plot->axis(VelPlotWidget::Axis(type));
    FUZZ_CHECK(a == std::as_const(*plot).axis(VelPlotWidget::Axis(type)));
    FUZZ_CHECK((a != nullptr) == (type >= 0 && type <= 3));
    VelPlotAxis loose(in.text()); // an axis of no widget
    if (!a)
        a = &loose;

    switch (in.byte() % 6) {
    case 0: {
        const bool on = in.flag();
        a->setVisible(on);
        FUZZ_CHECK(a->isVisible() == on);
        break;
    }
    case 1: {
        const bool on = in.flag();
        a->setTickLabelsShown(on);
        FUZZ_CHECK(a->areTickLabelsShown() == on);
        break;
    }
    case 2: {
        const QString label = in.text();
        a->setLabel(label);
        FUZZ_CHECK(a->label() == label);
        break;
    }
    case 3: {
        const char format = char(in.byte());
        const int width = in.integer(), precision = in.integer();
        a->setTickLabelFormat(format, width, precision);
        FUZZ_CHECK(a->tickLabelFormat() == format && a->tickLabelWidth() == width
                   && a->tickLabelPrecision() == precision);
        break;
    }
    case 4: {
        const double x0 = in.real(), length = in.real();
        a->setTickMarks(x0, length);
        const QList<double> major = a->majorTickMarks();
        const QList<double> minor = a->minorTickMarks();
        if (!std::isfinite(x0) || !std::isfinite(length) || !(length > 0.0)) {
            FUZZ_CHECK(major.isEmpty() && minor.isEmpty());
            break;
        }
        // At most six intervals plus the candidates around them, each in the range.
        FUZZ_CHECK(major.size() <= 9 && minor.size() <= 40);
        const double upper = x0 + length;
        for (const QList<double> *ticks : { &major, &minor }) {
            FUZZ_CHECK(std::is_sorted(ticks->begin(), ticks->end()));
            for (double t : *ticks)
                FUZZ_CHECK(x0 <= t && t <= upper);
        }
        break;
    }
    default: {
        const double value = in.real();
        const QString label = a->tickLabel(value);
        if (a->tickLabelFormat() == 't') {
            if (!std::isfinite(value)) {
                FUZZ_CHECK(label == QLatin1String("--:--"));
                break;
            }
            FUZZ_CHECK(label.size() == 5 && label.at(2) == u':');
            FUZZ_CHECK(label.left(2).toInt() < 24 && label.mid(3).toInt() < 60);
        } else {
            // Width and precision are bounded when writing, so the text is too.
            FUZZ_CHECK(label.size() <= 2400);
        }
        break;
    }
    }
    if (a != &loose)
        checkPaddings();
}

void Session::addPlotObjects()
{
    QList<VelPlotObject *> list;
    const int n = in.byte() % 6;
    for (int i = 0; i < n; ++i)
        list.append(takeOwn());
    plot->addPlotObjects(list);
    for (VelPlotObject *object : std::as_const(list)) {
        if (object)
            inPlot.append(object);
    }
    checkPlotObjects();
}

void Session::replacePlotObject()
{
    const uint8_t s = in.byte();
    const int index = s < 224 || inPlot.isEmpty() ? int(s % (inPlot.size() + 1)) : in.integer();
    VelPlotObject *object = nullptr;
    const bool valid = index >= 0 && index < inPlot.size();
    switch (in.byte() % 4) {
    case 0: break; // null
    case 1: // the object already there
        if (valid)
            object = inPlot.at(index);
        break;
    case 2: // one that stands elsewhere, only while no drop can delete it twice
        if (!autoDelete && !inPlot.isEmpty())
            object = inPlot.at(in.index(inPlot.size()));
        break;
    default:
        if (!own.isEmpty())
            object = own.at(in.index(own.size()));
        break;
    }
    plot->replacePlotObject(index, object);
    if (valid && object && inPlot.at(index) != object) {
        VelPlotObject *old = inPlot.at(index);
        inPlot[index] = object;
        own.removeOne(object);
        dropped({ old });
    }
    checkPlotObjects();
}

void Session::seriesStep()
{
    switch (in.byte() % 6) {
    case 0: // a new series, perhaps the plot's child
        if (series && series->widget() == plot)
            inPlot.removeAll(series->plotObject());
        delete series;
        series = new VelPlotSeries(in.flag() ? plot : nullptr);
        setSeriesData();
        break;
    case 1:
        if (series)
            setSeriesData();
        break;
    case 2: // attach: appends the data set, unless the plot already shows it; null detaches
        if (series) {
            VelPlotObject *o = series->plotObject();
            VelPlotWidget *target = in.byte() % 8 ? plot : nullptr;
            const bool showing = target && series->widget() == plot && plot->plotObjects().contains(o);
            if (!showing && series->widget() == plot)
                inPlot.removeAll(o);
            series->attach(target);
            FUZZ_CHECK(series->widget() == target);
            if (!showing && target)
                inPlot.append(o);
            checkPlotObjects();
        }
        break;
    case 3: // detach: takes back every entry of the data set
        if (series) {
            if (series->widget() == plot)
                inPlot.removeAll(series->plotObject());
            series->detach();
            FUZZ_CHECK(!series->widget());
            checkPlotObjects();
        }
        break;
    case 4:
        if (series) {
            if (series->widget() == plot)
                inPlot.removeAll(series->plotObject());
            delete series;
            checkPlotObjects();
        }
        break;
    default: // what it tells
        if (series) {
            FUZZ_CHECK(series->plotObject());
            const qsizetype n = series->size();
            const QPointF p = series->at(in.integer());
            FUZZ_CHECK(n > 0 || p == QPointF());
            bool monotonic = true;
            for (qsizetype i = 0; i < n; ++i) {
                const double x = series->at(i).x();
                monotonic = monotonic && !std::isnan(x) && (i == 0 || x >= series->at(i - 1).x());
            }
            FUZZ_CHECK(series->isMonotonic() == monotonic);
            FUZZ_CHECK(!series->widget() || series->widget() == plot);
        }
        break;
    }
}

// Points from the input, with every kind of number, or many generated ones: a line
// that rises by a step from the input, with spikes, or an arbitrary scatter.
void Session::setSeriesData()
{
    const uint8_t how = in.byte();
    std::vector<double> x, y;
    if (how % 2 == 0) {
        const int count = in.index(64);
        for (int i = 0; i < count; ++i) {
            x.push_back(in.real());
            y.push_back(in.real());
        }
        if (in.flag())
            std::sort(x.begin(), x.end(), [](double a, double b) {
                return std::isnan(b) ? !std::isnan(a) : a < b; // NaNs last
            });
    } else {
        const int count = 1 + in.index(20000);
        const double start = in.real();
        const double step = in.real();
        const double amplitude = in.real();
        const int spikes = 1 + in.index(97);
        for (int i = 0; i < count; ++i) {
            x.push_back(how % 4 == 1 ? start + i * step : start + (i % spikes) * step);
            y.push_back(amplitude * std::sin(i * 0.01) + (i % spikes == 0 ? amplitude : 0.0));
        }
    }
    switch (in.byte() % 3) {
    case 0: {
        QList<QPointF> points;
        for (size_t i = 0; i < x.size(); ++i)
            points.append(QPointF(x[i], y[i]));
        series->setData(points);
        break;
    }
    case 1: series->setData(x.data(), y.data(), qsizetype(x.size())); break;
    default: series->appendData(x.data(), y.data(), qsizetype(x.size())); break;
    }
}

void Session::render()
{
    const int w = std::max(1, 1 + in.u16() % std::max(1, plot->width()));
    const int h = std::max(1, 1 + in.u16() % std::max(1, plot->height()));
    const bool whole = in.flag();
    const QImage::Format format = renderFormat(in.byte());
    static const double ratios[] = { 1.0, 1.25, 2.0, 3.0 };
    const double ratio = ratios[in.byte() % std::size(ratios)];
    const QPoint offset { int(in.byte() % 32) - 16, int(in.byte() % 32) - 16 };
    const auto flags = QWidget::RenderFlags::fromInt(in.byte() % 4);
    if (plot->width() <= 0 || plot->height() <= 0 || !mayWork(paintArea()))
        return;
    // The image is never larger than the widget, so the cap on sizes bounds it too.
    QImage image(whole ? plot->size() : QSize(w, h), format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::darkCyan);
    plot->render(&image, offset, QRegion(), flags);
    checkPlotObjects();
    checkPixRect();
}

void Session::toolTip()
{
    const uint8_t kind = in.byte() % 4;
    const QPoint at { in.integer(), in.integer() };
    const auto onScreen = [](int v) { return std::clamp(v, -100000, 100000); };
    const QPoint global(onScreen(at.x()), onScreen(at.y()));
    if (kind == 0) {
        // A bare event of the type carries no position.
        QEvent e(QEvent::ToolTip);
        e.ignore();
        FUZZ_CHECK(QCoreApplication::sendEvent(plot, &e) && e.isAccepted());
        return;
    }
    QHelpEvent e(QEvent::ToolTip, at, global);
    e.ignore();
    FUZZ_CHECK(QCoreApplication::sendEvent(plot, &e) && e.isAccepted());
    if (kind == 1)
        QToolTip::hideText();
}

void Session::drawDirectly()
{
    const int w = 1 + in.u16() % MaxWidgetSide;
    const int h = 1 + in.u16() % MaxWidgetSide;
    const uint8_t what = in.byte() % 4;
    const uint8_t how = in.byte() % 4; // 0 with a painter that is not active, 1 with null
    const QPointF origin { in.real(), in.real() };
    const bool antialiased = in.flag();
    VelPlotObject *object = anyObject();
    VelPlotPoint *point = in.flag() ? anyPoint() : nullptr;
    if (!mayWork(2 * plotArea()))
        return;
    // An image of the plot area's size (capped), as the paint cycle draws into.
    const QRect area = plot->pixRect();
    QImage image(std::clamp(area.width(), 1, w), std::clamp(area.height(), 1, h),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter;
    if (how >= 2) {
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        if (how == 3 && std::isfinite(origin.x()) && std::isfinite(origin.y()))
            painter.translate(origin);
    }
    QPainter *const p = how == 1 ? nullptr : &painter;
    switch (what) {
    case 0:
        if (object) {
            object->draw(p, plot);
            object->draw(p, nullptr);
        }
        break;
    case 1: plot->placeLabel(p, point); break;
    case 2: plot->drawAxes(p); break;
    default:
        plot->resetPlotMask();
        for (VelPlotObject *o : std::as_const(inPlot))
            o->draw(p, plot);
        plot->drawAxes(p);
        break;
    }
    if (painter.isActive())
        painter.end();
}

void Session::metaObject()
{
    switch (in.byte() % 5) {
    case 0: { // the writable properties, with their own types
        static const char *const colors[] = { "backgroundColor", "foregroundColor", "gridColor" };
        const char *name = colors[in.byte() % 3];
        const QColor c = in.color();
        FUZZ_CHECK(plot->setProperty(name, c));
        FUZZ_CHECK(plot->property(name).value<QColor>() == c);
        break;
    }
    case 1: {
        const char *name = in.flag() ? "grid" : "objectToolTip";
        const bool on = in.flag();
        FUZZ_CHECK(plot->setProperty(name, on));
        FUZZ_CHECK(plot->property(name).toBool() == on);
        break;
    }
    case 2: { // the paddings read as their getters do
        FUZZ_CHECK(plot->property("leftPadding").toInt() == plot->leftPadding());
        FUZZ_CHECK(plot->property("rightPadding").toInt() == plot->rightPadding());
        FUZZ_CHECK(plot->property("topPadding").toInt() == plot->topPadding());
        FUZZ_CHECK(plot->property("bottomPadding").toInt() == plot->bottomPadding());
        break;
    }
    case 3: {
        const bool on = in.flag();
        if (in.flag()) {
            FUZZ_CHECK(QMetaObject::invokeMethod(plot, "setShowGrid", Q_ARG(bool, on)));
            FUZZ_CHECK(plot->isGridShown() == on);
        } else {
            FUZZ_CHECK(QMetaObject::invokeMethod(plot, "setObjectToolTipShown", Q_ARG(bool, on)));
            FUZZ_CHECK(plot->isObjectToolTipShown() == on);
        }
        break;
    }
    default: { // generic construction, as Designer and scripts do it
        const QMetaType type = QMetaType::fromName("VelPlotWidget");
        FUZZ_CHECK(type.isValid());
        void *made = type.create();
        FUZZ_CHECK(made && qobject_cast<VelPlotWidget *>(static_cast<QObject *>(made)));
        type.destroy(made);
        break;
    }
    }
}

// A Qt warning while our code runs is a bug of ours, or Qt's on our behalf. Expected are
// only the offscreen platform's notes that it cannot raise or place windows, the font
// set-up's, and QFrame's own complaint, as a plain QFrame's, when contents margins leave
// its frame no room.
void failOnQtWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    // Qt's text shaping, for a label in a script the installed fonts lack.
    if (message.contains(QLatin1String("OpenType support missing for")))
        return;
    if (message.startsWith(QLatin1String("qDraw"))
        && message.endsWith(QLatin1String(": Invalid parameters")))
        return;
    std::fprintf(stderr, "velplot-fuzz: Qt message (type %d): %s\n", int(type),
                 qPrintable(message));
    std::abort();
}

char runtimeDir[] = "/tmp/velplot-fuzz-XXXXXX";

void removeRuntimeDir()
{
    ::rmdir(runtimeDir);
}

// Small inputs for the main areas, in the reader's encoding.
void writeSeeds(const QString &folder)
{
    using W = ByteWriter;
    const auto limits = [](W &w, double x1, double x2, double y1, double y2) {
        w.op(Op::SetLimits).real(x1).real(x2).real(y1).real(y2);
    };
    const auto newObject = [](W &w, QRgb color, int types, double size, int style) {
        w.op(Op::NewObject).byte(1).raw(color).integer(types).real(size).integer(style).byte(3);
    };
    // AddPoints on the latest object: n points from x0 in steps of dx, on a wave.
    const auto wave = [](W &w, int object, int n, double x0, double dx, QByteArray label) {
        w.op(Op::EditObject).byte(uint8_t(object)).op(ObjectEdit::AddPoints);
        if (n <= 64) // else a multiple of 64
            w.byte(uint8_t(n)).byte(0);
        else
            w.byte(uint8_t(n / 64)).byte(1);
        w.real(x0).real(dx).real(0.0).byte(1).byte(3).text(label);
    };
    const auto render = [](W &w) {
        w.op(Op::Render).raw(uint16_t(0)).raw(uint16_t(0)).byte(1).byte(0).byte(0);
        w.byte(16).byte(16).byte(0);
    };
    const auto resize = [](W &w, int width, int height) {
        w.op(Op::Resize).integer(width).integer(height);
    };
    const auto addOwn = [](W &w) { w.op(Op::AddPlotObject).byte(1).byte(0); };

    std::vector<std::pair<const char *, std::function<void(W &)>>> seeds;
    seeds.emplace_back("lines-and-points", [&](W &w) {
        resize(w, 320, 240);
        limits(w, 0, 10, -1.5, 1.5);
        newObject(w, 0xff00ffff, VelPlotObject::Lines | VelPlotObject::Points, 4.0,
                  VelPlotObject::Circle);
        wave(w, 0, 41, 0.0, 0.25, "t");
        addOwn(w);
        render(w);
    });
    seeds.emplace_back("long-line", [&](W &w) {
        resize(w, 400, 300);
        limits(w, 0, 100, -1, 1);
        newObject(w, 0xff40ff40, VelPlotObject::Lines, 1.0, VelPlotObject::NoPoints);
        wave(w, 0, 40 * 64, 0.0, 0.04, "");
        addOwn(w);
        render(w);
        w.op(Op::PointsUnderPoint).integer(100).integer(100);
    });
    seeds.emplace_back("bars-grid-antialiased", [&](W &w) {
        resize(w, 200, 160);
        limits(w, -1, 6, 0, 2);
        newObject(w, 0xffff8000, VelPlotObject::Bars, 2.0, VelPlotObject::NoPoints);
        wave(w, 0, 6, 0.0, 1.0, "");
        w.op(Op::EditObject).byte(0).op(ObjectEdit::BarPen).solidPen(0xffffffff, 3.0);
        addOwn(w);
        w.op(Op::SetFlags).byte(1).byte(0).op(Op::SetFlags).byte(1).byte(1);
        render(w);
    });
    seeds.emplace_back("axes-titles-formats", [&](W &w) {
        resize(w, 300, 300);
        limits(w, 0, 24, -1000, 1000);
        w.op(Op::SetSecondaryLimits).real(1e-3).real(2e-3).real(-5).real(5);
        for (int axis = 0; axis < 4; ++axis)
            w.op(Op::EditAxis).byte(uint8_t(axis)).byte(0).byte(2).text("title");
        w.op(Op::EditAxis).byte(1).byte(0).byte(3).byte('t').integer(0).integer(-1);
        w.op(Op::EditAxis).byte(2).byte(0).byte(1).byte(1);
        w.op(Op::EditAxis).byte(0).byte(0).byte(3).byte('e').integer(8).integer(2);
        w.op(Op::EditAxis).byte(3).byte(0).byte(5).real(13.2);
        render(w);
    });
    seeds.emplace_back("ownership", [&](W &w) {
        for (int i = 0; i < 4; ++i)
            newObject(w, 0xff808080, VelPlotObject::Points, 2.0, VelPlotObject::Square);
        w.op(Op::SetAutoDelete).byte(0);
        w.op(Op::AddPlotObjects).byte(3).byte(1).byte(0).byte(1).byte(0).byte(0);
        w.op(Op::ReplacePlotObject).byte(1).byte(3).byte(0);
        w.op(Op::ReplacePlotObject).byte(0).byte(2).byte(1);
        w.op(Op::RemoveAllPlotObjects);
        w.op(Op::SetAutoDelete).byte(1);
        w.op(Op::AddPlotObjects).byte(2).byte(1).byte(0).byte(1).byte(0);
        w.op(Op::ReplacePlotObject).byte(0).byte(3).byte(0);
        w.op(Op::ResetPlot);
    });
    seeds.emplace_back("tool-tips", [&](W &w) {
        resize(w, 100, 100);
        w.op(Op::SetPadding).byte(0).integer(0).op(Op::SetPadding).byte(1).integer(0);
        w.op(Op::SetPadding).byte(2).integer(0).op(Op::SetPadding).byte(3).integer(0);
        w.op(Op::SetFrame).byte(0).byte(0);
        limits(w, 0, 100, 0, 100);
        newObject(w, 0xffff0000, VelPlotObject::Points, 4.0, VelPlotObject::Letter);
        w.op(Op::EditObject).byte(0).op(ObjectEdit::AddPointXY).real(50).real(50);
        w.byte(9).byte(0).real(0).byte(2); // a markup label
        addOwn(w);
        w.op(Op::ShowHide).byte(1).op(Op::SetPixRect);
        w.op(Op::ToolTip).byte(2).integer(50).integer(50);
        w.op(Op::ToolTip).byte(1).integer(52).integer(49);
        w.op(Op::ToolTip).byte(0).integer(0).integer(0);
        w.op(Op::PointsUnderPoint).integer(48).integer(50);
        w.op(Op::ProcessEvents);
    });
    seeds.emplace_back("frames-paddings-sizes", [&](W &w) {
        w.op(Op::SetFrame).byte(0).byte(QFrame::Box | QFrame::Raised);
        w.op(Op::SetFrame).byte(1).byte(5).op(Op::SetFrame).byte(3).byte(0).byte(2).byte(20).byte(4);
        w.op(Op::SetPadding).byte(0).integer(1000);
        resize(w, 60, 30);
        render(w);
        resize(w, 0, 0);
        render(w);
        resize(w, -5, 7);
        w.op(Op::SetPixRect).op(Op::ResetPlotMask);
    });
    seeds.emplace_back("extreme-values", [&](W &w) {
        resize(w, 120, 90);
        limits(w, NaN, 1e308, -Infinity, Infinity);
        newObject(w, 0xffffffff, 7, 1e300, VelPlotObject::Star);
        w.op(Op::EditObject).byte(0).op(ObjectEdit::AddPointXY).real(NaN).real(Infinity);
        w.text("x").real(-1e308).byte(2);
        w.op(Op::EditObject).byte(0).op(ObjectEdit::LinePen).solidPen(0xff00ff00, 1e30);
        addOwn(w);
        render(w);
        limits(w, 1e16, 1e16, 0, 1e-300);
        render(w);
    });
    seeds.emplace_back("series", [&](W &w) {
        resize(w, 300, 200);
        limits(w, 0, 100, -3, 3);
        w.op(Op::Series).byte(0).byte(0); // a new series of its own: a rising line
        w.byte(1).raw(uint16_t(12799)).real(0.0).real(100.0 / 12800).real(1.5).byte(96).byte(1);
        w.op(Op::Series).byte(2).byte(1); // attached
        render(w);
        resize(w, 250, 200);
        render(w);
        limits(w, 20, 60, -3, 3);
        render(w);
        w.op(Op::Series).byte(5).integer(7);
        w.op(Op::SetAutoDelete).byte(0).op(Op::RemoveAllPlotObjects);
        render(w);
        w.op(Op::Series).byte(2).byte(1); // again, after a drop that deleted nothing
        w.op(Op::SetAutoDelete).byte(1).op(Op::ResetPlot);
        w.op(Op::Series).byte(2).byte(1); // again, after a drop that deleted its data set
        w.op(Op::Series).byte(3); // detached
        w.op(Op::Series).byte(2).byte(1);
        w.op(Op::Series).byte(4); // deleted while attached
        w.op(Op::Series).byte(0).byte(1); // the plot's child, with points from the input
        w.byte(0).byte(4).real(1).real(2).real(NaN).real(0).real(3).real(-1).real(Infinity);
        w.real(5).byte(1).byte(0);
        w.op(Op::Series).byte(2).byte(1);
        render(w);
        w.op(Op::Recreate);
    });
    seeds.emplace_back("every-point-style", [&](W &w) {
        resize(w, 260, 200);
        limits(w, 0, 10, 0, 10);
        for (int style = 0; style <= 9; ++style) {
            newObject(w, 0xff00ff00 | uint32_t(style * 20), VelPlotObject::Points, 5.0, style);
            w.op(Op::EditObject).byte(uint8_t(style)).op(ObjectEdit::AddPointXY).real(style);
            w.real(style).byte(6).raw(uint32_t(0xF600 + style)).byte(2).text("z").real(0).byte(1);
        }
        w.op(Op::AddPlotObjects).byte(5).byte(1).byte(0).byte(1).byte(0).byte(1).byte(0);
        w.byte(1).byte(0).byte(1).byte(0);
        w.op(Op::AddPlotObjects).byte(5).byte(1).byte(0).byte(1).byte(0).byte(1).byte(0);
        w.byte(1).byte(0).byte(1).byte(0);
        render(w);
    });
    seeds.emplace_back("mask-and-labels", [&](W &w) {
        resize(w, 200, 200);
        w.op(Op::SetPixRect).op(Op::ResetPlotMask);
        w.op(Op::MaskRect).real(10).real(10).real(50).real(20).real(3);
        w.op(Op::MaskAlongLine).real(0).real(0).real(140).real(140).real(1);
        w.op(Op::MaskAlongLine).real(5).real(-1e9).real(5).real(1e9).real(255);
        w.op(Op::NewPoint).real(0.5).real(0.5).real(0).byte(4).raw(uint16_t('L'));
        w.raw(uint16_t(40)).byte(4);
        w.op(Op::DrawDirectly).raw(uint16_t(300)).raw(uint16_t(300)).byte(1).byte(2);
        w.real(0).real(0).byte(0).byte(1).byte(1).byte(0);
        w.op(Op::DrawDirectly).raw(uint16_t(300)).raw(uint16_t(300)).byte(2).byte(3);
        w.real(3.5).real(-2).byte(1).byte(0);
    });
    seeds.emplace_back("meta-object", [&](W &w) {
        w.op(Op::MetaObject).byte(0).byte(0).byte(1).raw(uint32_t(0xff123456));
        w.op(Op::MetaObject).byte(1).byte(1).byte(1);
        w.op(Op::MetaObject).byte(2);
        w.op(Op::MetaObject).byte(3).byte(0).byte(0);
        w.op(Op::MetaObject).byte(4);
        w.op(Op::Recreate).op(Op::OtherEvent).byte(1);
    });

    QDir().mkpath(folder);
    for (const auto &[name, write] : seeds) {
        W w;
        write(w);
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(w.bytes) != w.bytes.size())
            std::fprintf(stderr, "velplot-fuzz: cannot write %s\n", qPrintable(file.fileName()));
    }
}

} // namespace

// Fontconfig keeps what Qt's font fallback asks of it, unreachable, for the process's
// life; the first label in each new script would otherwise count as a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(failOnQtWarning);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns at start-up without a private runtime folder.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && ::mkdtemp(runtimeDir)) {
        ::chmod(runtimeDir, 0700);
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        std::atexit(removeRuntimeDir);
    }
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argc > 0 ? (*argv)[0] : const_cast<char *>("velplot-fuzz")),
                              nullptr };
    static QApplication *app = new QApplication(qtArgc, qtArgv); // for the whole run
    Q_UNUSED(app);

    if (const QString seeds = qEnvironmentVariable("VELPLOT_FUZZ_WRITE_SEEDS"); !seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        ByteReader in(data, size);
        Session session(in);
        session.run();
    }
    // No tool tip, nor its window, outlives the input.
    QToolTip::hideText();
    QToolTip::showText(QPoint(), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
