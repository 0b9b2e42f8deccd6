/*
 * Searches a name for a POSIX extended expression, unanchored, so a filter of Stream selects
 * SeriesStream/1000000 and -Stream rejects it.
 */
#include "selection.h"

#include <regex>

bool isSelected(const std::string &filter, const std::string &name)
{
    std::string pattern = filter.empty() || filter == "all" ? "." : filter;
    const bool negative = pattern.front() == '-';
    if (negative)
        pattern.erase(0, 1);
    try {
        return std::regex_search(name, std::regex(pattern, std::regex::extended)) != negative;
    } catch (const std::regex_error &) {
        return false;
    }
}
