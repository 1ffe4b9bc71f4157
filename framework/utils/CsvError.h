#pragma once

#include <stdexcept>
#include <string>

/// A malformed CSV table or value; the message says what and where.
class CsvError : public std::runtime_error
{
public:
    explicit CsvError(const std::string& what) : std::runtime_error(what) {}
};
