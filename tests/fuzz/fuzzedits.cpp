// The edits of one data set, one point or one axis, each checking that the getters then
// return what was set.
#include "fuzzoperations.h"

#include "fuzzcheck.h"
#include "fuzzlimits.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>

namespace VelPlotFuzz {

void Session::editObject()
{
    if (VelPlotObject *object = anyObject()) {
        const Edit &edit = objectEdit(ObjectEdit(in.choice(uint8_t(ObjectEdit::Count))));
        (this->*edit.run)(object);
    }
}

void Session::editShowPoints(VelPlotObject *object)
{
    const bool on = in.flag();
    VelPlotObject::PlotTypes expected = object->plotTypes();
    object->setShowPoints(on);
    expected.setFlag(VelPlotObject::Points, on);
    FUZZ_CHECK(object->plotTypes() == expected);
}

void Session::editShowLines(VelPlotObject *object)
{
    const bool on = in.flag();
    VelPlotObject::PlotTypes expected = object->plotTypes();
    object->setShowLines(on);
    expected.setFlag(VelPlotObject::Lines, on);
    FUZZ_CHECK(object->plotTypes() == expected);
}

void Session::editShowBars(VelPlotObject *object)
{
    const bool on = in.flag();
    VelPlotObject::PlotTypes expected = object->plotTypes();
    object->setShowBars(on);
    expected.setFlag(VelPlotObject::Bars, on);
    FUZZ_CHECK(object->plotTypes() == expected);
}

void Session::editSize(VelPlotObject *object)
{
    const double s = in.real();
    object->setSize(s);
    FUZZ_CHECK(same(object->size(), s));
}

void Session::editPointStyle(VelPlotObject *object)
{
    const auto style = VelPlotObject::PointStyle(in.integer());
    object->setPointStyle(style);
    FUZZ_CHECK(object->pointStyle() == style);
}

// The getters of pens and brushes return what was set, equal as shared data whatever NaN
// widths or positions a member-wise comparison would meet.
void Session::editPen(VelPlotObject *object)
{
    const QPen pen = in.pen();
    object->setPen(pen);
    FUZZ_CHECK(object->pen() == pen);
}

void Session::editLinePen(VelPlotObject *object)
{
    const QPen pen = in.pen();
    object->setLinePen(pen);
    FUZZ_CHECK(object->linePen() == pen);
}

void Session::editBarPen(VelPlotObject *object)
{
    const QPen pen = in.pen();
    object->setBarPen(pen);
    FUZZ_CHECK(object->barPen() == pen);
}

void Session::editLabelPen(VelPlotObject *object)
{
    const QPen pen = in.pen();
    object->setLabelPen(pen);
    FUZZ_CHECK(object->labelPen() == pen);
}

void Session::editBrush(VelPlotObject *object)
{
    const QBrush brush = in.brush();
    object->setBrush(brush);
    FUZZ_CHECK(object->brush() == brush);
}

void Session::editBarBrush(VelPlotObject *object)
{
    const QBrush brush = in.brush();
    object->setBarBrush(brush);
    FUZZ_CHECK(object->barBrush() == brush);
}

void Session::editAddPointAt(VelPlotObject *object)
{
    addPoint(object, ObjectEdit::AddPointAt);
}

void Session::editAddPointXY(VelPlotObject *object)
{
    addPoint(object, ObjectEdit::AddPointXY);
}

void Session::addPoint(VelPlotObject *object, ObjectEdit edit)
{
    const QPointF at { in.real(), in.real() };
    const QString label = in.text();
    const double width = in.real();
    const int arguments = in.byte() % 3;
    if (points++ >= MaxPoints)
        return;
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
}

void Session::editAddOwnPoint(VelPlotObject *object)
{
    VelPlotPoint *point = nullptr;
    if (!ownPoints.isEmpty() && in.byte() % 8 != 0)
        point = ownPoints.takeAt(in.index(ownPoints.size()));
    const QList<VelPlotPoint *> before = object->points();
    object->addPoint(point);
    FUZZ_CHECK(sameList(object->points(), point ? QList<VelPlotPoint *>(before) << point : before));
}

void Session::editRemovePoint(VelPlotObject *object)
{
    const int index = in.integer();
    QList<VelPlotPoint *> list = object->points();
    const bool inRange = index >= 0 && index < list.size();
    VelPlotPoint *removed = inRange ? list.takeAt(index) : nullptr;
    object->removePoint(index);
    FUZZ_CHECK(sameList(object->points(), list));
    if (removed)
        ownPoints.append(removed); // now the harness's to delete
}

void Session::editClearPoints(VelPlotObject *object)
{
    object->clearPoints();
    FUZZ_CHECK(object->points().isEmpty());
}

// Many points cheaply: x in even steps, y from the input or a wave, some labelled;
// thousands at once reach what only long data sets do.
void Session::editAddPoints(VelPlotObject *object)
{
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
}

void Session::editPoint()
{
    if (VelPlotPoint *point = anyPoint())
        editPoint(point);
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
    editAxis(a ? a : &loose);
    if (a)
        checkPaddings();
}

void Session::editAxis(VelPlotAxis *a)
{
    switch (in.choice(10)) {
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
    case 4: editTickMarks(a); break;
    case 5: editTickLabel(a); break;
    case 6: {
        const auto style = VelPlotAxis::LogLabelStyle(in.byte() % 2);
        a->setLogLabelStyle(style);
        FUZZ_CHECK(a->logLabelStyle() == style);
        editTickLabel(a);
        break;
    }
    case 7: editLogTickMarks(a); break;
    case 8: editFormatter(a); break;
    default: editDateTimeAxis(a); break;
    }
    // One label per major tick, as drawn.
    FUZZ_CHECK(a->majorTickLabels().size() == a->majorTickMarks().size());
}

// A formatter of one text, one that writes the value to a precision the step sets, or
// none; the labels then follow it.
void Session::editFormatter(VelPlotAxis *a)
{
    const uint8_t kind = in.byte() % 3;
    const QString text = in.text();
    if (kind == 0) {
        a->setTickLabelFormatter({});
    } else if (kind == 1) {
        a->setTickLabelFormatter([text](double, double) { return text; });
    } else {
        a->setTickLabelFormatter([](double value, double step) {
            const int digits = step > 0.0 && std::isfinite(step) ? std::clamp(int(-std::floor(std::log10(step))), 0, 20) : 3;
            return QString::number(value, 'f', digits);
        });
    }
    FUZZ_CHECK(bool(a->tickLabelFormatter()) == (kind != 0));
    if (kind == 1)
        FUZZ_CHECK(a->tickLabel(in.real()) == text);
    editTickMarks(a);
    if (kind == 1) {
        for (const QString &label : a->majorTickLabels())
            FUZZ_CHECK(label == text);
    }
}

// A date and time axis in UTC, local time, a zone of daylight saving or of half hours, an
// invalid zone, or a number axis again; then ticks of any range and a label.
void Session::editDateTimeAxis(VelPlotAxis *a)
{
    static const char *const zones[] = { "Europe/Berlin", "America/New_York", "Asia/Kolkata",
                                         "Australia/Lord_Howe", "Nowhere/Else" };
    const uint8_t kind = in.byte() % 8;
    if (kind == 0)
        a->setNumberAxis();
    else if (kind == 1)
        a->setDateTimeAxis(Qt::UTC);
    else if (kind == 2)
        a->setDateTimeAxis(Qt::LocalTime);
    else
        a->setDateTimeAxis(QTimeZone(zones[(kind - 3) % std::size(zones)]));
    FUZZ_CHECK(a->isDateTimeAxis() == (kind != 0));
    editTickMarks(a);
    editTickLabel(a);
}

// Logarithmic ticks of any range over any length: few, finite, ascending and in range.
void Session::editLogTickMarks(VelPlotAxis *a)
{
    const double low = in.real(), high = in.real(), pixels = in.real();
    a->setLogTickMarks(low, high, pixels);
    FUZZ_CHECK(a->hasLogTickMarks());
    for (const QList<double> &ticks : { a->majorTickMarks(), a->minorTickMarks() }) {
        FUZZ_CHECK(ticks.size() <= 10000);
        FUZZ_CHECK(std::is_sorted(ticks.cbegin(), ticks.cend()));
        for (double t : ticks)
            FUZZ_CHECK(std::isfinite(t) && t > 0.0);
    }
    for (double t : a->majorTickMarks())
        a->tickLabel(t);
}

void Session::editTickMarks(VelPlotAxis *a)
{
    const double x0 = in.real(), length = in.real();
    a->setTickMarks(x0, length);
    const QList<double> major = a->majorTickMarks();
    const QList<double> minor = a->minorTickMarks();
    if (!std::isfinite(x0) || !std::isfinite(length) || !(length > 0.0)) {
        FUZZ_CHECK(major.isEmpty() && minor.isEmpty());
        return;
    }
    // By the rule, at most six intervals plus the candidates around them, each in the
    // range; on the calendar or fitted to a long axis, at most what any scale lays.
    bool fitted = false;
    for (int i = 0; i < 4; ++i)
        fitted = fitted || (plot->areTicksFitted() && a == plot->axis(VelPlotWidget::Axis(i)));
    if (a->isDateTimeAxis() || fitted)
        FUZZ_CHECK(major.size() <= 1000 && minor.size() <= 10000);
    else
        FUZZ_CHECK(major.size() <= 9 && minor.size() <= 40);
    const double upper = x0 + length;
    for (const QList<double> *ticks : { &major, &minor }) {
        FUZZ_CHECK(std::is_sorted(ticks->begin(), ticks->end()));
        for (double t : *ticks)
            FUZZ_CHECK(x0 <= t && t <= upper);
    }
}

void Session::editTickLabel(VelPlotAxis *a)
{
    const double value = in.real();
    const QString label = a->tickLabel(value);
    if (a->tickLabelFormatter() || a->isDateTimeAxis()
        || (a->hasLogTickMarks() && a->logLabelStyle() == VelPlotAxis::PowerOfTenLabels)) {
        // A formatter's text, a date or a power of ten: nothing of the format to check,
        // but off the calendar a date axis writes numbers by the format, bounded as below.
        FUZZ_CHECK(a->tickLabelFormatter() || label.size() <= 2400);
    } else if (a->tickLabelFormat() == 't') {
        if (!std::isfinite(value)) {
            FUZZ_CHECK(label == QLatin1String("--:--"));
            return;
        }
        FUZZ_CHECK(label.size() == 5 && label.at(2) == u':');
        FUZZ_CHECK(label.left(2).toInt() < 24 && label.mid(3).toInt() < 60);
    } else {
        // Width and precision are bounded when writing, so the text is too.
        FUZZ_CHECK(label.size() <= 2400);
    }
}

} // namespace VelPlotFuzz
