#include "cli/commandcube.h"

#include "arrays/arraymessages.h"
#include "cli/clitexts.h"
#include "cli/maphint.h"
#include "cli/terminalprogress.h"
#include "cube/cubebuildmessages.h"
#include "dimmap/dimensionitem.h"
#include "engine/connectionsettings.h"
#include "engine/connectionstring.h"
#include "engine/csvreader.h"
#include "engine/query.h"
#include "engine/table.h"
#include "engine/valuetext.h"
#include "platform/dateformat.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/formatsettings.h"
#include "platform/memorydataset.h"

#include <QDate>
#include <QDir>
#include <algorithm>

namespace pivra {

namespace {

// A query whose fields the options map one by one: its records are read as a table's are, with
// no analysis of the statement that would make its fields dimensions or summaries by their SQL
// (a plain column a dimension, SUM(...) a sum) over what the options say.
class TRecordsQuery : public TQuery {
public:
    bool IsSQLQuery() const override { return false; }
};

// The database --database names; a relative file or folder name is one in the --data folder,
// when there is one.
QString DatabaseOf(const TCubeCommandOptions& Options) {
    const QString& name = Options.Database;
    if (Options.DataFolder.isEmpty() || name.isEmpty() || IsConnectionString(name) ||
        QDir::isAbsolutePath(name))
        return name;
    return QDir(Options.DataFolder).filePath(name);
}

// The dataset the options name, not open yet (a CSV file already read into memory).
std::unique_ptr<TDataSet> MakeDataSet(const TCubeCommandOptions& Options) {
    if (!Options.Csv.isEmpty()) {
        auto memory = std::make_unique<TMemoryDataSet>();
        ReadCsvFile(Options.Csv, Options.CsvOptions, *memory);
        return memory;
    }
    if (!Options.Sql.isEmpty()) {
        auto query =
            Options.Fields.empty() ? std::make_unique<TQuery>() : std::make_unique<TRecordsQuery>();
        query->SetDatabaseName(DatabaseOf(Options));
        query->SetSQL({Options.Sql});
        return query;
    }
    auto table = std::make_unique<TTable>();
    table->SetDatabaseName(DatabaseOf(Options));
    table->SetTableName(Options.Table);
    return table;
}

// The chosen value of single-value binning as the map item takes it: a date or date-time given
// in ISO-8601 form ("2003-01-31", "2003-01-31 10:00:00") as the locale's text of it, which is
// what a date field's start value is read as; any other text as it is.
QString SetValueText(const QString& Text, TFieldType FieldType) {
    if (FieldType != ftDate && FieldType != ftDateTime) return Text;
    TDateTime value = 0;
    const QByteArray utf8 = Text.toUtf8();
    if (!ParseDateTimeText(std::string_view(utf8.constData(), size_t(utf8.size())), value))
        return Text;
    return TimeOf(value) == 0 ? DateToStr(value) : DateTimeToStr(value);
}

// "Field 'Nope' not found (its fields: Region, Day, Amount)": a field an option names that
// DataSet (its cursor open) does not have.
[[noreturn]] void RaiseFieldNotFound(const QString& Name, const TDataSet& DataSet) {
    QStringList fields;
    for (int f = 0; f < DataSet.FieldCount(); ++f)
        fields << DataSet.Fields(f)->FieldName();
    throw EDatabaseError(CliTexts::tr("Field '%1' not found (its fields: %2)")
                             .arg(Name, fields.join(QStringLiteral(", "))));
}

// The map the options give: one item per field of DataSet (its cursor open), loaded as its
// option says, every field without an option not loaded. A named field that the dataset does
// not have is refused.
void SetMapFromOptions(TPivraCube& Cube, TDataSet& DataSet, const TCubeCommandOptions& Options) {
    TCubeDims map;
    for (int f = 0; f < DataSet.FieldCount(); ++f) {
        const TField& field = *DataSet.Fields(f);
        TCubeDim& item = map.AddFieldItem(field.FieldName(), dimDimension);
        item.SetFieldType(field.DataType());
        item.SetActiveFlag(diInactive);
    }
    for (const TCubeFieldOption& option : Options.Fields) {
        TField* field = DataSet.FindField(option.Field);
        if (!field) RaiseFieldNotFound(option.Field, DataSet);
        TCubeDim& item = *map.Items(field->Index());
        item.SetDimensionType(option.Kind);
        item.SetActiveFlag(diActive);
        if (option.Kind != dimDimension)
            item.SetName(SummaryDisplayName(option.Kind, field->FieldName()));
        if (option.Bin == binSet) {
            item.SetBinType(binSet);
            item.SetStartValue(SetValueText(option.SetValue, field->DataType()));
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

// A --dim or summary option as it was written: "SaleDate:month", "Region:value=North", "--sum
// Amount".
QString OptionText(const TCubeFieldOption& Option) {
    static const std::pair<TDimFlags, const char*> kSummaries[] = {
        {dimSum, "--sum"}, {dimCount, "--count"}, {dimMin, "--min"}, {dimMax, "--max"}};
    for (const auto& [kind, option] : kSummaries)
        if (Option.Kind == kind)
            return QStringLiteral("%1 %2").arg(QLatin1String(option), Option.Field);
    QString text = Option.Field;
    if (Option.Bin == binYear) text += QStringLiteral(":year");
    if (Option.Bin == binQuarter) text += QStringLiteral(":quarter");
    if (Option.Bin == binMonth) text += QStringLiteral(":month");
    if (Option.Bin == binSet) text += QStringLiteral(":value=") + Option.SetValue;
    if (!Option.StartDate.isEmpty()) text += QChar('@') + Option.StartDate;
    return text;
}

// The limit that leaves an option unloaded, as it was given ("--max-cells 10"), or a word for
// the limits when none was given.
QString LimitText(const TCubeCommandOptions& Options, bool Dimension, bool Cells) {
    if (Cells && Options.MaxCells) return QStringLiteral("--max-cells %1").arg(*Options.MaxCells);
    if (Dimension && Options.MaxDimensions)
        return QStringLiteral("--max-dims %1").arg(*Options.MaxDimensions);
    if (!Dimension && Options.MaxSummaries)
        return QStringLiteral("--max-sums %1").arg(*Options.MaxSummaries);
    return CliTexts::tr("the cube's limits");
}

// Every field the options name is loaded, and the dimensions they name fit in --max-cells (the
// cube loads a named field whatever the cell limit, which would leave the limit unheeded): the
// first option that does not is an error naming it and the limit, not a silent drop.
void CheckOptionsLoaded(TPivraCube& Cube, TDataSet& DataSet, const TCubeCommandOptions& Options) {
    const TCubeDims* map = Cube.DimensionMap();
    if (!map || Options.Fields.empty()) return;
    const auto refuse = [&](const TCubeFieldOption& Option, bool Cells) {
        throw EDimensionMapError(
            CliTexts::tr("%1 leaves %2 unloaded")
                .arg(LimitText(Options, Option.Kind == dimDimension, Cells), OptionText(Option)));
    };
    int64_t cells = std::max<int64_t>(1, Cube.SummaryCount());
    for (const TCubeFieldOption& option : Options.Fields) {
        const TField* field = DataSet.FindField(option.Field);
        const int item = field ? field->Index() : -1;
        if (item < 0 || item >= map->Count()) continue;
        if (!map->Items(item)->Active()) refuse(option, false);
        if (option.Kind != dimDimension || !Options.MaxCells || *Options.MaxCells <= 0) continue;
        int loaded = 0; // the item's place among the loaded dimensions
        for (int i = 0; i < item; ++i)
            loaded += map->Items(i)->Active() && map->Items(i)->DimensionType() == dimDimension;
        cells *= std::max(1, Cube.GetValueCount(loaded));
        if (cells > *Options.MaxCells) refuse(option, true);
    }
}

// The --data folder as the tables' default location (the setting PIVRA_DATA) for one run; the
// setting is as it was afterwards.
class TDataFolderScope {
public:
    explicit TDataFolderScope(const QString& Folder)
        : FHad(qEnvironmentVariableIsSet("PIVRA_DATA")), FOld(qgetenv("PIVRA_DATA")),
          FSet(!Folder.isEmpty()) {
        if (FSet) qputenv("PIVRA_DATA", Folder.toUtf8());
    }
    ~TDataFolderScope() {
        if (!FSet) return;
        if (FHad)
            qputenv("PIVRA_DATA", FOld);
        else
            qunsetenv("PIVRA_DATA");
    }
    TDataFolderScope(const TDataFolderScope&) = delete;
    TDataFolderScope& operator=(const TDataFolderScope&) = delete;

private:
    bool FHad;
    QByteArray FOld;
    bool FSet;
};

// With --raw, the texts of a run are made with RawFormatSettings; the settings are as they were
// afterwards.
class TFormatSettingsScope {
public:
    explicit TFormatSettingsScope(bool Raw) : FOld(FormatSettings()), FSet(Raw) {
        if (FSet) SetFormatSettings(RawFormatSettings());
    }
    ~TFormatSettingsScope() {
        if (FSet) SetFormatSettings(FOld);
    }
    TFormatSettingsScope(const TFormatSettingsScope&) = delete;
    TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
    TFormatSettings FOld;
    bool FSet;
};

// What to try after a failed build: for a map the cube could not derive by itself, the fields and
// a command line that names one (the dataset is opened again to read its fields; a failure to do
// so gives no hint).
QString HintAfter(const Exception& Error, const TCubeCommandOptions& Options) {
    if (!Options.Fields.empty() || !dynamic_cast<const EDimensionMapError*>(&Error) ||
        Error.Message() != CubeBuildMessages::UndeterminedItems())
        return {};
    try {
        const std::unique_ptr<TDataSet> dataSet = MakeDataSet(Options);
        return UnderivableMapHint(Options, *dataSet);
    } catch (const Exception&) {
        return {};
    }
}
// The --timeout as the statement timeout of the run's database connections; the default
// settings are as they were afterwards.
class TTimeoutScope {
public:
    explicit TTimeoutScope(std::optional<int> Seconds) : FOld(DefaultConnectionSettings()) {
        if (!Seconds) return;
        TConnectionSettings settings = FOld;
        settings.StatementTimeout = *Seconds;
        SetDefaultConnectionSettings(settings);
    }
    ~TTimeoutScope() { SetDefaultConnectionSettings(FOld); }
    TTimeoutScope(const TTimeoutScope&) = delete;
    TTimeoutScope& operator=(const TTimeoutScope&) = delete;

private:
    TConnectionSettings FOld;
};

} // namespace

TFormatSettings RawFormatSettings() {
    TFormatSettings settings = TFormatSettings::Fixed();
    settings.ThousandSeparator = QChar();
    settings.DecimalSeparator = u'.';
    settings.CurrencyString.clear();
    settings.DateSeparator = u'-';
    settings.TimeSeparator = u':';
    settings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    settings.LongDateFormat = QStringLiteral("yyyy/mm/dd");
    settings.TimeAMString.clear();
    settings.TimePMString.clear();
    settings.ShortTimeFormat = QStringLiteral("hh:nn");
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return settings;
}

TCommandCube::TCommandCube(const TCubeCommandOptions& Options, bool ShowProgress)
    : FDataSet(MakeDataSet(Options)) {
    FCube.SetShowProgressDialog(ShowProgress);
    if (Options.MaxDimensions) FCube.SetMaxDimensions(*Options.MaxDimensions);
    if (Options.MaxSummaries) FCube.SetMaxSummaries(*Options.MaxSummaries);
    if (Options.MaxCells) FCube.SetMaxCells(*Options.MaxCells);
    FCube.SetServerGrouping(Options.ServerGrouping);
    // The cursor that the map is made from is the one the cube reads: a statement runs once.
    if (!Options.Fields.empty()) {
        FDataSet->OpenCursor();
        SetMapFromOptions(FCube, *FDataSet, Options);
    }
    FCube.SetDataSet(FDataSet.get());
    FDataSet->Open(); // builds the cube
    if (!FCube.Active()) throw ECacheError(CliTexts::tr("The cube was not built"));
    CheckOptionsLoaded(FCube, *FDataSet, Options);
}

TCommandCube::~TCommandCube() {
    FCube.SetDataSet(nullptr);
}

int RunWithCube(const TCubeCommandOptions& Options, QTextStream& Err, bool ShowProgress,
                const std::function<int(TPivraCube&)>& Print) {
    const TDataFolderScope dataFolder(Options.DataFolder);
    const TFormatSettingsScope settings(Options.Raw);
    const TTimeoutScope timeout(Options.Timeout);
    TTerminalProgress progress(Err, ShowProgress);
    try {
        TCommandCube cube(Options, ShowProgress);
        progress.Finish();
        return Print(cube.Cube());
    } catch (const Exception& e) {
        progress.Finish();
        Err << MaskPassword(e.Message(), DatabaseOf(Options)) << "\n" << HintAfter(e, Options);
        Err.flush();
        return 1;
    } catch (const std::bad_alloc&) { // printing, say: a failure as the build's would be
        progress.Finish();
        Err << ArrayMessages::LowCapacity() << "\n";
        Err.flush();
        return 1;
    }
}

} // namespace pivra
