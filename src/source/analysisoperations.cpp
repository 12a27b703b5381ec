// The analyst's operations on a source: member order, top or bottom N and member filter of a
// dimension, and how the values are shown. Each is one publication (nkLayoutChange), taken only
// when the setting really changes; a refused setting changes nothing and publishes nothing.
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QSet>

namespace pivra {

namespace {

QString FilterKeepsNothing(const QString& Dimension) {
    return FormatMessage(
        QCoreApplication::translate("pivra::TPivraSource", "「%s」的篩選必須至少保留一個成員"),
        {Dimension});
}

QString TopCountBelowOne(int32_t Count) {
    return FormatMessage(
        QCoreApplication::translate("pivra::TPivraSource", "前 N 項的 N 必須至少為 1: %s"),
        {QString::number(Count)});
}

} // namespace

TDimAnalysis TPivraSource::GetDimAnalysis(int32_t Dim) const {
    FState.DimInfo->Items(Dim); // a Dim outside the state raises
    return FState.Analysis.Of(d->DimFieldName(Dim));
}

void TPivraSource::TPrivate::ChangeDimAnalysis(int32_t Dim, const TDimAnalysis& Value) {
    q.FState.DimInfo->Items(Dim);
    const QString field = DimFieldName(Dim);
    if (q.FState.Analysis.Of(field) == Value) return;
    q.BeginUpdate();
    q.FState.Analysis.Set(field, Value);
    q.EndUpdate(nkLayoutChange);
}

void TPivraSource::SetDimSort(int32_t Dim, TMemberSort Sort) {
    TDimAnalysis value = GetDimAnalysis(Dim);
    value.Sort = Sort;
    d->ChangeDimAnalysis(Dim, value);
}

void TPivraSource::SetDimTop(int32_t Dim, int32_t Count, bool Bottom) {
    TDimAnalysis value = GetDimAnalysis(Dim);
    if (Count < 0) throw Exception(TopCountBelowOne(Count));
    value.TopCount = Count;
    value.Bottom = Count > 0 && Bottom;
    d->ChangeDimAnalysis(Dim, value);
}

void TPivraSource::SetDimFilter(int32_t Dim, const QStringList& Kept) {
    TDimAnalysis value = GetDimAnalysis(Dim);
    const int32_t members = GetMemberCount(Dim);
    QStringList kept; // the texts of members that exist, in the order given, once each
    QSet<QString> all;
    for (int32_t member = 0; member < members; ++member) {
        QString text;
        GetMemberName(Dim, member, text);
        all.insert(text);
    }
    QSet<QString> taken;
    for (const QString& text : Kept)
        if ((members == 0 || all.contains(text)) && !taken.contains(text)) {
            kept << text;
            taken.insert(text);
        }
    if (kept.isEmpty()) {
        QString name;
        GetDimensionName(Dim, name);
        throw Exception(FilterKeepsNothing(name.isEmpty() ? d->DimFieldName(Dim) : name));
    }
    // Keeping every member is no filter: members that a rebuild brings are then shown too.
    if (members > 0 && taken.size() == all.size())
        value.Kept.reset();
    else
        value.Kept = kept;
    d->ChangeDimAnalysis(Dim, value);
}

void TPivraSource::ClearDimFilter(int32_t Dim) {
    TDimAnalysis value = GetDimAnalysis(Dim);
    value.Kept.reset();
    d->ChangeDimAnalysis(Dim, value);
}

void TPivraSource::SetShowValuesAs(TShowValuesAs Mode) {
    if (FState.Analysis.ShowAs == Mode) return;
    BeginUpdate();
    FState.Analysis.ShowAs = Mode;
    EndUpdate(nkLayoutChange);
}

} // namespace pivra
