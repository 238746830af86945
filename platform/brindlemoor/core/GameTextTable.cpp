/*
 * Splits a tab-separated text into checked rows and turns fields into numbers, lists and points.
 * The constructor settles the layout once: it collects the lines, checks the header and requires
 * every row to be as wide as the header. The readers then look a column up by name, so the order
 * of columns in the file is free. Bad data throws GameDataError with the source and line, while a
 * column that the reader never declared throws std::logic_error.
 */
#include "GameTextTable.h"

#include <set>

namespace
{
// Keeps empty parts: "a;;b" gives three, a trailing separator adds an empty last one, and an empty
// text gives one empty part. Callers that want an empty list must test for empty text first.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t at = text.find(sep, start);
        if (at == std::string::npos)
        {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
} // namespace

GameTextTable::GameTextTable(const std::string& source, const std::string& text,
                             std::initializer_list<const char*> columns,
                             std::initializer_list<const char*> optional)
    : m_Source(source)
{
    // Lines end in LF, CR LF or CR.
    std::vector<std::pair<int, std::string>> lines;
    std::string cur;
    int lineNo = 1;
    // Runs one step past the end so that a last line without a line end is stored as well.
    for (size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r')
        {
            if (!cur.empty())
                lines.emplace_back(lineNo, cur);
            cur.clear();
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line.
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++lineNo;
        }
        else if (text[i] == '\0')
            throw GameDataError(m_Source + " line " + std::to_string(lineNo) + ": a zero byte in the text");
        else
            cur += text[i];
    }
    if (lines.empty())
        throw GameDataError(m_Source + ": no header line");

    const int headerLine = lines[0].first;
    std::vector<std::string> header = Split(lines[0].second, '\t');
    std::set<std::string> expected;
    for (const char* c : columns)
        expected.insert(c);
    for (const char* c : optional)
    {
        expected.insert(c);
        m_Optional.insert(c);
    }
    for (size_t i = 0; i < header.size(); ++i)
    {
        const std::string where = m_Source + " line " + std::to_string(headerLine) + ": ";
        if (!expected.count(header[i]))
            throw GameDataError(where + "unknown column '" + header[i] + "'");
        if (!m_Column.emplace(header[i], i).second)
            throw GameDataError(where + "column '" + header[i] + "' appears twice");
    }
    // Only required columns are tested here; an optional one may be missing and is then simply not
    // in m_Column.
    for (const char* c : columns)
        if (!m_Column.count(c))
            throw GameDataError(m_Source + " line " + std::to_string(headerLine) + ": column '" + c + "' is missing");

    for (size_t i = 1; i < lines.size(); ++i)
    {
        std::vector<std::string> fields = Split(lines[i].second, '\t');
        if (fields.size() != header.size())
            throw GameDataError(m_Source + " line " + std::to_string(lines[i].first) + ": " +
                                std::to_string(fields.size()) + " fields where the header has " +
                                std::to_string(header.size()));
        m_Rows.push_back(std::move(fields));
        // m_Rows and m_Lines grow together, so a row index finds its line in the file; row 0 is
        // the first line after the header.
        m_Lines.push_back(lines[i].first);
    }
}

void GameTextTable::Fail(size_t row, const std::string& what) const
{
    throw GameDataError(m_Source + " line " + std::to_string(m_Lines.at(row)) + ": " + what);
}

const std::string& GameTextTable::Field(size_t row, const char* column) const
{
    // Columns are fixed by the constructor, so an unknown one is a fault of the reader.
    static const std::string absent;
    // The reference returned points into m_Rows, or to the static empty string for a missing
    // optional column, so callers that keep the text must copy it or keep the table alive.
    auto it = m_Column.find(column);
    if (it != m_Column.end())
        return m_Rows.at(row)[it->second];
    if (!m_Optional.count(column))
        throw std::logic_error(std::string("GameTextTable: no column ") + column);
    return absent;
}

const std::string& GameTextTable::Text(size_t row, const char* column) const
{
    return Field(row, column);
}

// Takes an optional minus sign and then digits only: a plus sign, a blank, an empty text or a lone
// "-" is refused as no number. "-12" grows through 1 and 12 and is negated at the end. Both bounds
// are allowed values.
int64_t GameTextTable::ParseNumber(size_t row, const char* column, const std::string& text, int64_t min,
                                   int64_t max) const
{
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-')
    {
        negative = true;
        i = 1;
    }
    int64_t value = 0;
    bool digits = i < text.size();
    bool huge = false;
    for (; i < text.size() && digits; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            digits = false;
        else if (value > 1000000000000LL)
            huge = true; // far outside any column's range; stop growing
        else
            value = value * 10 + (text[i] - '0');
    }
    if (!digits)
        Fail(row, std::string(column) + " '" + text + "' is not a number");
    if (negative)
        value = -value;
    if (huge || value < min || value > max)
        Fail(row, std::string(column) + " " + text + " is outside " + std::to_string(min) + " .. " +
                      std::to_string(max));
    return value;
}

int64_t GameTextTable::Number(size_t row, const char* column, int64_t min, int64_t max) const
{
    return ParseNumber(row, column, Field(row, column), min, max);
}

// The default stands in only for a column missing from the header, and is not checked against the
// range. An empty field in a column that is present is still refused.
int64_t GameTextTable::Number(size_t row, const char* column, int64_t min, int64_t max, int64_t absent) const
{
    if (!m_Column.count(column))
    {
        if (!m_Optional.count(column))
            throw std::logic_error(std::string("GameTextTable: no column ") + column);
        return absent;
    }
    return Number(row, column, min, max);
}

std::vector<int64_t> GameTextTable::NumberList(size_t row, const char* column, int64_t min, int64_t max) const
{
    std::vector<int64_t> out;
    const std::string& text = Field(row, column);
    // An empty field means an empty list, but "1;" is refused, because its last part is empty and
    // no number.
    if (text.empty())
        return out;
    for (const std::string& part : Split(text, ';'))
        out.push_back(ParseNumber(row, column, part, min, max));
    return out;
}

// Reads "3,4;5,6" as the points (3,4) and (5,6); an empty field gives no points.
std::vector<std::pair<int32_t, int32_t>> GameTextTable::PointList(size_t row, const char* column) const
{
    std::vector<std::pair<int32_t, int32_t>> out;
    const std::string& text = Field(row, column);
    if (text.empty())
        return out;
    for (const std::string& part : Split(text, ';'))
    {
        std::vector<std::string> xy = Split(part, ',');
        if (xy.size() != 2)
            Fail(row, std::string(column) + " '" + part + "' is not a cell x,y");
        // The bounds make each value fit the cast to 32 bits; 65534 is accepted and 65535 refused.
        out.emplace_back(static_cast<int32_t>(ParseNumber(row, column, xy[0], 0, 65534)),
                         static_cast<int32_t>(ParseNumber(row, column, xy[1], 0, 65534)));
    }
    return out;
}
