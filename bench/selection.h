#pragma once

#include <string>

// Whether filter, read as --benchmark_filter is ("all" or nothing for everything, a leading
// '-' for what the rest does not match), selects a measurement of this name; an expression
// that is not valid selects nothing, Google Benchmark having said so already.
bool isSelected(const std::string &filter, const std::string &name);
