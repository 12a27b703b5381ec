#include "cli/cubecommand.h"

#include "cli/cubeoutput.h"
#include "cli/terminalprogress.h"
#include "cube/pivracube.h"
#include "dimmap/dimensionitem.h"
#include "engine/query.h"
#include "engine/table.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <QDate>
#include <memory>

namespace {

const QString kUsage = QStringLiteral(
    "usage: pivra cube [--data DIR] [--database NAME] (--table NAME | --sql TEXT)\n"
    "                  [--dim FIELD[:year|:quarter|:month][@YYYY-MM-DD]]... "
    "[--dim FIELD:value=TEXT]...\n"
    "                  [--sum FIELD]... [--count FIELD]... [--min FIELD]... [--max FIELD]...\n"
    "                  [--max-dims N] [--max-sums N] [--max-cells N] [--format json|csv]");

// FIELD, FIELD:year, FIELD:month@2003-04-01, FIELD:value=TEXT.
std::optional<TCubeFieldOption> ParseDimension(const QString& Text, QString& Error) {
    TCubeFieldOption option;
    option.Kind = dimDimension;
    const qsizetype valueAt = Text.indexOf(QStringLiteral(":value="));
    if (valueAt >= 0) {
        option.Field = Text.left(valueAt);
        option.Bin = binSet;
        option.SetValue = Text.mid(valueAt + 7);
    } else {
        QString optionText = Text;
        const qsizetype at = optionText.indexOf(QChar('@'));
        if (at >= 0) {
            option.StartDate = optionText.mid(at + 1);
            optionText = optionText.left(at);
            if (!QDate::fromString(option.StartDate, Qt::ISODate).isValid()) {
                Error = QStringLiteral("--dim %1: the start date must be YYYY-MM-DD").arg(Text);
                return std::nullopt;
            }
        }
        const qsizetype colon = optionText.indexOf(QChar(':'));
        option.Field = colon >= 0 ? optionText.left(colon) : optionText;
        const QString bin = colon >= 0 ? optionText.mid(colon + 1) : QString();
        if (bin == "year")
            option.Bin = binYear;
        else if (bin == "quarter")
            option.Bin = binQuarter;
        else if (bin == "month")
            option.Bin = binMonth;
        else if (!bin.isEmpty()) {
            Error = QStringLiteral("--dim %1: unknown binning \"%2\" (year, quarter, month or "
                                   "value=TEXT)")
                        .arg(Text, bin);
            return std::nullopt;
        }
        if (!option.StartDate.isEmpty() && option.Bin == binNone) {
            Error = QStringLiteral("--dim %1: a start date needs year, quarter or month binning")
                        .arg(Text);
            return std::nullopt;
        }
    }
    if (option.Field.isEmpty()) {
        Error = QStringLiteral("--dim %1: no field named").arg(Text);
        return std::nullopt;
    }
    return option;
}

// The dataset the options name, not open yet.
std::unique_ptr<TDBDataSet> MakeDataSet(const TCubeCommandOptions& Options) {
    if (!Options.Sql.isEmpty()) {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(Options.Database);
        query->SetSQL({Options.Sql});
        return query;
    }
    auto table = std::make_unique<TTable>();
    table->SetDatabaseName(Options.Database);
    table->SetTableName(Options.Table);
    return table;
}

// The map the options give: one item per field of DataSet (its cursor open), loaded as its
// option says, every field without an option not loaded. A named field that the dataset does
// not have is refused.
void SetMapFromOptions(TPivraCube& Cube, TDataSet& DataSet, const TCubeCommandOptions& Options) {
    TCubeDims map;
    for (int f = 0; f < DataSet.FieldCount(); ++f) {
        const TField& field = *DataSet.Fields(f);
        TCubeDim& item = *map.Add();
        item.SetFieldname(field.FieldName());
        item.SetName(field.FieldName());
        item.SetBaseName(field.FieldName());
        item.SetFieldType(field.DataType());
        item.SetDimensionType(dimDimension);
        item.SetActiveFlag(diInactive);
    }
    for (const TCubeFieldOption& option : Options.Fields) {
        TField* field = DataSet.FindField(option.Field);
        if (!field) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(option.Field));
        TCubeDim& item = *map.Items(field->Index());
        item.SetDimensionType(option.Kind);
        item.SetActiveFlag(diActive);
        if (option.Kind != dimDimension)
            item.SetName(SummaryDisplayName(option.Kind, field->FieldName()));
        if (option.Bin == binSet) {
            item.SetBinType(binSet);
            item.SetStartValue(option.SetValue);
        } else if (option.Bin != binNone) {
            item.SetBinType(option.Bin);
            if (!option.StartDate.isEmpty()) {
                const QDate date = QDate::fromString(option.StartDate, Qt::ISODate);
                item.SetStartDate(EncodeDate(date.year(), date.month(), date.day()));
            }
        }
    }
    Cube.SetDimensionMap(&map);
}

} // namespace

std::optional<TCubeCommandOptions> ParseCubeArguments(const QStringList& Arguments,
                                                      QString& Error) {
    TCubeCommandOptions options;
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString& name = Arguments[i];
        if (i + 1 >= Arguments.size()) {
            Error = name.startsWith("--") ? QStringLiteral("%1 needs a value").arg(name)
                                          : QStringLiteral("unknown argument %1").arg(name);
            return std::nullopt;
        }
        const QString value = Arguments[++i];
        const auto number = [&](std::optional<int>& Into) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok) Error = QStringLiteral("%1 %2: not a number").arg(name, value);
            Into = n;
            return ok;
        };
        const auto summary = [&](TDimFlags Kind) {
            options.Fields.push_back({value, Kind, binNone, {}, {}});
        };
        if (name == "--data")
            options.DataFolder = value;
        else if (name == "--database")
            options.Database = value;
        else if (name == "--table")
            options.Table = value;
        else if (name == "--sql")
            options.Sql = value;
        else if (name == "--dim") {
            const auto option = ParseDimension(value, Error);
            if (!option) return std::nullopt;
            options.Fields.push_back(*option);
        } else if (name == "--sum")
            summary(dimSum);
        else if (name == "--count")
            summary(dimCount);
        else if (name == "--min")
            summary(dimMin);
        else if (name == "--max")
            summary(dimMax);
        else if (name == "--max-dims") {
            if (!number(options.MaxDimensions)) return std::nullopt;
        } else if (name == "--max-sums") {
            if (!number(options.MaxSummaries)) return std::nullopt;
        } else if (name == "--max-cells") {
            if (!number(options.MaxCells)) return std::nullopt;
        } else if (name == "--format") {
            if (value != "json" && value != "csv") {
                Error = QStringLiteral("--format %1: json or csv").arg(value);
                return std::nullopt;
            }
            options.Format = value;
        } else {
            Error = QStringLiteral("unknown argument %1").arg(name);
            return std::nullopt;
        }
    }
    // The map holds one item per field: a field is a dimension or one kind of summary.
    for (size_t a = 0; a < options.Fields.size(); ++a)
        for (size_t b = a + 1; b < options.Fields.size(); ++b)
            if (options.Fields[a].Field == options.Fields[b].Field) {
                Error = QStringLiteral("%1 is named by more than one option; a field is one "
                                       "dimension or one summary")
                            .arg(options.Fields[a].Field);
                return std::nullopt;
            }
    if (options.Table.isEmpty() == options.Sql.isEmpty()) {
        Error = QStringLiteral("name either --table or --sql");
        return std::nullopt;
    }
    return options;
}

int RunCubeCommand(const TCubeCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                   bool ShowProgress) {
    if (!Options.DataFolder.isEmpty()) qputenv("PIVRA_DATA", Options.DataFolder.toUtf8());
    TTerminalProgress progress(Err, ShowProgress);
    try {
        std::unique_ptr<TDBDataSet> dataSet = MakeDataSet(Options);
        TPivraCube cube;
        cube.SetShowProgressDialog(ShowProgress);
        if (Options.MaxDimensions) cube.SetMaxDimensions(*Options.MaxDimensions);
        if (Options.MaxSummaries) cube.SetMaxSummaries(*Options.MaxSummaries);
        if (Options.MaxCells) cube.SetMaxCells(*Options.MaxCells);
        if (!Options.Fields.empty()) {
            dataSet->OpenCursor();
            SetMapFromOptions(cube, *dataSet, Options);
            dataSet->CloseCursor();
        }
        cube.SetDataSet(dataSet.get());
        dataSet->Open(); // builds the cube
        progress.Finish();
        if (!cube.Active()) throw ECacheError(QStringLiteral("The cube was not built"));
        if (Options.Format == "csv")
            WriteCubeCsv(cube, Out);
        else
            WriteCubeJson(cube, Out);
        Out.flush();
        cube.SetDataSet(nullptr);
        return 0;
    } catch (const Exception& e) {
        progress.Finish();
        Err << e.Message() << "\n";
        Err.flush();
        return 1;
    }
}

int RunPivraCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                    bool ShowProgress) {
    if (Arguments.isEmpty() || Arguments.first() != "cube") {
        Err << kUsage << "\n";
        Err.flush();
        return 2;
    }
    QString error;
    const auto options = ParseCubeArguments(Arguments.mid(1), error);
    if (!options) {
        Err << "pivra cube: " << error << "\n" << kUsage << "\n";
        Err.flush();
        return 2;
    }
    return RunCubeCommand(*options, Out, Err, ShowProgress);
}
