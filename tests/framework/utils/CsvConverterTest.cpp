/*
 * Checks a CSV reader at several levels: splitting text into raw records, building rows keyed by
 * the first column, and cutting short lists and lines without regard to quotes. Header cells have
 * the form type/name, and the types are remembered under the table name from one call to the next,
 * so the tests use names of their own. A malformed table or list piece throws CsvError, while
 * asking for an unknown header logs an error and returns an empty string.
 */
#include "framework/utils/CsvConverter.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Records = std::vector<std::vector<std::string>>;

TEST(CsvConverter, ReadsTheQuotingDialect)
{
    struct Case
    {
        std::string text;
        Records records;
    };
    // A comma at the very end adds no field, but one before a newline does: "a,b," has two fields
    // and "a,b,\n" three. A final newline starts no further record, and a blank line is a record
    // with one empty field. Quotes are removed only when they enclose the whole field, and a
    // carriage return stays in the field before it.
    const Case cases[] = {
        {"\"a\"\"b\"", {{"a\"b"}}},
        {"\"x,y\",z", {{"x,y", "z"}}},
        // The pair collapses before the enclosing quotes would go.
        {"\"\"", {{"\""}}},
        {"a,b,", {{"a", "b"}}},
        {"a,b,\n", {{"a", "b", ""}}},
        {"\n", {{""}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
        {"\"line\nfeed\",2\nnext", {{"line\nfeed", "2"}, {"next"}}},
        // Three quotes inside quotes: an escaped quote, then the closing one.
        {"\"say \"\"\",x", {{"say \"", "x"}}},
        // A quote anywhere outside quotes opens quoted mode.
        {"ab\"c,d\"e,f", {{"ab\"c,d\"e", "f"}}},
        {"a,b\r\nc,d\r\n", {{"a", "b\r"}, {"c", "d\r"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvConverter::ReadCSV(c.text), c.records) << "text: " << c.text;
    // With another separator the comma is ordinary text.
    EXPECT_EQ(CsvConverter::ReadCSV("a;b,c", ';'), (Records{{"a", "b,c"}}));
}

TEST(CsvConverter, UnterminatedQuoteKeepsTheRestOfTheTextInOneField)
{
    // The opening quote stays in the field, and the commas and newlines after it lose their
    // meaning.
    EXPECT_EQ(CsvConverter::ReadCSV("a,\"b,c\nd"), (Records{{"a", "\"b,c\nd"}}));
    EXPECT_EQ(CsvConverter::ReadCSV("\""), (Records{{"\""}}));
}

TEST(CsvConverter, ConvertsATypedTableKeyedByTheFirstColumn)
{
    // Spaces around the type, the name and the values are trimmed, and the final newline does not
    // produce a third row.
    const auto datas =
        CsvConverter::GetCsvDatas("items", "int/ID, string / Name ,float/Speed\n1, Axe ,2.5\n2,Bow,3\n");
    ASSERT_EQ(datas.size(), 2u);
    EXPECT_EQ(datas.at("1").at("Name"), "Axe");
    EXPECT_EQ(datas.at("2").at("Speed"), "3");
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("items", "Name"), "string");
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("items", "Speed"), "float");
}

TEST(CsvConverter, PadsOnlyTheLastRecordAndOnlyByOneField)
{
    struct Case
    {
        std::string text;
        std::string key;
        std::map<std::string, std::string> row;
    };
    // The filler follows the type of the column: "0" for int and an empty string for string.
    const Case cases[] = {
        {"string/Name,int/Score\nk1,5\nk2", "k2", {{"Name", "k2"}, {"Score", "0"}}},
        {"int/ID,string/Name\n7", "7", {{"ID", "7"}, {"Name", ""}}},
        // Not the last record: missing columns stay absent.
        {"int/ID,int/A,int/B\n1\n2,3,4", "1", {{"ID", "1"}}},
        // Two fields short: one appended, the other stays absent.
        {"int/ID,int/A,int/B\n1", "1", {{"ID", "1"}, {"A", "0"}}},
        // The key is the field as read, the value trimmed.
        {"string/Name\n k ", " k ", {{"Name", "k"}}},
    };
    for (const Case& c : cases)
    {
        const auto datas = CsvConverter::GetCsvDatas("pad", c.text);
        // Stops here when the key is missing, since at() on the next line would throw without
        // naming the text.
        ASSERT_TRUE(datas.count(c.key)) << c.text;
        EXPECT_EQ(datas.at(c.key), c.row) << c.text;
    }
}

TEST(CsvConverter, RecordsWithTheSameKeyShareOneRowAndTheLaterValueWins)
{
    // The second record for key 1 has no B, so the 3 read earlier stays while A becomes 9. It is
    // kept off the last place on purpose of the case: as the last record it would be padded with a
    // 0 for B.
    const auto datas = CsvConverter::GetCsvDatas("dup", "int/ID,int/A,int/B\n1,2,3\n1,9\n4,5,6");
    EXPECT_EQ(datas.at("1"), (std::map<std::string, std::string>{{"ID", "1"}, {"A", "9"}, {"B", "3"}}));
}

TEST(CsvConverter, ConvertingAgainKeepsOnlyTheNewHeaderTypes)
{
    Snow::LogCapture log;
    CsvConverter::GetCsvDatas("again", "int/A\n1");
    CsvConverter::GetCsvDatas("again", "string/B\nx");
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("again", "B"), "string");
    // An unknown column and an unknown table both return an empty string; only the logged message
    // tells them apart.
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("again", "A"), "");
    EXPECT_TRUE(log.Has(Snow::LogLevel::Error, "no this headerName = A can get info"));
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("never", "A"), "");
    EXPECT_TRUE(log.Has(Snow::LogLevel::Error, "no this file name = never can get info"));
}

TEST(CsvConverter, MalformedTablesThrowAndKeepTheEarlierTable)
{
    // A good table comes first, so the check at the end can show that the failed conversions under
    // the same name left its types in place.
    CsvConverter::GetCsvDatas("bad", "int/A\n1");
    // Cells and records are counted from 1 in the messages, with the header as record 1, so the
    // first data row is record 2.
    const std::pair<std::string, std::string> cases[] = {
        {"", "has no header row"},
        {"int/A,Name\n1,x", "header cell 2 \"Name\" is not of the form type/name"},
        {"int/A\n1,2", "record 2 has 2 fields, the header only 1 columns"},
    };
    for (const auto& [text, message] : cases)
    {
        try
        {
            CsvConverter::GetCsvDatas("bad", text);
            ADD_FAILURE() << "no error for: " << text;
        }
        catch (const CsvError& e)
        {
            // Only a part of the message is compared, so it may carry more text around it.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("bad", "A"), "int");
}

TEST(CsvConverter, ConvertsSemicolonListsAndRejectsBadPieces)
{
    // Empty pieces are skipped, so doubled and trailing semicolons do no harm. Numbers may have
    // spaces around them and a sign, whereas strings keep their spaces.
    EXPECT_EQ(CsvConverter::ConvertToArray<int>("1;;2;"), (std::vector<int>{1, 2}));
    EXPECT_EQ(CsvConverter::ConvertToArray<int>(" -3 ;+4"), (std::vector<int>{-3, 4}));
    EXPECT_EQ(CsvConverter::ConvertToArray<float>("0.5;2"), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(CsvConverter::ConvertToArray<std::string>("a; b;"), (std::vector<std::string>{"a", " b"}));
    EXPECT_EQ(CsvConverter::ConvertToArray<bool>("True;false"), (std::vector<bool>{true, false}));
    EXPECT_TRUE(CsvConverter::ConvertToArray<int>("").empty());
    // A piece must be one whole number that fits an int. A lone space is rejected, although an
    // empty piece is skipped.
    for (const char* bad : {"1;x", "1.5", " ", "99999999999", "+-1", "1 2"})
        EXPECT_THROW(CsvConverter::ConvertToArray<int>(bad), CsvError) << bad;
    EXPECT_THROW(CsvConverter::ConvertToArray<bool>("yes"), CsvError);
}

TEST(CsvConverter, QuickSplittersIgnoreQuotes)
{
    // Reads the first line only, and cuts at the comma inside the quotes too, leaving one quote in
    // each half.
    EXPECT_EQ(CsvConverter::SerializeCSVParameter("a,\"b,c\"\r\nd,e"),
              (std::vector<std::string>{"a", "\"b", "c\""}));
    EXPECT_EQ(CsvConverter::SerializeCSVParameter(""), (std::vector<std::string>{""}));
    const Quarn::Utils::TextAsset table{"h1,h2\r\n1,2\r\n3,4\r\n"};
    EXPECT_EQ(CsvConverter::SerializeCSVParameter(table), (std::vector<std::string>{"h1", "h2"}));
    // The header line is left out and carriage returns are dropped. Unlike ReadCSV, the final
    // newline here leaves one more record with a single empty field.
    EXPECT_EQ(CsvConverter::SerializeCSVData(table), (Records{{"1", "2"}, {"3", "4"}, {""}}));
    EXPECT_TRUE(CsvConverter::SerializeCSVData(Quarn::Utils::TextAsset{"only"}).empty());
}
