#pragma once

#include <map>
#include <string>

/// The remembered result of one converted CSV table.
struct CsvDataInfo
{
    /// Row key (the row's first field) to a map from column name to the field's text.
    using DataMap = std::map<std::string, std::map<std::string, std::string>>;

    /// Column name to the column type declared in the header row.
    std::map<std::string, std::string> HeaderInfo;
    DataMap Datas;
};
