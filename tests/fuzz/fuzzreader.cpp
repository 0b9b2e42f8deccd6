/*
 * Turns the bytes of an input into numbers, texts, colours, brushes and pens. A leading byte
 * usually picks between a table of edge cases, a simple range and raw bits, so short inputs reach
 * awkward values quickly while the rest stay reachable. Larger values are built from smaller ones:
 * a pen reads a brush, which reads colours and reals. The order and number of reads are therefore
 * part of the input format, and changing either gives collected inputs another meaning.
 */
#include "fuzzreader.h"

#include "fuzzlimits.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>

#include <iterator>
#include <limits>
#include <string>

namespace VelPlotFuzz {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// real() picks from here with a byte below 64, so an entry past the 64th would never be chosen.
// Moving or inserting entries changes what existing inputs read.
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

// These 32 entries match the 32 byte values that integer() spends on them, so one more at the end
// would never be picked.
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
    // The length is counted up to the terminating zero, so a table text cannot contain a zero unit
    // itself.
    return QString::fromUtf16(text, std::char_traits<char16_t>::length(text));
}

} // namespace

double ByteReader::real()
{
    const uint8_t s = byte();
    if (s < 64)
        return InterestingReals[s % std::size(InterestingReals)];
    // Bytes 64 to 191 give quarter steps from -16 to 15.75, so 130 becomes 0.5.
    if (s < 192)
        return (int(s) - 128) / 4.0;
    // Any bit pattern may come out of this, including infinities, NaNs and subnormal numbers.
    return raw<double>();
}

int ByteReader::integer()
{
    const uint8_t s = byte();
    if (s < 32)
        return InterestingInts[s % std::size(InterestingInts)];
    // Bytes 32 to 223 give each integer from -32 to 159 once, so 100 becomes 36.
    if (s < 224)
        return int(s) - 64;
    return raw<int32_t>();
}

QString ByteReader::text(int depth)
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
        // The length is 0 to MaxText, both included. A zero unit is replaced by W.
        s = QString(u16() % (MaxText + 1), unit.isNull() ? QChar(u'W') : unit);
        break;
    }
    case 5: s = fromTable(MultiLineTexts[byte() % std::size(MultiLineTexts)]); break;
    case 6: { // a surrogate pair, then maybe more
        // The sum runs from 0x10000 to 0x10FFFF, just the code points that UTF-16 writes as two
        // units.
        const char32_t code = 0x10000 + u32() % 0x100000;
        s = QString::fromUcs4(&code, 1) + text(depth + 1);
        break;
    }
    case 7: // a lone high surrogate, then maybe more
    case 8: { // a lone low one
        // Adding 0 to 0x3FF stays within the high range, D800 to DBFF, or the low one, DC00 to
        // DFFF. The unit need not stay alone: a high one followed by a text that starts with a low
        // one forms a pair.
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
        // The depth limit keeps the joining of two texts from doubling without end: depth 0 joins
        // two texts, each of those may join two more, and at depth 2 this case gives a null
        // string.
        if (depth < 2) {
            // Two statements fix which half is read first; the operands of a single + could be
            // evaluated in either order.
            s = text(depth + 1);
            s += text(depth + 1);
        }
        break;
    }
    // Joined texts can exceed the limit even though each part was cut to it. The cut counts UTF-16
    // units, so it may split a surrogate pair.
    if (s.size() > MaxText)
        s.truncate(MaxText);
    return s;
}

QColor ByteReader::color()
{
    switch (byte() % 4) {
    case 0: return QColor(); // invalid
    case 1: return QColor::fromRgba(u32());
    // Qt numbers its global colours from 0 to 19, so the modulo reaches each of them, transparent
    // included.
    case 2: return QColor(Qt::GlobalColor(byte() % 20));
    default: {
        // The channels are read into variables first, because the order in which call arguments
        // are evaluated is not fixed.
        const uint16_t r = u16(), g = u16(), b = u16(), a = u16();
        return QColor::fromRgba64(r, g, b, a);
    }
    }
}

QBrush ByteReader::brush()
{
    switch (byte() % 5) {
    case 0: // every style short of gradients and textures, which need their own data
    {
        const QColor c = color();
        // Styles run from NoBrush to DiagCrossPattern; the colour is read beforehand so that its
        // bytes come before the style's.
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
        // Textures are 1 to 8 pixels on each side and of a single colour, which keeps them cheap
        // to make.
        QImage texture { 1 + byte() % 8, 1 + byte() % 8, QImage::Format_ARGB32 };
        texture.fill(color());
        return QBrush(texture);
    }
    default: return QBrush();
    }
}

// Pens of any width (negative, NaN, huge): the constructor takes them unchecked,
// while setWidthF() would warn about negative ones.
QPen ByteReader::pen()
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
        // Qt expects a dash pattern with an even number of entries, so the list has 2, 4 or 6.
        // Their values are free and may be zero, negative or NaN.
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

// Stop positions outside 0 to 1 make Qt warn; the colours and the number are free.
void ByteReader::addStops(QGradient &g)
{
    g.setCoordinateMode(QGradient::CoordinateMode(byte() % 4));
    g.setSpread(QGradient::Spread(byte() % 3));
    // With no stops at all, Qt falls back to a gradient from black to white.
    const int n = byte() % 4;
    for (int i = 0; i < n; ++i) {
        // The position's byte comes first, in this order on purpose: collected inputs
        // were read so, as clang evaluates arguments left to right.
        const double at = byte() / 255.0;
        // Positions run from 0 to exactly 1, as 255 / 255.0 is 1.0. A position that comes up twice
        // replaces the earlier colour, so fewer stops than n may remain.
        g.setColorAt(at, color());
    }
}

} // namespace VelPlotFuzz
