#pragma once
// `pivra view`: builds a cube as `pivra cube` does, lays a pivot source over it and prints the
// cross-tab as the grid shows it.
//
//   pivra view CUBE-OPTIONS [--rows DIM,...] [--cols DIM,...] [--sparse-rows] [--sparse-cols]
//              [--format text|csv|json]
//
// --rows and --cols name the dimensions open on each axis, outermost first (a repeated option adds
// to its list); every dimension that neither names is closed, on the rows. Without either option
// the source's first layout stands (the first dimension open on the columns, the second on the
// rows). --sparse-rows and --sparse-cols keep the rows and the columns that have no data.

#include "cli/cubecommand.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace pivra {

class TPivraSource;

struct TViewCommandOptions {
    TCubeCommandOptions Cube;
    QStringList Rows, Cols; // dimension names, outermost first
    bool Layout = false;    // --rows or --cols was given; else the first layout stands
    bool SparseRows = false, SparseCols = false;
    QString Format = QStringLiteral("text"); // text, csv or json
};

// The options of `pivra view`: the cube's and the layout's.
std::vector<TOptionSpec> ViewCommandSpecs();
// Reads them from a parsed command line; sets Error to a message naming the option at fault.
std::optional<TViewCommandOptions> ReadViewOptions(const TCommandLine& Line, QString& Error);

// Reads the arguments after "view". Returns the options, or sets Error to a message naming the
// argument at fault.
std::optional<TViewCommandOptions> ParseViewArguments(const QStringList& Arguments, QString& Error);

// Opens the named dimensions on their axes (outermost first) and closes every other one, in one
// publication, and sets the sparse switches. Returns false and sets Error when a name is not a
// dimension of the source's cube, or names a dimension that its binning fixes to one member.
bool LayOutView(TPivraSource& Source, const TViewCommandOptions& Options, QString& Error);

// Builds the cube and prints the view to Out. A failing build prints the cube's message to Err
// and returns 1; a --rows or --cols name that the cube lacks is a bad option: 2.
int RunViewCommand(const TViewCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                   bool ShowProgress);

} // namespace pivra
