#pragma once
// `pivra view`: builds a cube as `pivra cube` does, lays a pivot source over it and prints the
// cross-tab as the grid shows it.
//
//   pivra view CUBE-OPTIONS [--rows DIM,...] [--cols DIM,...] [--sparse-rows] [--sparse-cols]
//              [--sort DIM:label|label-desc|value|value-desc] [--top DIM:N] [--bottom DIM:N]
//              [--filter DIM=TEXT[,TEXT...]] [--filter DIM!=TEXT[,TEXT...]]
//              [--show-as total|row|column|parent|running-rows|running-columns]
//              [--format text|csv|json|xlsx] [--output FILE] [--cells-sheet]
//
// --rows and --cols name the dimensions open on each axis, outermost first (a repeated option adds
// to its list); every dimension that neither names is closed, on the rows. Without either option
// the source's first layout stands (the first dimension open on the columns, the second on the
// rows). --sparse-rows and --sparse-cols keep the rows and the columns that have no data.
// --sort orders a dimension's members within each run of its outer dimensions (by their text, or
// by the summary at their subtotal); --top and --bottom keep the N members with the greatest or
// least values of each run and fold the others into "其他"; --filter keeps the members named
// (DIM!= drops them instead), and the totals are then over the members kept; --show-as shows
// each value as a share of a total or as a running total (the JSON's raw values are the shown
// ones). Each of these options may be repeated for other dimensions.
// --output writes the view to FILE instead of the standard output, replacing FILE only once the
// whole view is written; xlsx (a workbook) needs it. --cells-sheet adds to the workbook a sheet
// with the cube's every cell in long form.

#include "cli/cubecommand.h"
#include "source/pivotanalysis.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

namespace pivra {

class TPivraSource;

struct TViewCommandOptions {
    TCubeCommandOptions Cube;
    QStringList Rows, Cols; // dimension names, outermost first
    bool Layout = false;    // --rows or --cols was given; else the first layout stands
    bool SparseRows = false, SparseCols = false;
    QString Format = QStringLiteral("text"); // text, csv, json or xlsx
    QString Output;                          // the file to write; empty: the standard output
    bool CellsSheet = false;                 // xlsx: a sheet of the cube's cells
    QString Summary; // --summary: the summary shown, by name or field name; empty: the first
    // The analyst's settings, by dimension name, in the order given.
    struct TSortOption {
        QString Dim;
        TMemberSort Sort;
    };
    struct TTopOption {
        QString Dim;
        int32_t Count;
        bool Bottom;
    };
    struct TFilterOption {
        QString Dim;
        bool Drop; // DIM!=: the members named leave the view
        QStringList Texts;
    };
    std::vector<TSortOption> Sorts;
    std::vector<TTopOption> Tops;
    std::vector<TFilterOption> Filters;
    TShowValuesAs ShowAs = svValue;
};

// The options of `pivra view`: the cube's and the layout's.
std::vector<TOptionSpec> ViewCommandSpecs();
// Reads them from a parsed command line; sets Error to a message naming the option at fault.
std::optional<TViewCommandOptions> ReadViewOptions(const TCommandLine& Line, QString& Error);

// Reads the arguments after "view". Returns the options, or sets Error to a message naming the
// argument at fault.
std::optional<TViewCommandOptions> ParseViewArguments(const QStringList& Arguments, QString& Error);

// Makes the summary --summary names current, then opens the named dimensions on their axes
// (outermost first) and closes every other one, in one publication, and sets the sparse switches
// and the analyst settings. Returns false and sets Error when a name is not a summary or a
// dimension of the source's cube, or names a dimension that its binning fixes to one member.
bool LayOutView(TPivraSource& Source, const TViewCommandOptions& Options, QString& Error);

// Builds the cube and prints the view to Out. A failing build prints the cube's message to Err
// and returns 1; a --rows or --cols name that the cube lacks is a bad option: 2.
int RunViewCommand(const TViewCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                   bool ShowProgress);

} // namespace pivra
