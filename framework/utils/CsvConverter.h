#pragma once

#include "framework/utils/CsvDataInfo.h"
#include "framework/utils/CsvError.h"
#include "framework/utils/TextAsset.h"

#include <charconv>
#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Readers of comma-separated tables. The record reader understands quoted fields (a separator or line
/// feed inside quotes is text, a doubled quote is one quote); records end at a line feed only, so a CR of a
/// CR LF line end stays in the last field. Malformed tables and values throw `CsvError`. Main thread only:
/// the remembered tables are shared without locks.
class CsvConverter
{
public:
    using Record = std::vector<std::string>;

    /// Every record of `Text`, each as its fields.
    static std::vector<Record> ReadCSV(std::string_view Text, char Separator = ',');

    /// Converts a table whose header cells read "type/name" into rows keyed by their first field, remembers
    /// it under `fileName` (replacing an earlier table of that name) and returns the rows. A short last
    /// record gets one field appended: "" when the last column's type mentions "string", else "0".
    /// Throws `CsvError` for a table without a header, a header cell without "/" or a record with more
    /// fields than the header; nothing is remembered then.
    static CsvDataInfo::DataMap GetCsvDatas(const std::string& fileName, std::string_view csvTxt);

    /// The declared type of column `headerName` of the table remembered as `fileName`; "" with an error
    /// line when either is unknown.
    static std::string GetCSVHeaderInfo(const std::string& fileName, const std::string& headerName);

    /// The non-empty pieces of a ";"-separated list, each converted to T (integers, floating point, bool
    /// or text; blanks around a number are allowed). Throws `CsvError` for a piece that is not a T.
    template <typename T>
    static std::vector<T> ConvertToArray(std::string_view value);

    /// The fields of the first line (no quote handling, no trimming).
    static Record SerializeCSVParameter(std::string_view csvTxt);
    static Record SerializeCSVParameter(const Quarn::Utils::TextAsset& resource);
    /// The fields of every line after the first (lines end at CR; LFs are dropped).
    static std::vector<Record> SerializeCSVData(const Quarn::Utils::TextAsset& resource);

    /// Converts one piece of text to T; throws `CsvError` naming the piece when it is not a T.
    template <typename T>
    static T FromText(std::string_view piece);

private:
    static Record ParseCSVline(std::string_view Line, size_t& iStart, char Separator);
    static void AddCSVtoken(Record& list, std::string_view Line, size_t iEnd, size_t iWordStart);
    static std::string_view Trim(std::string_view s);
    static std::vector<std::string_view> Split(std::string_view s, char separator);
    [[noreturn]] static void ThrowBadValue(std::string_view piece, std::string_view typeName);
    static bool ParseBool(std::string_view piece, bool& out);
    static std::map<std::string, CsvDataInfo>& Tables();
};

template <typename T>
T CsvConverter::FromText(std::string_view piece)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(piece);
    else if constexpr (std::is_same_v<T, bool>)
    {
        bool out = false;
        if (!ParseBool(Trim(piece), out))
            ThrowBadValue(piece, "bool");
        return out;
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        std::string_view s = Trim(piece);
        // A leading "+" is a plain decimal number too; from_chars does not take it.
        if (s.size() > 1 && s.front() == '+' && s[1] != '-')
            s.remove_prefix(1);
        T out{};
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
            ThrowBadValue(piece, std::is_integral_v<T> ? "integer" : "number");
        return out;
    }
    else
        static_assert(std::is_arithmetic_v<T>, "ConvertToArray reads numbers, bool and std::string");
}

template <typename T>
std::vector<T> CsvConverter::ConvertToArray(std::string_view value)
{
    std::vector<T> out;
    for (std::string_view piece : Split(value, ';'))
        if (!piece.empty())
            out.push_back(FromText<T>(piece));
    return out;
}
