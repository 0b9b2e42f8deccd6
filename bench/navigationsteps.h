#pragma once

struct PaintTiming;

// Navigation steps: one call of a VelPlotNavigator, a pan or a zoom by turns, then a
// repaint of the whole widget. "NavigationStep/ReducedLines/1000000" navigates a series of
// 1e6 points, "NavigationStep/LinesAndCircles/10000" a data set of 1e4 points drawn as a
// line and as circles. The view wanders over the data, never standing still.
constexpr double StepFrameBudget = 8e-3; // seconds: what a step's repaint should fit in

// Registers the benchmarks of both cases.
void registerNavigationBenchmarks(const PaintTiming &timing);

// Prints the median, the 99th percentile and the worst of every timed step of each case
// that ran, in wall and CPU time, and how many missed the budget.
void printNavigationSteps();

// Takes a few steps of each case without timing, checking that every one changes the
// limits to some not seen before and repaints another picture; returns whether all did.
bool verifyNavigationSteps();

// Whether some timed step left the limits as they were, which makes its times worthless.
bool anyStaleNavigationStep();

// Destroys the widgets kept between benchmarks; call it while the application exists.
void releaseNavigationScenes();
