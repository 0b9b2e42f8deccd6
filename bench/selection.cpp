#include "selection.h"

#include <regex>

bool isSelected(const std::string &filter, const std::string &name)
{
    std::string spec = filter.empty() || filter == "all" ? "." : filter;
    const bool negative = spec.front() == '-';
    if (negative)
        spec.erase(0, 1);
    try {
        return std::regex_search(name, std::regex(spec, std::regex::extended)) != negative;
    } catch (const std::regex_error &) {
        return false;
    }
}
