// Legends, made, attached, detached and deleted in any order with their plot and with each
// other, placed anywhere; the names and legend switches of data sets; the share of what is
// drawn above which labels are left out; logarithmic directions; fitted ticks and paddings
// and the plot title.
#include "fuzzoperations.h"

#include "fuzzcheck.h"

#include <VelPlotObject.h>

#include <cmath>
#include <limits>

namespace VelPlotFuzz {

void Session::legend()
{
    const uint8_t b = in.byte();
    const int i = b & 1;
    VelPlotLegend *l = legends[i];
    switch ((b >> 1) % 6) {
    case 0: { // a new one in the place of the one there, a child of the plot or no one's
        delete legends[i];
        const bool child = in.flag();
        auto *made = child ? new VelPlotLegend(plot) : new VelPlotLegend;
        if (!child && in.flag())
            made->attach(plot);
        legends[i] = made;
        // A widget shows one legend at a time.
        if (made->widget() && legends[1 - i])
            FUZZ_CHECK(legends[1 - i]->widget() == nullptr);
        break;
    }
    case 1: {
        VelPlotWidget *target = in.byte() % 4 ? plot : nullptr;
        if (l) {
            l->attach(target);
            FUZZ_CHECK(l->widget() == target);
        }
        break;
    }
    case 2:
        if (l) {
            l->detach();
            FUZZ_CHECK(!l->widget());
        }
        break;
    case 3:
        delete legends[i];
        break;
    case 4: { // any placement, the values beyond the list too
        const int placement = in.integer();
        if (l) {
            l->setPlacement(VelPlotLegend::Placement(placement));
            FUZZ_CHECK(int(l->placement()) == placement);
        }
        break;
    }
    default: {
        const double x = in.real();
        const double y = in.real();
        if (l) {
            l->setPosition(QPointF(x, y));
            FUZZ_CHECK(l->placement() == VelPlotLegend::AtPosition);
            FUZZ_CHECK(same(l->position(), QPointF(x, y)));
        }
        break;
    }
    }
}

void Session::labelCoverage()
{
    const double share = in.real();
    plot->setLabelCoverageLimit(share);
    const double kept = plot->labelCoverageLimit();
    // Negative and NaN shares leave out nothing, as infinity does.
    if (share >= 0.0)
        FUZZ_CHECK(same(kept, share));
    else
        FUZZ_CHECK(kept == std::numeric_limits<double>::infinity());
}

// A direction switched to or from logarithmic, or a value that names none.
void Session::logarithmic()
{
    const uint8_t o = in.byte();
    const bool on = in.flag();
    const auto orientation = Qt::Orientation(o < 224 ? 1 + o % 2 : o % 4);
    const bool before[] = { plot->isLogarithmic(Qt::Horizontal), plot->isLogarithmic(Qt::Vertical) };
    plot->setLogarithmic(orientation, on);
    FUZZ_CHECK(plot->isLogarithmic(Qt::Horizontal) == (orientation == Qt::Horizontal ? on : before[0]));
    FUZZ_CHECK(plot->isLogarithmic(Qt::Vertical) == (orientation == Qt::Vertical ? on : before[1]));
}

// Ticks and paddings that follow the measured labels, and a plot title of any text.
void Session::fitting()
{
    switch (in.byte() % 3) {
    case 0: {
        const bool on = in.flag();
        plot->setTicksFitted(on);
        FUZZ_CHECK(plot->areTicksFitted() == on);
        break;
    }
    case 1: {
        const bool on = in.flag();
        plot->setPaddingsFitted(on);
        FUZZ_CHECK(plot->arePaddingsFitted() == on);
        break;
    }
    default: {
        const QString title = in.text();
        plot->setPlotTitle(title);
        FUZZ_CHECK(plot->plotTitle() == title);
        break;
    }
    }
    checkPaddings();
}

void Session::editName(VelPlotObject *object)
{
    const QString name = in.text();
    object->setName(name);
    FUZZ_CHECK(object->name() == name);
}

void Session::editLegendShown(VelPlotObject *object)
{
    const bool shown = in.flag();
    object->setLegendShown(shown);
    FUZZ_CHECK(object->isLegendShown() == shown);
}

// A legend lists the plot's named data sets whose legend is shown, and has a box exactly
// when it lists any; at most one legend is shown on the plot.
void Session::checkLegends() const
{
    int shown = 0;
    for (const VelPlotLegend *l : legends) {
        if (!l)
            continue;
        FUZZ_CHECK(!l->widget() || l->widget() == plot);
        if (!l->widget())
            continue;
        ++shown;
        bool listed = false;
        for (const VelPlotObject *object : plot->plotObjects())
            listed = listed || (object && !object->name().isEmpty() && object->isLegendShown());
        FUZZ_CHECK(l->boxSize().isEmpty() == !listed);
    }
    FUZZ_CHECK(shown <= 1);
}

} // namespace VelPlotFuzz
