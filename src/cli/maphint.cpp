/*
 * Suggests a map from nothing but the field types of a dataset. KindOf folds the dataset's many
 * types into a few kinds, and these decide both the word shown for a field and its part in the
 * suggestion. SummaryField picks the one field to sum, the first other usable fields become
 * dimensions, and InputWords repeats the input options so that the line can be run again.
 */
#include "cli/maphint.h"
#include "cli/clitexts.h"

#include "platform/dataset.h"
#include "platform/field.h"

#include <QRegularExpression>
#include <QStringList>

namespace pivra {

namespace {

enum class TKindOfField { Text, Integer, Float, Currency, Date, Boolean, Other };

// BCD types count as currency and so rank first for the sum. A type not listed becomes Other,
// which is shown in the field list but not suggested.
TKindOfField KindOf(TFieldType Type) {
    switch (Type) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftMemo:
        return TKindOfField::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return TKindOfField::Integer;
    case ftFloat:
        return TKindOfField::Float;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return TKindOfField::Currency;
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
        return TKindOfField::Date;
    case ftBoolean:
        return TKindOfField::Boolean;
    default:
        return TKindOfField::Other;
    }
}

QString TypeWord(TFieldType Type) {
    switch (KindOf(Type)) {
    case TKindOfField::Text:
        return QStringLiteral("text");
    case TKindOfField::Integer:
        return QStringLiteral("integer");
    case TKindOfField::Float:
        return QStringLiteral("float");
    case TKindOfField::Currency:
        return QStringLiteral("currency");
    case TKindOfField::Date:
        return Type == ftDate ? QStringLiteral("date") : QStringLiteral("date-time");
    case TKindOfField::Boolean:
        return QStringLiteral("boolean");
    case TKindOfField::Other:
        break;
    }
    return QStringLiteral("other");
}

// The options that name the input, as the command line gave them.
QStringList InputWords(const TCubeCommandOptions& Options) {
    QStringList words;
    const auto add = [&](const char* Option, const QString& Value) {
        // An empty value means the option was not given, so neither the option nor a word for it
        // is added.
        if (!Value.isEmpty()) words << QLatin1String(Option) << ShellWord(Value);
    };
    add("--data", Options.DataFolder);
    add("--database", Options.Database);
    add("--table", Options.Table);
    add("--sql", Options.Sql);
    add("--csv", Options.Csv);
    const TCsvOptions& csv = Options.CsvOptions;
    // A tab is spelled as the word that ReadCsvOption turns back into the character.
    if (csv.Delimiter)
        add("--delimiter",
            csv.Delimiter == '\t' ? QStringLiteral("tab") : QString(QChar(csv.Delimiter)));
    // With Header unset no word is added, and the suggested command detects the header again.
    if (csv.Header)
        words << (*csv.Header ? QStringLiteral("--header") : QStringLiteral("--no-header"));
    return words;
}

// The field to sum: the last currency field, else the last float, else the last integer.
int SummaryField(const TDataSet& DataSet) {
    // Kind goes before position: of Amount (currency), Price (float) and Qty (float), Amount is
    // taken; without it Qty, the later float. -1 means there is nothing to sum.
    for (const TKindOfField kind :
         {TKindOfField::Currency, TKindOfField::Float, TKindOfField::Integer})
        for (int f = DataSet.FieldCount() - 1; f >= 0; --f)
            if (KindOf(DataSet.Fields(f)->DataType()) == kind) return f;
    return -1;
}

} // namespace

QString ShellWord(const QString& Text) {
    // The pattern needs at least one character, so an empty text is quoted and stays a word of its
    // own.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=@%+,-]+$"));
    if (plain.match(Text).hasMatch()) return Text;
    QString quoted = Text;
    // A single quote cannot stand inside single quotes, so each one closes the quotes, adds an
    // escaped quote and opens them again: it's becomes 'it'\''s'.
    quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QChar('\'') + quoted + QChar('\'');
}

QString UnderivableMapHint(const TCubeCommandOptions& Options, TDataSet& DataSet) {
    DataSet.OpenCursor();
    QStringList fields;
    for (int f = 0; f < DataSet.FieldCount(); ++f)
        fields << QStringLiteral("%1 (%2)").arg(DataSet.Fields(f)->FieldName(),
                                                TypeWord(DataSet.Fields(f)->DataType()));
    QString hint = CliTexts::tr("fields: %1\n").arg(fields.join(QStringLiteral(", ")));
    const int summary = SummaryField(DataSet);
    QStringList dimensions; // two at most: a cross-tab's rows and columns
    // Each dimension adds two entries, "--dim" and its field, so a size of 4 means two dimensions.
    for (int f = 0; f < DataSet.FieldCount() && dimensions.size() < 4; ++f) {
        const TField& field = *DataSet.Fields(f);
        const TKindOfField kind = KindOf(field.DataType());
        // The summed field is left out because ReadCubeOptions refuses a field named by two
        // options.
        if (f == summary || kind == TKindOfField::Other) continue;
        dimensions << QStringLiteral("--dim")
                   << ShellWord(field.FieldName() +
                                (kind == TKindOfField::Date ? QStringLiteral(":year") : QString()));
    }
    // Without a field to sum or a dimension, the hint is the field list alone.
    if (summary >= 0 && !dimensions.isEmpty())
        hint +=
            CliTexts::tr("try: pivra %1 %2 %3 --sum %4\n")
                .arg(Options.Command, InputWords(Options).join(QChar(' ')),
                     dimensions.join(QChar(' ')), ShellWord(DataSet.Fields(summary)->FieldName()));
    // Closed only now, after the last use of the fields above.
    DataSet.CloseCursor();
    return hint;
}

} // namespace pivra
