// The analyst's settings in the source's stream form: four defined properties, each written only
// when some dimension (or the view) uses it, so that a form without them reads as it always did
// (absent means none). They come before DimensionInfo, which applies the loading state.
//
//   MemberSorts = ('Region' 'label-desc' 'Year' 'value')     field name, order word
//   MemberTops = ('Region' 3 'Product' -2)                   field name, N (negative: bottom N)
//   MemberFilters = ('Region' 2 'East' 'West')               field name, count, member texts
//   ShowValuesAs = 'total'
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"

#include <QCoreApplication>
#include <limits>

namespace pivra {

namespace {

// Stops at the first setting that fits and gives false when Dims is empty.
// DefineAnalysisProperties passes the result as the last argument of DefineProperty, which decides
// whether the property has anything to write.
template <typename Use>
bool AnyDimension(const TPivotAnalysis& Analysis, Use Uses) {
    for (const auto& [field, setting] : Analysis.Dims)
        if (Uses(setting)) return true;
    return false;
}

bool UsesSort(const TDimAnalysis& Setting) {
    return Setting.Sort != msMemberOrder;
}
// Bottom alone does not count: a TopCount of 0 means no limit, whichever end Bottom names.
bool UsesTop(const TDimAnalysis& Setting) {
    return Setting.TopCount > 0;
}
bool UsesFilter(const TDimAnalysis& Setting) {
    return Setting.Kept.has_value();
}

// Reads pairs of field name and order word until the list ends. A field named twice keeps the
// later order. The field is not compared with the source's dimensions here.
void ReadSorts(TReader& Reader, TPivotAnalysis& Analysis) {
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        const QString field = Reader.ReadString();
        const QString word = Reader.ReadString();
        // Starts from what the field already has, because Set stores the whole setting: a fresh
        // TDimAnalysis would drop a top count or filter read before.
        TDimAnalysis setting = Analysis.Of(field);
        if (!ParseMemberSort(word, setting.Sort))
            Reader.Error(
                FormatMessage(QCoreApplication::translate(
                                  "pivra::Source", "MemberSorts: '%s' is not a member order"),
                              {word}));
        Analysis.Set(field, setting);
    }
    Reader.ReadListEnd();
}

void ReadTops(TReader& Reader, TPivotAnalysis& Analysis) {
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        const QString field = Reader.ReadString();
        const int64_t count = Reader.ReadInteger();
        // The range is symmetric, -2147483647 to 2147483647 without 0, so that the magnitude of a
        // negative count still fits the int32_t TopCount. The one further value, -2147483648,
        // would not.
        if (count == 0 || count > std::numeric_limits<int32_t>::max() ||
            count < -int64_t(std::numeric_limits<int32_t>::max()))
            Reader.Error(
                FormatMessage(QCoreApplication::translate(
                                  "pivra::Source", "MemberTops: %s is not a count of members"),
                              {QString::number(count)}));
        TDimAnalysis setting = Analysis.Of(field);
        // The sign becomes the Bottom flag: -2 gives TopCount 2 with Bottom true, and 3 gives
        // TopCount 3 with Bottom false.
        setting.TopCount = int32_t(count < 0 ? -count : count);
        setting.Bottom = count < 0;
        Analysis.Set(field, setting);
    }
    Reader.ReadListEnd();
}

void ReadFilters(TReader& Reader, TPivotAnalysis& Analysis) {
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        const QString field = Reader.ReadString();
        const int64_t count = Reader.ReadInteger();
        // An empty filter is refused here just as SetDimFilter refuses one, so a Kept that has a
        // value holds at least one text.
        if (count < 1 || count > std::numeric_limits<int32_t>::max())
            Reader.Error(FormatMessage(
                QCoreApplication::translate(
                    "pivra::Source", "MemberFilters: a filter keeps %s members; it must keep one"),
                {QString::number(count)}));
        QStringList kept;
        for (int64_t k = 0; k < count; ++k) {
            // Tested before each text, since the stated count may be larger than the list:
            // ('Region' 3 'East' 'West') reaches the end at k = 2 and is reported with its field
            // name.
            if (Reader.EndOfList())
                Reader.Error(FormatMessage(
                    QCoreApplication::translate(
                        "pivra::Source",
                        "MemberFilters: the filter of '%s' lists fewer than %s members"),
                    {field, QString::number(count)}));
            kept << Reader.ReadString();
        }
        TDimAnalysis setting = Analysis.Of(field);
        // The texts are stored as read, in stream order. Unlike SetDimFilter, nothing here
        // compares them with the dimension's members.
        setting.Kept = kept;
        Analysis.Set(field, setting);
    }
    Reader.ReadListEnd();
}

} // namespace

// The readers fill LoadingState.Analysis while the writers take q.FState.Analysis, so reading
// these properties does not touch the settings in force. Each writer repeats the test that its
// AnyDimension flag uses, so the property's presence and its entries agree.
void TPivraSource::TPrivate::DefineAnalysisProperties(TFiler* Filer) {
    const TPivotAnalysis& current = q.FState.Analysis;
    Filer->DefineProperty(
        QStringLiteral("MemberSorts"), [this](TReader& r) { ReadSorts(r, LoadingState.Analysis); },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (const auto& [field, setting] : q.FState.Analysis.Dims)
                if (UsesSort(setting)) {
                    w.WriteString(field);
                    w.WriteString(MemberSortWord(setting.Sort));
                }
            w.WriteListEnd();
        },
        AnyDimension(current, UsesSort));
    Filer->DefineProperty(
        QStringLiteral("MemberTops"), [this](TReader& r) { ReadTops(r, LoadingState.Analysis); },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (const auto& [field, setting] : q.FState.Analysis.Dims)
                if (UsesTop(setting)) {
                    w.WriteString(field);
                    // Widened to int64_t before the sign is changed. Bottom 2 is written as -2,
                    // which ReadTops turns back into TopCount 2 with Bottom set.
                    w.WriteInteger(setting.Bottom ? -int64_t(setting.TopCount) : setting.TopCount);
                }
            w.WriteListEnd();
        },
        AnyDimension(current, UsesTop));
    Filer->DefineProperty(
        QStringLiteral("MemberFilters"),
        [this](TReader& r) { ReadFilters(r, LoadingState.Analysis); },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (const auto& [field, setting] : q.FState.Analysis.Dims)
                if (UsesFilter(setting)) {
                    w.WriteString(field);
                    // The count must come before the texts: they have no end mark of their own,
                    // and ReadFilters needs it to know where the next field name starts.
                    w.WriteInteger(setting.Kept->size());
                    for (const QString& text : *setting.Kept)
                        w.WriteString(text);
                }
            w.WriteListEnd();
        },
        AnyDimension(current, UsesFilter));
    // A single word without list marks, as the mode belongs to the view and not to a dimension.
    // svValue is the mode that goes unwritten.
    Filer->DefineProperty(
        QStringLiteral("ShowValuesAs"),
        [this](TReader& r) {
            const QString word = r.ReadString();
            if (!ParseShowValuesAs(word, LoadingState.Analysis.ShowAs))
                r.Error(FormatMessage(
                    QCoreApplication::translate("pivra::Source",
                                                "ShowValuesAs: '%s' is not a way to show values"),
                    {word}));
        },
        [this](TWriter& w) { w.WriteString(ShowValuesAsWord(q.FState.Analysis.ShowAs)); },
        current.ShowAs != svValue);
}

} // namespace pivra
