#include "cli/viewcommand.h"
#include "cli/clitexts.h"

#include "cli/commandcube.h"
#include "dimmap/cubedim.h"
#include "platform/exceptions.h"
#include "source/outputtext.h"
#include "source/pivrasource.h"
#include "source/viewsheet.h"
#include "source/viewtablewriters.h"
#include "source/viewxlsx.h"

#include <QDir>
#include <QSaveFile>
#include <utility>
#include <vector>

namespace pivra {

namespace {

// ---- Arguments

// "A,B" -> A, B (blanks around a name dropped, empty names skipped).
QStringList DimensionList(const QString& Text) {
    QStringList names;
    for (const QString& part : Text.split(QChar(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) names << part.trimmed();
    return names;
}

// A dimension opens on one axis at one level only.
bool CheckNamedOnce(const TViewCommandOptions& Options, QString& Error) {
    const QStringList all = Options.Rows + Options.Cols;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.indexOf(all[i], i + 1) > 0) {
            Error = CliTexts::tr("%1 is named more than once by --rows and --cols").arg(all[i]);
            return false;
        }
    return true;
}

// ---- The analyst's options

// "DIM:WORD" split at its last ':' (a dimension name may hold one); false without one.
bool SplitAtColon(const QString& Value, QString& Dim, QString& Word) {
    const qsizetype colon = Value.lastIndexOf(QChar(':'));
    if (colon <= 0 || colon + 1 >= Value.size()) return false;
    Dim = Value.left(colon).trimmed();
    Word = Value.mid(colon + 1).trimmed();
    return !Dim.isEmpty();
}

// Reads the value of --sort, --top, --bottom, --filter or --show-as into Options.
bool ParseAnalysisOption(const QString& Name, const QString& Value, TViewCommandOptions& Options,
                         QString& Error) {
    QString dim, word;
    if (Name == "--sort") {
        TMemberSort sort = msMemberOrder;
        if (!SplitAtColon(Value, dim, word) || !ParseMemberSort(word, sort) ||
            sort == msMemberOrder) {
            Error = CliTexts::tr("--sort %1: DIM:label, DIM:label-desc, DIM:value or "
                                 "DIM:value-desc")
                        .arg(Value);
            return false;
        }
        Options.Sorts.push_back({dim, sort});
    } else if (Name == "--top" || Name == "--bottom") {
        bool number = false;
        const int count = SplitAtColon(Value, dim, word) ? word.toInt(&number) : 0;
        if (!number || count < 1) {
            Error = CliTexts::tr("%1 %2: DIM:N with N at least 1").arg(Name, Value);
            return false;
        }
        Options.Tops.push_back({dim, count, Name == "--bottom"});
    } else if (Name == "--filter") {
        const qsizetype equals = Value.indexOf(QChar('='));
        const bool drop = equals > 0 && Value[equals - 1] == QChar('!');
        dim = Value.left(drop ? equals - 1 : equals).trimmed();
        const QStringList texts = Value.mid(equals + 1).split(QChar(','));
        if (equals <= 0 || dim.isEmpty()) {
            Error =
                CliTexts::tr("--filter %1: DIM=TEXT[,TEXT...] or DIM!=TEXT[,TEXT...]").arg(Value);
            return false;
        }
        Options.Filters.push_back({dim, drop, texts});
    } else {
        if (!ParseShowValuesAs(Value, Options.ShowAs) || Options.ShowAs == svValue) {
            Error = CliTexts::tr("--show-as %1: total, row, column, parent, running-rows or "
                                 "running-columns")
                        .arg(Value);
            return false;
        }
    }
    return true;
}

bool IsAnalysisOption(const QString& Name) {
    return Name == "--sort" || Name == "--top" || Name == "--bottom" || Name == "--filter" ||
           Name == "--show-as";
}

// ---- Layout

// The map item of the cube's loaded dimension Dim (the loaded dimension items in map order).
const TCubeDim* LoadedDimensionItem(const TPivraSource& Source, int32_t Dim) {
    const TCubeDims* map = Source.PivraCube() ? Source.PivraCube()->DimensionMap() : nullptr;
    const int item = map ? map->LoadedItemIndex(Dim, true) : -1;
    return item >= 0 ? map->Items(item) : nullptr;
}

// The name a date dimension binned by year, quarter or month is known by in the demo's own map:
// the field's name with a trailing "Date" replaced by the bin's word ("SaleDate" by year is
// "SaleYear"). Empty for any other dimension.
QString BinnedDateName(const TCubeDim& Item) {
    static const std::pair<TBinType, const char*> words[] = {
        {binYear, "Year"}, {binQuarter, "Quarter"}, {binMonth, "Month"}};
    QString stem = Item.Fieldname();
    if (stem.endsWith(QStringLiteral("Date"), Qt::CaseInsensitive)) stem.chop(4);
    for (const auto& [bin, word] : words)
        if (Item.BinType() == bin) return stem + QLatin1String(word);
    return {};
}

// The dimension of the source's cube that Name names: by display name first, then by field name,
// then by the binned-date name above (so "--rows SaleYear" finds "--dim SaleDate:year"); -1 when
// none does.
int32_t FindDimensionByName(const TPivraSource& Source, const QString& Name) {
    for (int32_t d = 0; d < Source.DimensionCount(); ++d) {
        QString text;
        Source.GetDimensionName(d, text);
        if (text == Name) return d;
    }
    for (int32_t d = 0; d < Source.DimensionCount(); ++d)
        if (const TCubeDim* item = LoadedDimensionItem(Source, d);
            item && item->Fieldname() == Name)
            return d;
    for (int32_t d = 0; d < Source.DimensionCount(); ++d)
        if (const TCubeDim* item = LoadedDimensionItem(Source, d);
            item && BinnedDateName(*item).compare(Name, Qt::CaseInsensitive) == 0)
            return d;
    return -1;
}

QString DimensionNames(const TPivraSource& Source) {
    QStringList names;
    for (int32_t d = 0; d < Source.DimensionCount(); ++d) {
        QString text;
        Source.GetDimensionName(d, text);
        names << text;
    }
    return names.join(QStringLiteral(", "));
}

// The dimensions Names name, in their order; false with Error at the first name that is not one.
bool ResolveNames(const TPivraSource& Source, const QString& Option, const QStringList& Names,
                  std::vector<int32_t>& Dims, QString& Error) {
    for (const QString& name : Names) {
        const int32_t dim = FindDimensionByName(Source, name);
        if (dim < 0) {
            Error = CliTexts::tr("%1 %2: the cube has no dimension %2 (its dimensions: %3)")
                        .arg(Option, name, DimensionNames(Source));
            return false;
        }
        if (Source.GetDimState(dim) == psFixed) {
            Error = CliTexts::tr("%1 %2: the dimension is fixed to one member by its binning")
                        .arg(Option, name);
            return false;
        }
        Dims.push_back(dim);
    }
    return true;
}

// Two names that are not the same text may still name one dimension (a binned date by its field
// name and by its binned name): each dimension opens once. Names are the names Rows then Cols
// were resolved from.
bool CheckOneDimensionOnce(const QStringList& Names, const std::vector<int32_t>& Rows,
                           const std::vector<int32_t>& Cols, QString& Error) {
    std::vector<int32_t> all = Rows;
    all.insert(all.end(), Cols.begin(), Cols.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (all[j] == all[i]) {
                Error = CliTexts::tr("%1 and %2 name the same dimension")
                            .arg(Names[qsizetype(j)], Names[qsizetype(i)]);
                return false;
            }
    return true;
}

// Moves Dims to positions 0, 1, ... of Axis, in their order. By induction the dimensions placed
// so far hold the first positions, so each move inserts before the first one not yet placed.
void PlaceOnAxis(TPivraSource& Source, const std::vector<int32_t>& Dims, TDimGroup Axis) {
    for (size_t k = 0; k < Dims.size(); ++k) {
        const int32_t dim = Dims[k];
        Source.MoveDimension(Source.GetDimGroup(dim), Axis, false, int32_t(k),
                             Source.GetDimPosition(dim, false));
    }
}

void Open(TPivraSource& Source, const std::vector<int32_t>& Dims) {
    for (const int32_t dim : Dims)
        if (Source.GetDimState(dim) != psOpen)
            Source.ToggleDimension(Source.GetDimGroup(dim), Source.GetDimPosition(dim, false),
                                   false);
}

void ArrangeAxes(TPivraSource& Source, const std::vector<int32_t>& Rows,
                 const std::vector<int32_t>& Cols) {
    PlaceOnAxis(Source, Cols, dgColumns);
    // The column dimensions not asked for go to the end of the rows, where they are closed.
    const int32_t colCount = int32_t(Cols.size());
    while (Source.GetGroupDimCount(dgColumns, false) > colCount)
        Source.MoveDimension(dgColumns, dgRows, false, Source.DimensionCount(), colCount);
    PlaceOnAxis(Source, Rows, dgRows);
    Open(Source, Rows);
    Open(Source, Cols);
    // Every row dimension after the asked ones is closed.
    Source.CollapseAfter(dgRows, Rows.empty() ? -1 : int32_t(Rows.size()) - 1, false);
}

// The dimension Name names, for Option; -1 with Error when none.
int32_t ResolveOne(const TPivraSource& Source, const QString& Option, const QString& Name,
                   QString& Error) {
    std::vector<int32_t> dims;
    return ResolveNames(Source, Option, {Name}, dims, Error) ? dims[0] : -1;
}

// The members that Pieces (the option's texts split at its commas) name: a member's text may
// hold commas ("Jan, 2003"), so each member is the longest run of pieces that, joined by commas
// again, is the text of one. False with Error at a piece that starts no member's text.
bool NamedMembers(const QStringList& Members, const QStringList& Pieces, const QString& Dim,
                  QStringList& Named, QString& Error) {
    for (qsizetype first = 0; first < Pieces.size();) {
        qsizetype end = -1;
        QString text;
        for (qsizetype last = first; last < Pieces.size(); ++last) {
            text += (last > first ? QStringLiteral(",") : QString()) + Pieces[last];
            if (Members.contains(text)) end = last + 1;
        }
        if (end < 0) {
            Error = CliTexts::tr("--filter %1: %1 has no member '%2'").arg(Dim, Pieces[first]);
            return false;
        }
        Named << Pieces.mid(first, end - first).join(QChar(','));
        first = end;
    }
    return true;
}

// The member texts of Dim that Texts names (Drop: every other one); false with Error for a text
// that names no member.
bool FilterTexts(const TPivraSource& Source, int32_t Dim,
                 const TViewCommandOptions::TFilterOption& Filter, QStringList& Kept,
                 QString& Error) {
    QStringList members;
    for (int32_t m = 0; m < Source.GetMemberCount(Dim); ++m) {
        QString text;
        Source.GetMemberName(Dim, m, text);
        members << text;
    }
    QStringList named;
    if (!NamedMembers(members, Filter.Texts, Filter.Dim, named, Error)) return false;
    for (const QString& text : members)
        if (named.contains(text) != Filter.Drop) Kept << text;
    return true;
}

// Applies the sorts, tops, filters and the show-as mode; false with Error for a name or text that
// names nothing, or a filter that keeps nothing.
bool ApplyAnalysis(TPivraSource& Source, const TViewCommandOptions& Options, QString& Error) {
    for (const auto& sort : Options.Sorts) {
        const int32_t dim = ResolveOne(Source, QStringLiteral("--sort"), sort.Dim, Error);
        if (dim < 0) return false;
        Source.SetDimSort(dim, sort.Sort);
    }
    for (const auto& top : Options.Tops) {
        const QString option = top.Bottom ? QStringLiteral("--bottom") : QStringLiteral("--top");
        const int32_t dim = ResolveOne(Source, option, top.Dim, Error);
        if (dim < 0) return false;
        Source.SetDimTop(dim, top.Count, top.Bottom);
    }
    for (const auto& filter : Options.Filters) {
        const int32_t dim = ResolveOne(Source, QStringLiteral("--filter"), filter.Dim, Error);
        QStringList kept;
        if (dim < 0 || !FilterTexts(Source, dim, filter, kept, Error)) return false;
        try {
            Source.SetDimFilter(dim, kept);
        } catch (const Exception& e) {
            Error = CliTexts::tr("--filter %1: %2").arg(filter.Dim, e.Message());
            return false;
        }
    }
    Source.SetShowValuesAs(Options.ShowAs);
    return true;
}

// --raw: each cell's text is its value's exact, locale-free text (the summary's display format
// would group digits and place a currency symbol as the locale does).
void UseRawValueTexts(TViewTable& View) {
    for (size_t r = 0; r < View.Values.size(); ++r)
        for (size_t c = 0; c < View.Values[r].size(); ++c)
            View.Values[r][c] = ValueText(View.Raw[r][c], false);
}

// The summary Name names: by its name, then by its field's name; the current one for an empty
// Name; -1 with Error when none does.
int32_t FindSummary(const TPivraSource& Source, const QString& Name, QString& Error) {
    if (Name.isEmpty()) return Source.CurrentSummary();
    QStringList names;
    for (int32_t s = 0; s < Source.SummaryCount(); ++s) {
        QString text;
        Source.GetSummaryName(s, text);
        if (text == Name) return s;
        names << text;
    }
    const TCubeDims* map = Source.PivraCube() ? Source.PivraCube()->DimensionMap() : nullptr;
    for (int32_t s = 0; map && s < Source.SummaryCount(); ++s) {
        const int item = map->LoadedItemIndex(s, false);
        if (item >= 0 && map->Items(item)->Fieldname() == Name) return s;
    }
    Error = CliTexts::tr("--summary %1: the cube has no summary %1 (its summaries: %2)")
                .arg(Name, names.join(QStringLiteral(", ")));
    return -1;
}

// ---- Output

void WriteView(const TViewTable& View, const QString& Format, QTextStream& Out) {
    if (Format == "json")
        WriteViewJson(View, Out);
    else if (Format == "csv")
        WriteViewCsv(View, Out);
    else
        WriteViewText(View, Out);
}

// Writes File through Write, replacing it only once everything is written; raises Exception
// naming the file otherwise.
template <typename Writer>
void WriteToFile(const QString& File, Writer&& Write) {
    QSaveFile out(File);
    if (out.open(QIODevice::WriteOnly)) {
        QTextStream text(&out);
        Write(text);
        text.flush();
        if (text.status() == QTextStream::Ok && out.commit()) return;
    }
    throw Exception(FormatMessage(CliTexts::tr("Cannot write \"%s\": %s"),
                                  {QDir::toNativeSeparators(File), out.errorString()}));
}

} // namespace

std::vector<TOptionSpec> ViewCommandSpecs() {
    std::vector<TOptionSpec> specs = CubeOptionSpecs();
    const std::vector<TOptionSpec> view = {
        {"rows", "DIM,...", CliTexts::tr("the dimensions open on the rows, outermost first")},
        {"cols", "DIM,...", CliTexts::tr("the dimensions open on the columns, outermost first")},
        {"sparse-rows", {}, CliTexts::tr("keep the rows that have no data")},
        {"sparse-cols", {}, CliTexts::tr("keep the columns that have no data")},
        {"format", "text|csv|json|xlsx",
         CliTexts::tr("the output (default: text; xlsx needs --output)")},
        {"output", "FILE", CliTexts::tr("write the view to FILE, replaced once it is whole")},
        {"cells-sheet", {}, CliTexts::tr("xlsx: add a sheet with the cube's every cell")},
        {"summary", "NAME",
         CliTexts::tr("the summary shown, by its name or its field's name (default: the first), "
                      "named in the "
                      "output's corner")},
        {"sort", "DIM:label|label-desc|value|value-desc",
         CliTexts::tr("order a dimension's members within each run of its outer ones")},
        {"top", "DIM:N",
         CliTexts::tr("keep the N members of greatest value of each run, the rest as 其他")},
        {"bottom", "DIM:N",
         CliTexts::tr("keep the N members of least value of each run, the rest as 其他")},
        {"filter", "DIM=TEXT,...|DIM!=TEXT,...",
         CliTexts::tr("keep (or, with !=, drop) the members named")},
        {"show-as", "total|row|column|parent|running-rows|running-columns",
         CliTexts::tr("show each value as a share of a total or as a running total")},
    };
    specs.insert(specs.end(), view.begin(), view.end());
    return specs;
}

std::optional<TViewCommandOptions> ReadViewOptions(const TCommandLine& Line, QString& Error) {
    TViewCommandOptions options;
    if (Line.IsSet("format")) {
        options.Format = Line.Value("format");
        if (options.Format != "text" && options.Format != "csv" && options.Format != "json" &&
            options.Format != "xlsx") {
            Error = CliTexts::tr("--format %1: text, csv, json or xlsx").arg(options.Format);
            return std::nullopt;
        }
    }
    if (Line.IsSet("output")) options.Output = Line.Value("output");
    options.CellsSheet = Line.IsSet("cells-sheet");
    if (options.Format == "xlsx" && options.Output.isEmpty()) {
        Error = CliTexts::tr("--format xlsx needs --output FILE");
        return std::nullopt;
    }
    if (options.CellsSheet && options.Format != "xlsx") {
        Error = CliTexts::tr("--cells-sheet needs --format xlsx");
        return std::nullopt;
    }
    for (const auto& [name, value] : Line.InOrder())
        if (name == "rows" || name == "cols") {
            (name == "rows" ? options.Rows : options.Cols) += DimensionList(value);
            options.Layout = true;
        } else if (IsAnalysisOption("--" + name) &&
                   !ParseAnalysisOption("--" + name, value, options, Error)) {
            return std::nullopt;
        }
    options.Summary = Line.Value("summary");
    options.SparseRows = Line.IsSet("sparse-rows");
    options.SparseCols = Line.IsSet("sparse-cols");
    const auto cube = ReadCubeOptions(Line, Error);
    if (!cube) return std::nullopt;
    options.Cube = *cube;
    options.Cube.Command = QStringLiteral("view");
    if (!CheckNamedOnce(options, Error)) return std::nullopt;
    return options;
}

std::optional<TViewCommandOptions> ParseViewArguments(const QStringList& Arguments,
                                                      QString& Error) {
    TCommandLine line(ViewCommandSpecs());
    if (!line.Parse(Arguments, Error)) return std::nullopt;
    return ReadViewOptions(line, Error);
}

bool LayOutView(TPivraSource& Source, const TViewCommandOptions& Options, QString& Error) {
    std::vector<int32_t> rows, cols;
    if (Options.Layout &&
        (!ResolveNames(Source, QStringLiteral("--rows"), Options.Rows, rows, Error) ||
         !ResolveNames(Source, QStringLiteral("--cols"), Options.Cols, cols, Error) ||
         !CheckOneDimensionOnce(Options.Rows + Options.Cols, rows, cols, Error)))
        return false;
    // The summary shown comes first: a sort by value and a top or bottom N rank the members by
    // the current summary when they are set.
    const int32_t summary = FindSummary(Source, Options.Summary, Error);
    if (summary < 0) return false;
    Source.SetCurrentSummary(summary);
    // One publication for the whole layout.
    Source.BeginUpdate();
    try {
        if (Options.Layout) ArrangeAxes(Source, rows, cols);
        Source.SetSparseRows(Options.SparseRows);
        Source.SetSparseCols(Options.SparseCols);
        if (!ApplyAnalysis(Source, Options, Error)) {
            Source.EndUpdate(nkLayoutChange);
            return false;
        }
    } catch (...) {
        Source.EndUpdate(nkLayoutChange);
        throw;
    }
    Source.EndUpdate(nkLayoutChange);
    return true;
}

int RunViewCommand(const TViewCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                   bool ShowProgress) {
    return RunWithCube(Options.Cube, Err, ShowProgress, [&](TPivraCube& Cube) {
        TPivraSource source;
        source.SetPivraCube(&Cube);
        QString error;
        if (!LayOutView(source, Options, error)) {
            Err << "pivra view: " << error << "\n";
            Err.flush();
            return 2;
        }
        TViewTable view = ReadViewTable(source);
        if (!Options.Summary.isEmpty())
            source.GetSummaryName(source.CurrentSummary(), view.Summary);
        if (Options.Cube.Raw) UseRawValueTexts(view);
        if (Options.Format == "xlsx") {
            TXlsxOptions xlsx;
            if (Options.CellsSheet) xlsx.Cube = &Cube;
            WriteViewXlsx(TViewSheet(view), Options.Output, xlsx);
        } else if (!Options.Output.isEmpty()) {
            WriteToFile(Options.Output,
                        [&](QTextStream& File) { WriteView(view, Options.Format, File); });
        } else {
            WriteView(view, Options.Format, Out);
            Out.flush();
        }
        return 0;
    });
}

} // namespace pivra
