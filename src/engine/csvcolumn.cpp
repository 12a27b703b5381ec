#include "engine/csvcolumn_p.h"

#include "engine/enginemessages.h"
#include "engine/valuetext.h"

#include <QByteArrayView>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace pivra::PivraCsv {

namespace {

constexpr qsizetype kSharedTexts = 1 << 16; // distinct texts kept for sharing, at most

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// A number's text starts with a digit or a point, after a sign: "inf" and "nan" are words.
bool StartsLikeNumber(std::string_view Text) {
    size_t at = 0;
    if (at < Text.size() && (Text[at] == '-' || Text[at] == '+')) ++at;
    return at < Text.size() && (IsDigit(Text[at]) || Text[at] == '.');
}

bool IsWord(std::string_view Text, std::string_view Word) {
    if (Text.size() != Word.size()) return false;
    for (size_t i = 0; i < Text.size(); ++i)
        if ((Text[i] | 0x20) != Word[i]) return false;
    return true;
}

// "true" or "false" in any case: the Booleans a column is taken for by its values (a 0/1 column is
// one of integers).
bool ReadBooleanWord(std::string_view Text, bool& Value) {
    if (IsWord(Text, "true")) return Value = true, true;
    if (IsWord(Text, "false")) return Value = false, true;
    return false;
}

// An ISO-8601 date ("2003-01-31"), or one with a time of day after it.
bool ReadIsoDate(std::string_view Text, double& Value, bool& HasTime) {
    if (Text.size() < 10 || Text[4] != '-' || Text[7] != '-' || !IsDigit(Text[0])) return false;
    if (!ParseDateTimeText(Text, Value)) return false;
    HasTime = Text.size() > 10;
    return true;
}

// The field type of a column of each kind, in TKind's order; an integer column whose values do
// not all fit 32 bits becomes ftLargeint.
constexpr TFieldType kFieldTypes[] = {ftString, ftInteger,  ftFloat,   ftCurrency,
                                      ftDate,   ftDateTime, ftBoolean, ftString};
static_assert(std::size(kFieldTypes) == size_t(TKind::Text) + 1);

TKind KindOf(TCsvType Type) {
    switch (Type) {
    case TCsvType::Integer:
        return TKind::Integer;
    case TCsvType::Float:
        return TKind::Float;
    case TCsvType::Currency:
        return TKind::Currency;
    case TCsvType::Date:
        return TKind::Date;
    case TCsvType::DateTime:
        return TKind::DateTime;
    case TCsvType::Boolean:
        return TKind::Boolean;
    case TCsvType::Text:
        break;
    }
    return TKind::Text;
}

// Room for Count values in Values. A column's values fill memory the process has not touched yet,
// and the first touch of each page costs more than the values written to it: a large column asks
// for large pages (2 MB, where the system gives them on request), which take a 512th of the
// faults. Pages of the room left unused are never touched, so they cost no memory.
template <typename T>
void ReserveRoom(std::vector<T>& Values, size_t Count) {
    Values.reserve(Count);
#ifdef __linux__
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const auto begin =
        (reinterpret_cast<uintptr_t>(Values.data()) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end =
        reinterpret_cast<uintptr_t>(Values.data() + Values.capacity()) & ~(kLargePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// Room for Count values of a column: large pages for the numbers (ReserveRoom), a plain reserve
// for the texts, whose characters live apart from the vector.
template <typename T>
void ReserveValues(std::vector<T>& Values, size_t Count) {
    if constexpr (std::is_same_v<T, QString>)
        Values.reserve(Count);
    else
        ReserveRoom(Values, Count);
}

} // namespace

TKind InferKind(std::string_view Text) {
    int64_t integer = 0;
    double number = 0;
    bool flag = false, hasTime = false;
    if (StartsLikeNumber(Text)) {
        if (ParseIntegerText(Text, integer)) return TKind::Integer;
        if (ParseFloatText(Text, number)) return TKind::Float;
    }
    if (ReadIsoDate(Text, number, hasTime)) return hasTime ? TKind::DateTime : TKind::Date;
    if (ReadBooleanWord(Text, flag)) return TKind::Boolean;
    return TKind::Text;
}

QString KindArticleName(TKind Kind) {
    switch (Kind) {
    case TKind::Integer:
        return EngineTexts::tr("an integer");
    case TKind::Float:
        return EngineTexts::tr("a float");
    case TKind::Currency:
        return EngineTexts::tr("a currency amount");
    case TKind::Date:
        return EngineTexts::tr("a date (YYYY-MM-DD)");
    case TKind::DateTime:
        return EngineTexts::tr("a date-time (YYYY-MM-DD HH:MM:SS)");
    case TKind::Boolean:
        return EngineTexts::tr("a Boolean");
    case TKind::Unknown:
    case TKind::Text:
        break;
    }
    return EngineTexts::tr("a text");
}

TCsvColumn::TCsvColumn(std::optional<TCsvType> Given, bool AsText) : FGiven(Given.has_value()) {
    if (Given) FKind = KindOf(*Given);
    if (AsText) FKind = TKind::Text;
}

void TCsvColumn::Reserve(size_t Records) {
    ReserveRoom(FNulls, Records);
    WithValuesOf(FKind, [&](auto& Values) { ReserveValues(Values, Records); });
}

void TCsvColumn::Become(TKind Kind) {
    const size_t count = FNulls.size();
    const size_t room = FNulls.capacity();
    if (FKind == TKind::Integer && Kind == TKind::Float) {
        ReserveRoom(FFloats, room);
        for (const int64_t value : FIntegers)
            FFloats.push_back(double(value));
        std::vector<int64_t>().swap(FIntegers);
    } else if (FKind == TKind::Unknown) {
        // Every value so far is null: its stored value is a zero or an empty text.
        WithValuesOf(Kind == TKind::Unknown ? TKind::Text : Kind, [&](auto& Values) {
            ReserveValues(Values, room);
            Values.resize(count);
        });
    }
    FKind = Kind;
}

bool TCsvColumn::AddText(std::string_view Text) {
    const QByteArray key = QByteArray::fromRawData(Text.data(), qsizetype(Text.size()));
    const auto shared = FShared.constFind(key);
    if (shared != FShared.constEnd()) {
        FTexts.push_back(*shared);
        return true;
    }
    if (!QByteArrayView(key).isValidUtf8()) return false;
    QString text = QString::fromUtf8(key);
    if (FShared.size() < kSharedTexts)
        FShared.insert(QByteArray(key.constData(), key.size()), text);
    FTexts.push_back(std::move(text));
    return true;
}

TAdd TCsvColumn::Add(std::string_view Text) {
    if (Text.empty()) {
        WithValuesOf(FKind, [](auto& Values) { Values.emplace_back(); }); // a zero or ""
        FNulls.push_back(1);
        return TAdd::Done;
    }
    if (FKind == TKind::Unknown) Become(InferKind(Text));
    int64_t integer = 0;
    double number = 0;
    bool flag = false, hasTime = false;
    switch (FKind) {
    case TKind::Unknown:
        break;
    case TKind::Integer:
        if (ParseIntegerText(Text, integer)) {
            if (integer == 0 && Text.find('-') != std::string_view::npos) FNegativeZero = true;
            FIntegers.push_back(integer);
            break;
        }
        if (FGiven || InferKind(Text) != TKind::Float) return TAdd::NotItsType;
        Become(TKind::Float);
        [[fallthrough]];
    case TKind::Float:
        if ((!FGiven && !StartsLikeNumber(Text)) || !ParseFloatText(Text, number))
            return TAdd::NotItsType;
        FFloats.push_back(number);
        break;
    case TKind::Currency:
        if (!ParseCurrencyText(Text, integer)) return TAdd::NotItsType;
        FIntegers.push_back(integer);
        break;
    case TKind::Date:
    case TKind::DateTime:
        if (!ReadIsoDate(Text, number, hasTime)) return TAdd::NotItsType;
        if (hasTime && !FGiven) FKind = TKind::DateTime; // the same numbers: a date-time column
        FFloats.push_back(number);
        break;
    case TKind::Boolean:
        if (!(FGiven ? ParseBooleanText(Text, flag) : ReadBooleanWord(Text, flag)))
            return TAdd::NotItsType;
        FIntegers.push_back(flag ? 1 : 0);
        break;
    case TKind::Text:
        if (!AddText(Text)) return TAdd::NotUtf8;
        break;
    }
    FNulls.push_back(0);
    return TAdd::Done;
}

namespace {

template <typename T>
void AppendAndFree(std::vector<T>& To, std::vector<T>& From) {
    To.insert(To.end(), std::make_move_iterator(From.begin()), std::make_move_iterator(From.end()));
    std::vector<T>().swap(From);
}

bool IsDateKind(TKind Kind) {
    return Kind == TKind::Date || Kind == TKind::DateTime;
}

} // namespace

bool TCsvColumn::Append(TCsvColumn&& Later) {
    const TKind later = Later.FKind;
    const bool widens = (IsDateKind(FKind) && IsDateKind(later)) ||
                        (FKind == TKind::Integer && later == TKind::Float) ||
                        (FKind == TKind::Float && later == TKind::Integer);
    if (later != FKind && later != TKind::Unknown && FKind != TKind::Unknown && !widens)
        return false;
    // After this column's floats, Later's integers (all of them, or those before its own first
    // float) would have been read as floats: the same numbers, but for "-0", the float -0.
    if (FKind == TKind::Float && Later.FNegativeZero) return false;
    if (later == TKind::Unknown) { // only nulls: the stored values of nulls of this kind
        const size_t count = Later.FNulls.size();
        if (FKind == TKind::Integer || FKind == TKind::Currency || FKind == TKind::Boolean)
            FIntegers.resize(FIntegers.size() + count, 0);
        else if (FKind == TKind::Text)
            FTexts.resize(FTexts.size() + count);
        else if (FKind != TKind::Unknown)
            FFloats.resize(FFloats.size() + count, 0);
        AppendAndFree(FNulls, Later.FNulls);
        return true;
    }
    if (FKind == TKind::Unknown || (FKind == TKind::Integer && later == TKind::Float))
        Become(later);
    if (FKind == TKind::Float && later == TKind::Integer) Later.Become(TKind::Float);
    if (IsDateKind(FKind) && later == TKind::DateTime) FKind = TKind::DateTime;
    FNegativeZero = FNegativeZero || Later.FNegativeZero;
    AppendAndFree(FIntegers, Later.FIntegers);
    AppendAndFree(FFloats, Later.FFloats);
    AppendAndFree(FTexts, Later.FTexts);
    AppendAndFree(FNulls, Later.FNulls);
    return true;
}

TMemoryDataSet::TColumnValues TCsvColumn::Finish(const QString& Name) {
    TMemoryDataSet::TColumnValues column;
    column.Def.Name = Name;
    column.Def.DataType = kFieldTypes[size_t(FKind)];
    if (FKind == TKind::Unknown) // no value at all: a text column of nulls
        FTexts.assign(FNulls.size(), QString());
    if (FKind == TKind::Integer) {
        const bool fits32 = std::all_of(FIntegers.begin(), FIntegers.end(), [](int64_t Value) {
            return Value >= std::numeric_limits<int32_t>::min() &&
                   Value <= std::numeric_limits<int32_t>::max();
        });
        // Integers past 32 bits are a float column, as a database's 64-bit integer columns are:
        // the cube has no 64-bit integer values, and would refuse the field.
        if (!fits32) {
            column.Def.DataType = ftFloat;
            FFloats.assign(FIntegers.begin(), FIntegers.end());
            std::vector<int64_t>().swap(FIntegers);
        }
    }
    column.Integers = std::move(FIntegers);
    column.Floats = std::move(FFloats);
    column.Texts = std::move(FTexts);
    column.Nulls = std::move(FNulls);
    FShared.clear();
    return column;
}

} // namespace pivra::PivraCsv
