/*
 * Collects what describes a view apart from its cells: the heading texts and the format of the
 * current summary. The heading is read through the source, while the format comes from the
 * summary's field definition in the cube's data cache. ViewValueFormat only finds that definition
 * and leaves the mapping to ValueFormatOf, which works without a source.
 */
#include "source/viewheading.h"

#include "cube/pivracube.h"
#include "cube/summary.h"
#include "source/pivrasource.h"

namespace pivra {

QStringList ViewHeading(const TPivraSource& Source) {
    if (!Source.Active() || Source.SummaryCount() == 0) return {};
    QStringList heading;
    QString text;
    Source.GetSummaryName(Source.CurrentSummary(), text);
    // The summary's name goes in first even when nothing is pinned, so a heading that is not empty
    // has it at index 0.
    heading << text;
    for (int32_t d = 0; d < Source.DimensionCount(); ++d) {
        const TDimState state = Source.GetDimState(d);
        const int32_t member = Source.GetDimMember(d);
        // A drilled dimension with a negative member stands for all members and is skipped along
        // with the open ones.
        if ((state != psDrilled && state != psFixed) || member < 0) continue;
        QString name, value;
        Source.GetDimensionName(d, name);
        Source.GetMemberName(d, member, value);
        heading << name + QStringLiteral(" = ") + value;
    }
    return heading;
}

TValueFormat ViewValueFormat(const TPivraSource& Source) {
    const TPivraCube* cube = Source.PivraCube();
    // The cube is tested before its cache is touched, and the index is checked against the cache's
    // own count, so a summary the cache does not hold gives a default format.
    if (!Source.Active() || !cube || Source.CurrentSummary() >= cube->DataCache().SummaryCount())
        return {};
    return ValueFormatOf(cube->DataCache().Summaries(Source.CurrentSummary())->Definition);
}

TValueFormat ValueFormatOf(const TFieldDefinition& Definition) {
    TValueFormat format;
    format.Pattern = Definition.DisplayFormat;
    switch (Definition.FormatKind()) {
    case fkFloat:
        format.Kind = TValueFormat::vkNumber;
        break;
    case fkCurrency:
        format.Kind = TValueFormat::vkCurrency;
        break;
    case fkDateTime:
        format.Kind = TValueFormat::vkDate;
        break;
    case fkDate: // the default texts: the short date, the long time
    case fkTime:
        // Only an empty pattern is replaced; a display format set on the field is kept.
        format.Kind = TValueFormat::vkDate;
        if (format.Pattern.isEmpty())
            format.Pattern =
                Definition.FormatKind() == fkDate ? QStringLiteral("ddddd") : QStringLiteral("tt");
        break;
    default: // integers show no display format; Booleans and the rest as they are
        format.Kind = TValueFormat::vkGeneral;
        format.Pattern.clear();
    }
    return format;
}

} // namespace pivra
