#pragma once
// The hint after a map that the cube cannot derive by itself: the fields of the dataset with
// their types, and a command line with dimensions and a summary chosen from those types that
// builds a cube.

#include "cli/cubecommand.h"

#include <QString>

namespace pivra {

class TDataSet;

// Two lines: "fields: A (text), B (date-time), C (currency)" and, where some field can be summed,
// "try: pivra COMMAND INPUT --dim A --dim B:year --sum C" (the input as the options gave it). The
// dataset's cursor is opened for its fields and closed again.
QString UnderivableMapHint(const TCubeCommandOptions& Options, TDataSet& DataSet);

// Text as one word of a shell's command line: as it is when it holds only characters a shell
// leaves alone, else in single quotes.
QString ShellWord(const QString& Text);

} // namespace pivra
