// The analyst's settings as values: lookup by field name and the words that name them.
#include "source/pivotanalysis.h"

#include <QCoreApplication>
#include <array>
#include <utility>

namespace pivra {

namespace {
// The context here must stay the one OthersMemberName passes to translate, or the lookup misses
// the translation.
const char* const kOthersSource = QT_TRANSLATE_NOOP("pivra::TPivotAnalysis", "其他");
} // namespace

const QString kOthersMemberName = QString::fromUtf8(kOthersSource);

// Looked up on each call, so a change of language shows at once, while kOthersMemberName stays the
// untranslated text.
QString OthersMemberName() {
    return QCoreApplication::translate("pivra::TPivotAnalysis", kOthersSource);
}
const QString kShareFormat = QStringLiteral("0.0%");

namespace {

constexpr std::array<std::pair<TMemberSort, const char*>, 5> kSortWords = {{
    {msMemberOrder, "member"},
    {msLabelAsc, "label"},
    {msLabelDesc, "label-desc"},
    {msValueAsc, "value"},
    {msValueDesc, "value-desc"},
}};

// "value" is also in kSortWords, where it means msValueAsc, so a word has a meaning only together
// with its table.
constexpr std::array<std::pair<TShowValuesAs, const char*>, 7> kShowWords = {{
    {svValue, "value"},
    {svGrandTotal, "total"},
    {svRowTotal, "row"},
    {svColumnTotal, "column"},
    {svParentTotal, "parent"},
    {svRunningRows, "running-rows"},
    {svRunningColumns, "running-columns"},
}};

template <typename Enum, size_t N>
QString WordOf(const std::array<std::pair<Enum, const char*>, N>& Words, Enum Value) {
    for (const auto& [value, word] : Words)
        if (value == Value) return QString::fromLatin1(word);
    // A number outside the table, such as one cast from a stored byte, gives a null string.
    return {};
}

// Value is written only on a match, so a caller's default survives an unknown word; case counts,
// and "Label" fails.
template <typename Enum, size_t N>
bool ParseWord(const std::array<std::pair<Enum, const char*>, N>& Words, const QString& Word,
               Enum& Value) {
    for (const auto& [value, word] : Words)
        if (Word == QLatin1String(word)) {
            Value = value;
            return true;
        }
    return false;
}

} // namespace

TDimAnalysis TPivotAnalysis::Of(const QString& FieldName) const {
    const auto it = Dims.find(FieldName);
    return it == Dims.end() ? TDimAnalysis() : it->second;
}

// Erasing defaults keeps Dims.empty() meaningful for IsDefault and lets equal settings compare
// equal. Bottom alone is no setting: TopCount 0 with Bottom true is erased and reads back as
// false.
void TPivotAnalysis::Set(const QString& FieldName, const TDimAnalysis& Value) {
    if (Value.IsDefault())
        Dims.erase(FieldName);
    else
        Dims[FieldName] = Value;
}

QString MemberSortWord(TMemberSort Sort) {
    return WordOf(kSortWords, Sort);
}

bool ParseMemberSort(const QString& Word, TMemberSort& Sort) {
    return ParseWord(kSortWords, Word, Sort);
}

QString ShowValuesAsWord(TShowValuesAs Mode) {
    return WordOf(kShowWords, Mode);
}

bool ParseShowValuesAs(const QString& Word, TShowValuesAs& Mode) {
    return ParseWord(kShowWords, Word, Mode);
}

// Running totals give false: they add up values and stay in the summary's own units.
bool IsShareMode(TShowValuesAs Mode) {
    return Mode == svGrandTotal || Mode == svRowTotal || Mode == svColumnTotal ||
           Mode == svParentTotal;
}

} // namespace pivra
