#pragma once
// Reader of our game-data table files: tab-separated text, a header line naming
// the columns, one record per further line (data/FORMATS.md). Every error names
// the file (or bundle entry) and the line.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A malformed data file; the text says where and why.
class GameDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class GameTextTable
{
public:
    // Splits the text into its header and rows. The header must name every
    // given column and may name optional ones, each once, in any order; it names
    // no other. Empty lines are skipped; every other line has one field per
    // column of the header. Throws GameDataError.
    GameTextTable(const std::string& source, const std::string& text, std::initializer_list<const char*> columns,
                  std::initializer_list<const char*> optional = {});

    size_t RowCount() const { return m_Rows.size(); }
    // An optional column the header leaves out reads as an empty field in
    // every row (an empty text or list).
    const std::string& Text(size_t row, const char* column) const;
    // A decimal integer within [min, max].
    int64_t Number(size_t row, const char* column, int64_t min, int64_t max) const;
    // The same for an optional column: `absent` in every row when the header
    // leaves the column out.
    int64_t Number(size_t row, const char* column, int64_t min, int64_t max, int64_t absent) const;
    // Integers separated by ";" (an empty field is an empty list).
    std::vector<int64_t> NumberList(size_t row, const char* column, int64_t min, int64_t max) const;
    // Cells "x,y" separated by ";", each coordinate within 0 .. 65534.
    std::vector<std::pair<int32_t, int32_t>> PointList(size_t row, const char* column) const;
    // Throws GameDataError "<source> line <n>: <what>" for a row.
    [[noreturn]] void Fail(size_t row, const std::string& what) const;

private:
    const std::string& Field(size_t row, const char* column) const;
    int64_t ParseNumber(size_t row, const char* column, const std::string& text, int64_t min, int64_t max) const;

    std::string m_Source;
    std::map<std::string, size_t> m_Column;
    // The optional columns, named in the header or not.
    std::set<std::string> m_Optional;
    std::vector<std::vector<std::string>> m_Rows;
    std::vector<int> m_Lines;
};
