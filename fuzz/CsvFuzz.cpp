// CSV tables are handed in as text from outside: the record reader takes any text, the table converter
// either converts it or throws CsvError, and the list splitters either convert or throw CsvError.
#include "framework/utils/CsvConverter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

void Require(bool ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "fuzz_csv: %s\n", what);
        std::abort();
    }
}

template <typename T>
void ConvertList(std::string_view piece)
{
    try
    {
        (void)CsvConverter::ConvertToArray<T>(piece);
    }
    catch (const CsvError&)
    {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the separator (itself when it is one of these), so the reader is tried with
    // others than the comma too.
    const char separators[] = {',', ';', '\t', '|'};
    const char first = static_cast<char>(data[0]);
    const bool named = first == ',' || first == ';' || first == '\t' || first == '|';
    const char separator = named ? first : separators[data[0] % 4];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<CsvConverter::Record> records = CsvConverter::ReadCSV(text, separator);
    std::size_t fields = 0;
    for (const CsvConverter::Record& r : records)
    {
        Require(!r.empty(), "a record without fields");
        fields += r.size();
    }
    // Every field but the last of a text ends at a separator or a line feed, so fields never outnumber
    // the characters.
    Require(fields <= text.size() + 1, "more fields than characters");

    try
    {
        const CsvDataInfo::DataMap rows = CsvConverter::GetCsvDatas("fuzz", text);
        Require(rows.size() + 1 <= records.size() || records.empty(), "more rows than records");
        for (const auto& [key, columns] : rows)
            for (const auto& [name, value] : columns) (void)CsvConverter::GetCSVHeaderInfo("fuzz", name);
    }
    catch (const CsvError&)
    {
    }

    (void)CsvConverter::SerializeCSVParameter(text);
    for (const CsvConverter::Record& r : records)
        for (const std::string& field : r)
        {
            ConvertList<int>(field);
            ConvertList<float>(field);
            ConvertList<bool>(field);
            ConvertList<std::string>(field);
        }
    return 0;
}
