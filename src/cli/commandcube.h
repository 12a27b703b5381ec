#pragma once
// The cube that the options of `pivra cube` and `pivra view` name: the dataset (a table, a
// query or a CSV file), the map the options give (or the one derived from the dataset), the limits,
// and the build.

#include "cli/cubecommand.h"
#include "cube/pivracube.h"
#include "platform/dataset.h"
#include "platform/formatsettings.h"

#include <QTextStream>
#include <functional>
#include <memory>

namespace pivra {

class TCommandCube {
public:
    // Builds the cube; a build that fails raises the cube's exception. ShowProgress builds inside
    // the progress window (on a terminal, the progress line).
    TCommandCube(const TCubeCommandOptions& Options, bool ShowProgress);
    ~TCommandCube();
    TCommandCube(const TCommandCube&) = delete;
    TCommandCube& operator=(const TCommandCube&) = delete;

    TPivraCube& Cube() { return FCube; }

private:
    std::unique_ptr<TDataSet> FDataSet; // the table, query or CSV file read
    TPivraCube FCube;                   // built from FDataSet
};

// The format settings of --raw: English names, ISO-8601 dates ("2003-01-31", times
// "10:00:00"), a point before the fraction and no digit groups, no currency symbol.
TFormatSettings RawFormatSettings();

// Sets the data folder (and with Options.Raw the raw format settings), builds the cube (with the
// progress line when ShowProgress) and returns what Print returns for it. A build, or a Print, that
// raises one of the suite's exceptions prints its message to Err and returns 1.
int RunWithCube(const TCubeCommandOptions& Options, QTextStream& Err, bool ShowProgress,
                const std::function<int(TPivraCube&)>& Print);

} // namespace pivra
