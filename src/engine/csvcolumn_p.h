#pragma once
// One column of a CSV text as the reader builds it: its kind, found from its values (or given),
// and its values in the memory dataset's storage for that kind.

#include "engine/csvreader.h"
#include "platform/memorydataset.h"

#include "pivra/core_export.h"
#include <QHash>
#include <string_view>

namespace pivra::PivraCsv {

// What a column's values are so far. Unknown: only nulls yet. The kinds found from the values
// widen as values come (Integer to Float, Date to DateTime in place); a value that no kind so far
// holds makes the column Text, which the reader reads again from the start.
enum class TKind : uint8_t { Unknown, Integer, Float, Currency, Date, DateTime, Boolean, Text };

// The kind a single text reads as: an integer, a float, an ISO-8601 date or date-time, true or
// false, else text.
PIVRA_CORE_EXPORT TKind InferKind(std::string_view Text);

// "an integer", "a float" ... for messages.
PIVRA_CORE_EXPORT QString KindArticleName(TKind Kind);

enum class TAdd : uint8_t { Done, NotItsType, NotUtf8 };

class PIVRA_CORE_EXPORT TCsvColumn {
public:
    // Given: the type given for the column (its values must be of it); AsText: an earlier pass
    // found that the column holds text.
    TCsvColumn(std::optional<TCsvType> Given, bool AsText);

    // Adds the next value (empty: null); NotItsType where the kind cannot hold it (and Given()
    // tells whether that is an error or a reason to read the column as text), NotUtf8 for a text
    // that is not UTF-8. Nothing is added then.
    TAdd Add(std::string_view Text);
    TKind Kind() const { return FKind; }
    bool Given() const { return FGiven; }
    size_t Count() const { return FNulls.size(); }
    // Room for Records values in all, so that the vectors do not move while they fill.
    void Reserve(size_t Records);
    // Appends the values of Later, the column of the records that follow, read on their own;
    // false (and nothing changed) where the two do not join into the column that one read of
    // all the records makes: their kinds differ other than by widening, or Later holds an
    // integer read from a negative zero ("-0") where this column was already of floats (read as
    // one, it would be the float -0). Later's vectors are emptied (and freed).
    bool Append(TCsvColumn&& Later);
    // The column for the memory dataset, its vectors moved out.
    TMemoryDataSet::TColumnValues Finish(const QString& Name);

private:
    bool AddValue(std::string_view Text);
    void Become(TKind Kind); // from Unknown, or a widening in place
    bool AddText(std::string_view Text);
    // Calls Action with the vector that holds the values of Kind (see below); nothing for
    // Unknown, which has none.
    template <typename Action>
    void WithValuesOf(TKind Kind, Action&& Do) {
        switch (Kind) {
        case TKind::Integer:
        case TKind::Currency:
        case TKind::Boolean:
            Do(FIntegers);
            break;
        case TKind::Float:
        case TKind::Date:
        case TKind::DateTime:
            Do(FFloats);
            break;
        case TKind::Text:
            Do(FTexts);
            break;
        case TKind::Unknown:
            break;
        }
    }

    TKind FKind = TKind::Unknown;
    bool FGiven = false;
    std::vector<int64_t> FIntegers; // Integer, Currency (ten-thousandths), Boolean (0 or 1)
    std::vector<double> FFloats;    // Float, Date, DateTime (date-time numbers)
    std::vector<QString> FTexts;    // Text
    std::vector<uint8_t> FNulls;    // 1 where the value is null
    bool FNegativeZero = false;     // an integer value was read from "-0" (or "-00" ...)
    // Texts met so far, so that records of one value share one string; bounded.
    QHash<QByteArray, QString> FShared;
};

} // namespace pivra::PivraCsv
