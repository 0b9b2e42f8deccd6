#pragma once

#include "plotscene.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class VelPlotWidget;

// A floor of a paint case: the suffix its benchmark name gets and how it calls QPainter.
struct FloorVariant
{
    std::string suffix;
    FloorCalls calls;
};

// One picture the widget paints, with the floors that paint it by raw QPainter calls.
// The widget's benchmark is "family/detail", a floor's "familyFloorSuffix/detail".
struct PaintCase
{
    std::string family;
    std::string detail;
    std::function<void(VelPlotWidget &)> populate;
    std::vector<FloorVariant> floors;
    // Whether the floors draw the widget's pixels exactly; a floor that cannot know
    // where the widget places labels does not.
    bool pixelExact = true;
    // Minimum time of one repetition, in seconds.
    double minTime = 0.1;

    std::string name() const { return family + '/' + detail; }
    std::string floorName(std::size_t floor) const
    {
        return family + "Floor" + floors.at(floor).suffix + '/' + detail;
    }
};

// What one paint of a case costs besides time, and whether its floors are honest.
struct PaintCheck
{
    std::size_t widgetAllocations = 0;
    std::vector<std::size_t> floorAllocations;
    // Pixels in which each floor differs from the widget's render; 0 when identical.
    std::vector<qsizetype> floorMismatches;
    bool compared = false;
};

const std::vector<PaintCase> &paintCases();

// The check of case index, or null when its scene has not been built in this run.
const PaintCheck *paintCheck(std::size_t index);

// Whether some floor failed its pixel comparison in this run.
bool anyFloorMismatch();

// Where to write, as PNG files named after the benchmarks, the widget's and the floors'
// images of every case checked; empty writes none.
void setImageDirectory(const std::string &directory);

// Which timing options the command line sets itself, in place of each case's own.
struct PaintTiming
{
    bool minTimeGiven = false;
    bool repetitionsGiven = false;
};

// Registers the widget and floor benchmarks of every case.
void registerPaintBenchmarks(const PaintTiming &timing);

// Builds and checks every case without timing; returns whether all floors matched.
bool verifyPaintCases();

// Destroys the scene kept between benchmarks; call it while the application exists.
void releasePaintScenes();
