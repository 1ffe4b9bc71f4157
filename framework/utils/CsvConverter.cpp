/*
 * Turns comma-separated text into string fields in two independent ways. The quote-aware way runs
 * from ReadCSV through ParseCSVline and AddCSVtoken; GetCsvDatas builds on it to check a typed
 * header, key the rows and store the table in the map behind Tables. GetCSVHeaderInfo reads that
 * map, so a table must first have been converted under the same file name. The SerializeCSV
 * methods instead cut at carriage returns and commas without regard to quotes, and store nothing.
 */
#include "framework/utils/CsvConverter.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace
{
constexpr char kQuote = '"';
constexpr char kLineFeed = '\n';

// Quotes and control characters of a bad piece are shown escaped, so the message stays one readable line.
std::string Shown(std::string_view s)
{
    // Counts bytes of the input, not of the result: an escaped byte takes four characters, so the
    // text shown can be longer than 40.
    constexpr size_t kMaxShown = 40;
    std::string out;
    for (char c : s.substr(0, kMaxShown))
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            out += fmt::format("\\x{:02X}", u);
        else
            out += c;
    }
    if (s.size() > kMaxShown)
        out += "...";
    return out;
}
}  // namespace

std::vector<CsvConverter::Record> CsvConverter::ReadCSV(std::string_view Text, char Separator)
{
    std::vector<Record> records;
    // ParseCSVline moves this past the record it read, by at least one character, which is what
    // ends the loop. A line feed at the very end of the text therefore starts no further record.
    size_t position = 0;
    while (position < Text.size()) records.push_back(ParseCSVline(Text, position, Separator));
    return records;
}

CsvConverter::Record CsvConverter::ParseCSVline(std::string_view Line, size_t& iStart, char Separator)
{
    Record list;
    const size_t end = Line.size();
    size_t i = iStart;
    size_t iWordStart = iStart;
    // True while i is inside quotes, where separators and line feeds are plain text. A quote
    // switches it on anywhere in a field, not just at the start; if no quote closes it, the field
    // runs to the end of the text.
    bool quoted = false;
    while (i < end)
    {
        const char c = Line[i];
        if (quoted)
        {
            if (c == kQuote)
            {
                if (i + 1 < end && Line[i + 1] == kQuote)
                {
                    // Three quotes: an escaped quote, then the closing one. Two: an escaped quote.
                    if (i + 2 < end && Line[i + 2] == kQuote)
                    {
                        // A fourth quote in the run switches quoting on again, so "a""""b" stays
                        // one field: the first three inner quotes end the quoting and the next one
                        // resumes it before b.
                        i += 2;
                        quoted = false;
                    }
                    else
                        i += 1;
                }
                else
                    quoted = false;
            }
        }
        else if (c == kLineFeed || c == Separator)
        {
            AddCSVtoken(list, Line, i, iWordStart);
            iWordStart = i + 1;
            if (c == kLineFeed)
            {
                iStart = i + 1;
                return list;
            }
        }
        else
            quoted = c == kQuote;
        ++i;
    }
    // Handles text that ends without a closing line feed. Nothing is added when the text stops
    // right after a separator: "1,2," gives two fields, while "1,2," followed by a line feed gives
    // three, the last one empty.
    if (iWordStart < i)
        AddCSVtoken(list, Line, i, iWordStart);
    iStart = i;
    return list;
}

// Collapses doubled quotes first and strips the enclosing pair afterwards. The raw field "a""b"
// first becomes "a"b" and then a"b.
void CsvConverter::AddCSVtoken(Record& list, std::string_view Line, size_t iEnd, size_t iWordStart)
{
    const std::string_view raw = Line.substr(iWordStart, iEnd - iWordStart);
    std::string token;
    token.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        token += raw[i];
        if (raw[i] == kQuote && i + 1 < raw.size() && raw[i + 1] == kQuote)
            ++i;
    }
    if (token.size() >= 2 && token.front() == kQuote && token.back() == kQuote)
        token = token.substr(1, token.size() - 2);
    list.push_back(std::move(token));
}

CsvDataInfo::DataMap CsvConverter::GetCsvDatas(const std::string& fileName, std::string_view csvTxt)
{
    std::vector<Record> records = ReadCSV(csvTxt, ',');
    if (records.empty())
        throw CsvError(fmt::format("CSV table \"{0}\" is empty: it has no header row", Shown(fileName)));

    CsvDataInfo info;
    const Record& header = records[0];
    std::vector<std::string> names;
    std::vector<std::string> types;
    names.reserve(header.size());
    types.reserve(header.size());
    for (size_t i = 0; i < header.size(); ++i)
    {
        // Pieces after the second are ignored, so "int/id/x" declares column id of type int.
        // Trimming also removes the carriage return that a CR LF line end leaves on the last
        // header cell.
        const std::vector<std::string_view> pieces = Split(header[i], '/');
        if (pieces.size() < 2)
            throw CsvError(
                fmt::format("CSV table \"{0}\": header cell {1} \"{2}\" is not of the form type/name",
                            Shown(fileName), i + 1, Shown(header[i])));
        types.emplace_back(Trim(pieces[0]));
        names.emplace_back(Trim(pieces[1]));
    }
    // When two columns share a name, the later one's type wins, as does its field in each row that
    // has both.
    for (size_t i = 0; i < names.size(); ++i) info.HeaderInfo[names[i]] = types[i];

    Record& last = records.back();
    // Supplies the field that ParseCSVline leaves out when the text ends on a separator. With
    // three columns, a last record "1,2," holds two fields and gets its third here.
    if (records.size() > 1 && last.size() < header.size())
        last.emplace_back(types.back().find("string") != std::string::npos ? "" : "0");

    for (size_t r = 1; r < records.size(); ++r)
    {
        const Record& record = records[r];
        if (record.empty())
            continue;
        // Must come before the fields are stored, because names is indexed by field position.
        // Shorter records pass, and their rows simply lack the missing columns.
        if (record.size() > header.size())
            throw CsvError(
                fmt::format("CSV table \"{0}\": record {1} has {2} fields, the header only {3} columns",
                            Shown(fileName), r + 1, record.size(), header.size()));
        // Records with the same first field share one row: a later one overwrites the columns it
        // has and leaves the others as they were.
        auto& row = info.Datas[record[0]];
        for (size_t i = 0; i < record.size(); ++i) row[names[i]] = std::string(Trim(record[i]));
    }

    // Stored only after every check has passed, so a throw leaves an earlier table of this name
    // untouched. The caller gets a copy of the rows and cannot alter the remembered ones.
    CsvDataInfo& stored = Tables()[fileName];
    stored = std::move(info);
    return stored.Datas;
}

std::string CsvConverter::GetCSVHeaderInfo(const std::string& fileName, const std::string& headerName)
{
    // Uses find rather than indexing, so asking for an unknown table does not create an empty
    // entry.
    const auto file = Tables().find(fileName);
    if (file == Tables().end())
    {
        Snow::Log::Error("no this file name = {0} can get info", fileName);
        return {};
    }
    const auto column = file->second.HeaderInfo.find(headerName);
    if (column == file->second.HeaderInfo.end())
    {
        Snow::Log::Error("no this headerName = {0} can get info", headerName);
        return {};
    }
    return column->second;
}

CsvConverter::Record CsvConverter::SerializeCSVParameter(std::string_view csvTxt)
{
    std::string text(csvTxt);
    std::erase(text, kLineFeed);
    // Lines must end in a carriage return. Without one, find gives npos and the whole text, its
    // line feeds already removed, counts as the first line.
    const std::string_view firstLine = std::string_view(text).substr(0, text.find('\r'));
    Record out;
    for (std::string_view piece : Split(firstLine, ',')) out.emplace_back(piece);
    return out;
}

CsvConverter::Record CsvConverter::SerializeCSVParameter(const Quarn::Utils::TextAsset& resource)
{
    return SerializeCSVParameter(resource.text);
}

std::vector<CsvConverter::Record> CsvConverter::SerializeCSVData(const Quarn::Utils::TextAsset& resource)
{
    std::string text = resource.text;
    std::erase(text, kLineFeed);
    const std::vector<std::string_view> lines = Split(text, '\r');
    std::vector<Record> out;
    // Starts at 1 to skip the header line. A carriage return at the end of the text leaves an
    // empty last piece, which becomes a record with one empty field.
    for (size_t i = 1; i < lines.size(); ++i)
    {
        Record fields;
        for (std::string_view piece : Split(lines[i], ',')) fields.emplace_back(piece);
        out.push_back(std::move(fields));
    }
    return out;
}

std::string_view CsvConverter::Trim(std::string_view s)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The pieces are views into the caller's text and are valid only as long as it is; callers that
// keep them copy them into strings.
std::vector<std::string_view> CsvConverter::Split(std::string_view s, char separator)
{
    // Like a plain split: n separators give n + 1 pieces, empty ones included.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the final piece.
    // "a;;b" gives "a", "" and "b", and empty text gives one empty piece.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == separator)
        {
            pieces.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return pieces;
}

void CsvConverter::ThrowBadValue(std::string_view piece, std::string_view typeName)
{
    throw CsvError(fmt::format("\"{0}\" is not a valid {1} value", Shown(piece), typeName));
}

// Expects a piece that is already trimmed, as FromText passes it. Lengths must match too, so "tru"
// is refused, and out keeps its value on failure.
bool CsvConverter::ParseBool(std::string_view piece, bool& out)
{
    const auto equalsNoCase = [piece](std::string_view word)
    {
        return std::ranges::equal(piece, word,
                                  [](char a, char b) {
                                      return std::tolower(static_cast<unsigned char>(a)) ==
                                             std::tolower(static_cast<unsigned char>(b));
                                  });
    };
    if (equalsNoCase("true"))
        out = true;
    else if (equalsNoCase("false"))
        out = false;
    else
        return false;
    return true;
}

std::map<std::string, CsvDataInfo>& CsvConverter::Tables()
{
    // Built on the first call and kept until the program ends, so it is ready even for a caller
    // that runs during static initialisation.
    static std::map<std::string, CsvDataInfo> m_csvDatas;
    return m_csvDatas;
}
