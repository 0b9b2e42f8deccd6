// The seed corpus, tests/fuzz/corpus: small inputs for the main areas, written in the
// reader's encoding so that each says what it does. Regression inputs found by fuzzing sit
// beside them in the folder and are not written here.
#include "fuzzseeds.h"

#include "fuzzoperations.h"
#include "fuzzwriter.h"

#include <VelPlotObject.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QFrame>

#include <cstdio>
#include <limits>

namespace VelPlotFuzz {

namespace {

using W = ByteWriter;

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void limits(W &w, double x1, double x2, double y1, double y2)
{
    w.op(Op::SetLimits).real(x1).real(x2).real(y1).real(y2);
}

void newObject(W &w, QRgb color, int types, double size, int style)
{
    w.op(Op::NewObject).byte(1).raw(color).integer(types).real(size).integer(style).byte(3);
}

// AddPoints on the latest object: n points from x0 in steps of dx, on a wave.
void wave(W &w, int object, int n, double x0, double dx, const QByteArray &label)
{
    w.op(Op::EditObject).byte(uint8_t(object)).op(ObjectEdit::AddPoints);
    if (n <= 64) // else a multiple of 64
        w.byte(uint8_t(n)).byte(0);
    else
        w.byte(uint8_t(n / 64)).byte(1);
    w.real(x0).real(dx).real(0.0).byte(1).byte(3).text(label);
}

void render(W &w)
{
    w.op(Op::Render).raw(uint16_t(0)).raw(uint16_t(0)).byte(1).byte(0).byte(0);
    w.byte(16).byte(16).byte(0);
}

void resize(W &w, int width, int height)
{
    w.op(Op::Resize).integer(width).integer(height);
}

void addOwn(W &w)
{
    w.op(Op::AddPlotObject).byte(1).byte(0);
}

void linesAndPoints(W &w)
{
    resize(w, 320, 240);
    limits(w, 0, 10, -1.5, 1.5);
    newObject(w, 0xff00ffff, VelPlotObject::Lines | VelPlotObject::Points, 4.0,
              VelPlotObject::Circle);
    wave(w, 0, 41, 0.0, 0.25, "t");
    addOwn(w);
    render(w);
}

void longLine(W &w)
{
    resize(w, 400, 300);
    limits(w, 0, 100, -1, 1);
    newObject(w, 0xff40ff40, VelPlotObject::Lines, 1.0, VelPlotObject::NoPoints);
    wave(w, 0, 40 * 64, 0.0, 0.04, "");
    addOwn(w);
    render(w);
    w.op(Op::PointsUnderPoint).integer(100).integer(100);
}

void barsGridAntialiased(W &w)
{
    resize(w, 200, 160);
    limits(w, -1, 6, 0, 2);
    newObject(w, 0xffff8000, VelPlotObject::Bars, 2.0, VelPlotObject::NoPoints);
    wave(w, 0, 6, 0.0, 1.0, "");
    w.op(Op::EditObject).byte(0).op(ObjectEdit::BarPen).solidPen(0xffffffff, 3.0);
    addOwn(w);
    w.op(Op::SetFlags).byte(1).byte(0).op(Op::SetFlags).byte(1).byte(1);
    render(w);
}

void axesTitlesFormats(W &w)
{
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
}

void ownership(W &w)
{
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
}

void toolTips(W &w)
{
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
}

void framesPaddingsSizes(W &w)
{
    w.op(Op::SetFrame).byte(0).byte(QFrame::Box | QFrame::Raised);
    w.op(Op::SetFrame).byte(1).byte(5).op(Op::SetFrame).byte(3).byte(0).byte(2).byte(20).byte(4);
    w.op(Op::SetPadding).byte(0).integer(1000);
    resize(w, 60, 30);
    render(w);
    resize(w, 0, 0);
    render(w);
    resize(w, -5, 7);
    w.op(Op::SetPixRect).op(Op::ResetPlotMask);
}

void extremeValues(W &w)
{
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
}

void series(W &w)
{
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
}

void everyPointStyle(W &w)
{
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
}

void maskAndLabels(W &w)
{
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
}

// A live plot: a series of a capacity and a window, its limits following the newest point,
// fed twice.
void liveSeries(W &w)
{
    resize(w, 300, 200);
    limits(w, 0, 10, -3, 3);
    w.op(Op::Series).byte(0).byte(0); // a new series of its own
    w.byte(1).raw(uint16_t(11999)).real(0.0).real(0.001).real(1.5).byte(96).byte(1);
    w.op(Op::Series).byte(2).byte(1); // attached
    render(w);
    w.op(Op::Series).byte(1); // more data, live
    w.byte(1).raw(uint16_t(3999)).real(12.0).real(0.001).real(2.0).byte(40).byte(3);
    w.integer(5000).real(2.0).byte(1);
    render(w);
    w.op(Op::Series).byte(5).integer(3);
    w.op(Op::Series).byte(6).byte(1); // pixel-exact
    render(w);
}

void renderAs(W &w, uint8_t format)
{
    w.op(Op::Render).raw(uint16_t(0)).raw(uint16_t(0)).byte(1).byte(format).byte(0);
    w.byte(16).byte(16).byte(0);
}

// Gradients whose centre, radius or focal point is not finite crash Qt's raster engine,
// in pens on every image format and in brushes on RGB32 and premultiplied images.
void gradientPens(W &w)
{
    resize(w, 200, 160);
    limits(w, 0, 6, -1.5, 1.5);
    newObject(w, 0xffffffff, VelPlotObject::Bars | VelPlotObject::Lines | VelPlotObject::Points,
              4.0, VelPlotObject::Circle);
    wave(w, 0, 7, 0.5, 1.0, "g");
    w.op(Op::EditObject).byte(0).op(ObjectEdit::LinePen).radialBrush(NaN, 5, 10, 5, 5).penOfBrush(3);
    w.op(Op::EditObject).byte(0).op(ObjectEdit::Pen).radialBrush(5, 5, NaN, 5, 5).penOfBrush(2);
    w.op(Op::EditObject).byte(0).op(ObjectEdit::BarPen).radialBrush(5, 5, 10, Infinity, 5).penOfBrush(1);
    w.op(Op::EditObject).byte(0).op(ObjectEdit::LabelPen).radialBrush(NaN, NaN, NaN, NaN, NaN).penOfBrush(1);
    addOwn(w);
    for (uint8_t format : { 0, 1, 2 })
        renderAs(w, format);
}

void gradientBrushes(W &w)
{
    resize(w, 200, 160);
    limits(w, 0, 6, -1.5, 1.5);
    newObject(w, 0xffffffff, VelPlotObject::Bars | VelPlotObject::Points, 6.0, VelPlotObject::Square);
    wave(w, 0, 7, 0.5, 1.0, "");
    w.op(Op::EditObject).byte(0).op(ObjectEdit::BarBrush).radialBrush(5, 5, NaN, 5, 5);
    w.op(Op::EditObject).byte(0).op(ObjectEdit::Brush).radialBrush(NaN, 5, 10, 5, NaN);
    addOwn(w);
    for (uint8_t format : { 0, 2 })
        renderAs(w, format);
}

void metaObject(W &w)
{
    w.op(Op::MetaObject).byte(0).byte(0).byte(1).raw(uint32_t(0xff123456));
    w.op(Op::MetaObject).byte(1).byte(1).byte(1);
    w.op(Op::MetaObject).byte(2);
    w.op(Op::MetaObject).byte(3).byte(0).byte(0);
    w.op(Op::MetaObject).byte(4);
    w.op(Op::Recreate).op(Op::OtherEvent).byte(1);
}

// A position over the widget at pixel (x, y), as the events read it.
void at(W &w, int x, int y)
{
    w.byte(0).raw(uint16_t(x + 20)).raw(uint16_t(y + 20));
}

void mouse(W &w, int type, int x, int y, int button)
{
    w.op(Op::Mouse).byte(uint8_t(type));
    at(w, x, y);
    w.byte(uint8_t(button)).byte(0).byte(0);
}

void key(W &w, int index)
{
    w.op(Op::Key).byte(uint8_t(index)).byte(0).byte(1);
}

// Every gesture of a navigator, a bounded zoom and more steps than its history keeps.
void navigation(W &w)
{
    resize(w, 320, 240);
    limits(w, 0, 10, -1.5, 1.5);
    w.op(Op::SetSecondaryLimits).real(0).real(100).real(0).real(1);
    newObject(w, 0xff00ffff, VelPlotObject::Lines | VelPlotObject::Points, 4.0, VelPlotObject::Circle);
    wave(w, 0, 41, 0.0, 0.25, "n");
    addOwn(w);
    w.op(Op::Navigator).byte(0).byte(1).byte(1); // a new one, the plot's child, attached
    w.op(Op::Wheel);
    at(w, 160, 120);
    w.byte(0).integer(0).integer(120).byte(0).byte(0).byte(0).byte(0);
    w.op(Op::Wheel);
    at(w, 60, 90);
    w.byte(1).integer(0).integer(-30).integer(0).integer(-15).byte(2).byte(0).byte(0).byte(0);
    mouse(w, 0, 100, 100, 0); // drag to pan
    mouse(w, 1, 150, 130, 3);
    mouse(w, 2, 150, 130, 0);
    mouse(w, 0, 80, 60, 1); // rubber band, cancelled and then done
    mouse(w, 1, 200, 180, 3);
    key(w, 0);
    mouse(w, 2, 200, 180, 1);
    mouse(w, 0, 80, 60, 1);
    mouse(w, 1, 200, 180, 3);
    render(w);
    mouse(w, 2, 200, 180, 1);
    for (int k : { 3, 5, 6, 9, 2, 1 })
        key(w, k);
    for (auto [type, value] : { std::pair { 0, 0.0 }, { 2, 0.25 }, { 2, -0.1 }, { 1, 0.0 } }) {
        w.op(Op::NativeGesture).byte(uint8_t(type));
        at(w, 120, 100);
        w.real(value).byte(2).byte(0);
    }
    w.op(Op::Touch).byte(0).byte(2).byte(0);
    at(w, 100, 100);
    w.byte(0);
    at(w, 200, 100);
    w.byte(0);
    w.op(Op::Touch).byte(1).byte(2).byte(1);
    at(w, 80, 100);
    w.byte(1);
    at(w, 240, 110);
    w.byte(0);
    w.op(Op::Touch).byte(2).byte(2).byte(3);
    at(w, 80, 100);
    w.byte(3);
    at(w, 240, 110);
    w.byte(0);
    mouse(w, 3, 160, 120, 0); // a double click fits to the data
    w.op(Op::NavigatorBounds).byte(0).byte(2).real(-5).real(-2).real(20).real(4).byte(0);
    w.op(Op::NavigatorBounds).byte(0).byte(0).real(0.5).real(0.1).real(0).real(0).byte(0);
    w.op(Op::NavigatorSlot).byte(0).byte(7).byte(250).real(1.25);
    w.op(Op::NavigatorSlot).byte(0).byte(5);
    w.op(Op::NavigatorSlot).byte(0).byte(4);
    w.op(Op::Navigator).byte(7 << 1).integer(3); // panned by pixels with a navigator of its own
    render(w);
}

// A picker hovering and clicking labelled points beside a navigator, deleting itself on a
// click.
void picking(W &w)
{
    resize(w, 320, 240);
    limits(w, 0, 10, -1.5, 1.5);
    newObject(w, 0xffff8000, VelPlotObject::Points, 8.0, VelPlotObject::Square);
    wave(w, 0, 11, 0.0, 1.0, "p");
    addOwn(w);
    w.op(Op::Navigator).byte(0).byte(0).byte(1); // no one's child, attached
    w.op(Op::Picker).byte(0).byte(1).byte(1);
    w.op(Op::Picker).byte(1).byte(0).byte(1);
    mouse(w, 5, 40, 40, 3); // enter, move over the plot
    for (int x = 20; x < 300; x += 28)
        mouse(w, 1, x, 120, 3);
    render(w);
    w.op(Op::Picker).byte(5 << 1).byte(2); // the first deletes itself when it signals
    mouse(w, 0, 160, 120, 0);
    mouse(w, 2, 160, 120, 0);
    mouse(w, 4, 0, 0, 3); // leave
    w.op(Op::Picker).byte(1 | 6 << 1);
}

// Named data sets in a legend at its best place, then in corners and at a position, with
// labels left out of a crowd.
void legend(W &w)
{
    resize(w, 320, 240);
    limits(w, 0, 10, -1.5, 1.5);
    newObject(w, 0xff00ffff, VelPlotObject::Lines | VelPlotObject::Points, 4.0, VelPlotObject::Circle);
    wave(w, 0, 41, 0.0, 0.25, "c");
    w.op(Op::EditObject).byte(0).op(ObjectEdit::Name).text("Readings");
    addOwn(w);
    w.op(Op::Legend).byte(0).byte(1); // a new one, the plot's child
    render(w);
    w.op(Op::LabelCoverage).real(0.25);
    for (int placement = 1; placement <= 6; ++placement) {
        w.op(Op::Legend).byte(4 << 1).integer(placement);
        render(w);
    }
    w.op(Op::Legend).byte(5 << 1).real(10).real(10);
    w.op(Op::Legend).byte(1).byte(1); // a second one takes the plot
    render(w);
}

// Both directions logarithmic over data that reaches zero and below, with labels in both
// styles, a navigator zooming and panning on them, and the directions switched back.
void logarithmic(W &w)
{
    resize(w, 320, 240);
    limits(w, 1, 1e5, 1e-3, 10);
    newObject(w, 0xff00ffff, VelPlotObject::Lines | VelPlotObject::Points | VelPlotObject::Bars, 4.0,
              VelPlotObject::Square);
    wave(w, 0, 41, -2.0, 0.5, "l");
    addOwn(w);
    w.op(Op::Logarithmic).byte(0).byte(1);
    w.op(Op::Logarithmic).byte(1).byte(1);
    render(w);
    w.op(Op::EditAxis).byte(1).byte(0).op(6).byte(1).real(100);
    w.op(Op::EditAxis).byte(0).byte(0).op(7).real(1e-300).real(1e300).real(500);
    w.op(Op::Navigator).byte(0).byte(1).byte(1);
    w.op(Op::NavigatorSlot).byte(0).byte(0).real(2.0).real(100).real(100).byte(3);
    w.op(Op::NavigatorSlot).byte(0).byte(1).real(30).real(-20);
    w.op(Op::NavigatorSlot).byte(0).byte(3);
    render(w);
    w.op(Op::Logarithmic).byte(0).byte(0);
    render(w);
}

// A date axis in Berlin across the end of summer time, a formatter on the left axis, fitted
// ticks and paddings and a plot title, painted at two sizes.
void axes(W &w)
{
    resize(w, 400, 240);
    limits(w, 1761343200.0, 1761602400.0, 0, 20); // 2025-10-24 22:00 to 2025-10-27 22:00 UTC
    newObject(w, 0xff00ffff, VelPlotObject::Lines, 1.0, VelPlotObject::NoPoints);
    wave(w, 0, 64, 1761343200.0, 3600.0, "");
    addOwn(w);
    w.op(Op::EditAxis).byte(1).byte(0).op(9).byte(3).real(1761343200.0).real(259200.0).real(1761500000.0);
    w.op(Op::EditAxis).byte(0).byte(0).op(8).byte(2).byte(0).real(0).real(20);
    w.op(Op::Fitting).byte(0).byte(1);
    w.op(Op::Fitting).byte(1).byte(1);
    w.op(Op::Fitting).byte(2).text("Berlin");
    render(w);
    resize(w, 160, 120);
    render(w);
}

} // namespace

void writeSeeds(const QString &folder)
{
    static const struct {
        const char *name;
        void (*write)(W &);
    } seeds[] = {
        { "lines-and-points", linesAndPoints },
        { "long-line", longLine },
        { "bars-grid-antialiased", barsGridAntialiased },
        { "axes-titles-formats", axesTitlesFormats },
        { "ownership", ownership },
        { "tool-tips", toolTips },
        { "frames-paddings-sizes", framesPaddingsSizes },
        { "extreme-values", extremeValues },
        { "series", series },
        { "every-point-style", everyPointStyle },
        { "gradient-pens-of-no-finite-shape", gradientPens },
        { "live-series", liveSeries },
        { "gradient-brushes-of-no-finite-shape", gradientBrushes },
        { "mask-and-labels", maskAndLabels },
        { "meta-object", metaObject },
        { "navigation", navigation },
        { "picking", picking },
        { "legend", legend },
        { "logarithmic", logarithmic },
        { "axes", axes },
    };

    QDir().mkpath(folder);
    for (const auto &[name, write] : seeds) {
        W w;
        write(w);
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(w.bytes) != w.bytes.size())
            std::fprintf(stderr, "velplot-fuzz: cannot write %s\n", qPrintable(file.fileName()));
    }
}

} // namespace VelPlotFuzz
