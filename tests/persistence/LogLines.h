#pragma once

#include <cstddef>
#include <string>

#include "foundation/ErrorLogCapture.h"

// How many captured lines name the source file (a part of its path such as "xml_Node.cpp").
inline std::size_t countFrom(const ErrorLogCapture& log, const std::string& source)
{
    std::size_t n = 0;
    for (const std::string& line : log.lines())
        n += line.find(source) != std::string::npos ? 1 : 0;
    return n;
}
