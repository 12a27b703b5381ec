<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>pivra::ArrayMessages</name>
    <message>
        <source>陣列序超出範圍 : %d</source>
        <translation>Array index out of range: %d</translation>
    </message>
    <message>
        <source>陣列中有重複之項目</source>
        <translation>The array holds a duplicate item</translation>
    </message>
    <message>
        <source>String list does not allow duplicates.</source>
        <translation>String list does not allow duplicates.</translation>
    </message>
    <message>
        <source>Operation not allowed on sorted string list.</source>
        <translation>Operation not allowed on sorted string list.</translation>
    </message>
    <message>
        <source>General array error.</source>
        <translation>General array error.</translation>
    </message>
    <message>
        <source>電腦記憶體不足,請減少資料顯示欄位總數 .</source>
        <translation>Not enough memory: show fewer fields.</translation>
    </message>
    <message>
        <source>不支援資料型態 : %s</source>
        <translation>Unsupported data type: %s</translation>
    </message>
    <message>
        <source>列序超出範圍 : %d</source>
        <translation>Row index out of range: %d</translation>
    </message>
    <message>
        <source>欄序超出範圍 : %d</source>
        <translation>Column index out of range: %d</translation>
    </message>
</context>
<context>
    <name>pivra::Cli</name>
    <message>
        <source>the cube's limits</source>
        <translation>the cube's limits</translation>
    </message>
    <message>
        <source>%1 leaves %2 unloaded</source>
        <translation>%1 leaves %2 unloaded</translation>
    </message>
    <message>
        <source>The cube was not built</source>
        <translation>The cube was not built</translation>
    </message>
    <message>
        <source>--dim %1: the start date must be YYYY-MM-DD</source>
        <translation>--dim %1: the start date must be YYYY-MM-DD</translation>
    </message>
    <message>
        <source>--dim %1: unknown binning "%2" (year, quarter, month or value=TEXT)</source>
        <translation>--dim %1: unknown binning "%2" (year, quarter, month or value=TEXT)</translation>
    </message>
    <message>
        <source>--dim %1: a start date needs year, quarter or month binning</source>
        <translation>--dim %1: a start date needs year, quarter or month binning</translation>
    </message>
    <message>
        <source>--dim %1: no field named</source>
        <translation>--dim %1: no field named</translation>
    </message>
    <message>
        <source>--header and --no-header contradict each other</source>
        <translation>--header and --no-header contradict each other</translation>
    </message>
    <message>
        <source>--delimiter %1: one character other than a quote (or tab)</source>
        <translation>--delimiter %1: one character other than a quote (or tab)</translation>
    </message>
    <message>
        <source>--type %1: FIELD:TYPE, the TYPE %2</source>
        <translation>--type %1: FIELD:TYPE, the TYPE %2</translation>
    </message>
    <message>
        <source>name one of --table, --sql or --csv</source>
        <translation>name one of --table, --sql or --csv</translation>
    </message>
    <message>
        <source>--csv reads a file of its own: no --database</source>
        <translation>--csv reads a file of its own: no --database</translation>
    </message>
    <message>
        <source>--%1 goes with --csv</source>
        <translation>--%1 goes with --csv</translation>
    </message>
    <message>
        <source>--%1 %2: not a number</source>
        <translation>--%1 %2: not a number</translation>
    </message>
    <message>
        <source>--server-grouping %1: auto, never or always</source>
        <translation>--server-grouping %1: auto, never or always</translation>
    </message>
    <message>
        <source>--timeout %1: a number of seconds, 1 or more</source>
        <translation>--timeout %1: a number of seconds, 1 or more</translation>
    </message>
    <message>
        <source>%1 is named by more than one option; a field is one dimension or one summary</source>
        <translation>%1 is named by more than one option; a field is one dimension or one summary</translation>
    </message>
    <message>
        <source>--format %1: json or csv</source>
        <translation>--format %1: json or csv</translation>
    </message>
    <message>
        <source>fields: %1
</source>
        <translation>fields: %1
</translation>
    </message>
    <message>
        <source>try: pivra %1 %2 %3 --sum %4
</source>
        <translation>try: pivra %1 %2 %3 --sum %4
</translation>
    </message>
    <message>
        <source>usage: pivra cube [--data DIR] [--database NAME] (--table NAME | --sql TEXT |
                   --csv FILE|- [--delimiter CHAR] [--header|--no-header]
                   [--type FIELD:TYPE]...)
                  [--dim FIELD[:year|:quarter|:month][@YYYY-MM-DD]]... [--dim FIELD:value=TEXT]...
                  [--sum FIELD]... [--count FIELD]... [--min FIELD]... [--max FIELD]...
                  [--max-dims N] [--max-sums N] [--max-cells N] [--timeout SECONDS]
                  [--format json|csv] [--server-grouping auto|never|always]
       pivra view (the options of pivra cube but --format)
                  [--rows DIM,...] [--cols DIM,...] [--sparse-rows] [--sparse-cols]
                  [--summary NAME] [--sort DIM:label|label-desc|value|value-desc]
                  [--top DIM:N] [--bottom DIM:N] [--filter DIM=TEXT,...] [--filter DIM!=TEXT,...]
                  [--show-as total|row|column|parent|running-rows|running-columns]
                  [--format text|csv|json|xlsx] [--output FILE] [--cells-sheet]
       pivra records (the options of pivra view) [--cell DIM=TEXT,...] [--limit N]
       pivra COMMAND --help
       pivra --help | --version

pivra cube prints every cell of the cube; pivra view prints the cross-tab with the
dimensions named by --rows and --cols open on the rows and the columns, outermost first;
--output writes it to FILE (a workbook for xlsx, which needs it).
An option's value follows it (--table orders) or is joined to it (--table=orders).
--lang LANGUAGE (en, zh_TW, C ...) shows the texts in LANGUAGE; without it LANGUAGE,
LC_ALL, LC_MESSAGES and LANG choose, and the C locale shows the texts as written.
Exit status: 0 done, 1 the data could not be read or the cube not built, 2 a usage error.</source>
        <translation>usage: pivra cube [--data DIR] [--database NAME] (--table NAME | --sql TEXT |
                   --csv FILE|- [--delimiter CHAR] [--header|--no-header]
                   [--type FIELD:TYPE]...)
                  [--dim FIELD[:year|:quarter|:month][@YYYY-MM-DD]]... [--dim FIELD:value=TEXT]...
                  [--sum FIELD]... [--count FIELD]... [--min FIELD]... [--max FIELD]...
                  [--max-dims N] [--max-sums N] [--max-cells N] [--timeout SECONDS]
                  [--format json|csv] [--server-grouping auto|never|always]
       pivra view (the options of pivra cube but --format)
                  [--rows DIM,...] [--cols DIM,...] [--sparse-rows] [--sparse-cols]
                  [--summary NAME] [--sort DIM:label|label-desc|value|value-desc]
                  [--top DIM:N] [--bottom DIM:N] [--filter DIM=TEXT,...] [--filter DIM!=TEXT,...]
                  [--show-as total|row|column|parent|running-rows|running-columns]
                  [--format text|csv|json|xlsx] [--output FILE] [--cells-sheet]
       pivra records (the options of pivra view) [--cell DIM=TEXT,...] [--limit N]
       pivra COMMAND --help
       pivra --help | --version

pivra cube prints every cell of the cube; pivra view prints the cross-tab with the
dimensions named by --rows and --cols open on the rows and the columns, outermost first;
--output writes it to FILE (a workbook for xlsx, which needs it).
An option's value follows it (--table orders) or is joined to it (--table=orders).
--lang LANGUAGE (en, zh_TW, C ...) shows the texts in LANGUAGE; without it LANGUAGE,
LC_ALL, LC_MESSAGES and LANG choose, and the C locale shows the texts as written.
Exit status: 0 done, 1 the data could not be read or the cube not built, 2 a usage error.</translation>
    </message>
    <message>
        <source>see pivra --help</source>
        <translation>see pivra --help</translation>
    </message>
    <message>
        <source>usage: pivra %1 [OPTIONS]

%2

options:
%3</source>
        <translation>usage: pivra %1 [OPTIONS]

%2

options:
%3</translation>
    </message>
    <message>
        <source>Builds a cube from a table or a query and prints every cell with a value, details and totals,
as JSON or CSV.</source>
        <translation>Builds a cube from a table or a query and prints every cell with a value, details and totals,
as JSON or CSV.</translation>
    </message>
    <message>
        <source>Builds a cube as pivra cube does and prints the cross-tab, as the grid shows it, as aligned text,
CSV or JSON. Every dimension that neither --rows nor --cols names is closed.</source>
        <translation>Builds a cube as pivra cube does and prints the cross-tab, as the grid shows it, as aligned text,
CSV or JSON. Every dimension that neither --rows nor --cols names is closed.</translation>
    </message>
    <message>
        <source>Lays out the view as pivra view does and prints the records behind one of its cells, with
their count, as aligned text, CSV or JSON.</source>
        <translation>Lays out the view as pivra view does and prints the records behind one of its cells, with
their count, as aligned text, CSV or JSON.</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>--cell %1: DIM=TEXT,...</source>
        <translation>--cell %1: DIM=TEXT,...</translation>
    </message>
    <message>
        <source>--cell %1: the cube has no dimension %1</source>
        <translation>--cell %1: the cube has no dimension %1</translation>
    </message>
    <message>
        <source>--cell %1: %1 has no member '%2'</source>
        <translation>--cell %1: %1 has no member '%2'</translation>
    </message>
    <message>
        <source>%1 of %2 records</source>
        <translation>%1 of %2 records</translation>
    </message>
    <message>
        <source>--limit %1: a number of records, 0 or more</source>
        <translation>--limit %1: a number of records, 0 or more</translation>
    </message>
    <message>
        <source>%1 is named more than once by --rows and --cols</source>
        <translation>%1 is named more than once by --rows and --cols</translation>
    </message>
    <message>
        <source>--sort %1: DIM:label, DIM:label-desc, DIM:value or DIM:value-desc</source>
        <translation>--sort %1: DIM:label, DIM:label-desc, DIM:value or DIM:value-desc</translation>
    </message>
    <message>
        <source>%1 %2: DIM:N with N at least 1</source>
        <translation>%1 %2: DIM:N with N at least 1</translation>
    </message>
    <message>
        <source>--filter %1: DIM=TEXT[,TEXT...] or DIM!=TEXT[,TEXT...]</source>
        <translation>--filter %1: DIM=TEXT[,TEXT...] or DIM!=TEXT[,TEXT...]</translation>
    </message>
    <message>
        <source>--show-as %1: total, row, column, parent, running-rows or running-columns</source>
        <translation>--show-as %1: total, row, column, parent, running-rows or running-columns</translation>
    </message>
    <message>
        <source>%1 %2: the cube has no dimension %2 (its dimensions: %3)</source>
        <translation>%1 %2: the cube has no dimension %2 (its dimensions: %3)</translation>
    </message>
    <message>
        <source>%1 %2: the dimension is fixed to one member by its binning</source>
        <translation>%1 %2: the dimension is fixed to one member by its binning</translation>
    </message>
    <message>
        <source>%1 and %2 name the same dimension</source>
        <translation>%1 and %2 name the same dimension</translation>
    </message>
    <message>
        <source>--filter %1: %1 has no member '%2'</source>
        <translation>--filter %1: %1 has no member '%2'</translation>
    </message>
    <message>
        <source>--filter %1: %2</source>
        <translation>--filter %1: %2</translation>
    </message>
    <message>
        <source>--summary %1: the cube has no summary %1 (its summaries: %2)</source>
        <translation>--summary %1: the cube has no summary %1 (its summaries: %2)</translation>
    </message>
    <message>
        <source>Cannot write "%s": %s</source>
        <translation>Cannot write "%s": %s</translation>
    </message>
    <message>
        <source>--format %1: text, csv, json or xlsx</source>
        <translation>--format %1: text, csv, json or xlsx</translation>
    </message>
    <message>
        <source>--format xlsx needs --output FILE</source>
        <translation>--format xlsx needs --output FILE</translation>
    </message>
    <message>
        <source>--cells-sheet needs --format xlsx</source>
        <translation>--cells-sheet needs --format xlsx</translation>
    </message>
    <message>
        <source>the folder of the tables and database files (default: PIVRA_DATA)</source>
        <translation>the folder of the tables and database files (default: PIVRA_DATA)</translation>
    </message>
    <message>
        <source>a SQLite file, a folder or a PostgreSQL connection string</source>
        <translation>a SQLite file, a folder or a PostgreSQL connection string</translation>
    </message>
    <message>
        <source>the table read</source>
        <translation>the table read</translation>
    </message>
    <message>
        <source>the query read</source>
        <translation>the query read</translation>
    </message>
    <message>
        <source>a CSV file read into memory instead of a table (- for standard input)</source>
        <translation>a CSV file read into memory instead of a table (- for standard input)</translation>
    </message>
    <message>
        <source>the CSV's delimiter: , ; | or tab (default: detected)</source>
        <translation>the CSV's delimiter: , ; | or tab (default: detected)</translation>
    </message>
    <message>
        <source>the CSV's first line names its fields (default: detected)</source>
        <translation>the CSV's first line names its fields (default: detected)</translation>
    </message>
    <message>
        <source>the CSV's first line is a record; its fields are Column1, Column2 ...</source>
        <translation>the CSV's first line is a record; its fields are Column1, Column2 ...</translation>
    </message>
    <message>
        <source>a CSV field's type instead of the one its values give: </source>
        <translation>a CSV field's type instead of the one its values give: </translation>
    </message>
    <message>
        <source>a dimension; BIN is year, quarter or month for a date (a fiscal start after @YYYY-MM-DD), or value=TEXT for one value against all others</source>
        <translation>a dimension; BIN is year, quarter or month for a date (a fiscal start after @YYYY-MM-DD), or value=TEXT for one value against all others</translation>
    </message>
    <message>
        <source>the sum of a field</source>
        <translation>the sum of a field</translation>
    </message>
    <message>
        <source>the count of a field's values</source>
        <translation>the count of a field's values</translation>
    </message>
    <message>
        <source>the least value of a field</source>
        <translation>the least value of a field</translation>
    </message>
    <message>
        <source>the greatest value of a field</source>
        <translation>the greatest value of a field</translation>
    </message>
    <message>
        <source>load at most N dimensions</source>
        <translation>load at most N dimensions</translation>
    </message>
    <message>
        <source>load at most N summaries</source>
        <translation>load at most N summaries</translation>
    </message>
    <message>
        <source>load no more dimensions than make N cells</source>
        <translation>load no more dimensions than make N cells</translation>
    </message>
    <message>
        <source>locale-free output: ISO-8601 dates, numbers with a point and no grouping, exact currency</source>
        <translation>locale-free output: ISO-8601 dates, numbers with a point and no grouping, exact currency</translation>
    </message>
    <message>
        <source>show the build's progress on standard error</source>
        <translation>show the build's progress on standard error</translation>
    </message>
    <message>
        <source>show no progress (default: shown when standard error is a terminal)</source>
        <translation>show no progress (default: shown when standard error is a terminal)</translation>
    </message>
    <message>
        <source>whether a PostgreSQL server groups the records (default: auto, where the map allows it)</source>
        <translation>whether a PostgreSQL server groups the records (default: auto, where the map allows it)</translation>
    </message>
    <message>
        <source>end a database server's statement that runs longer (and give a server that does not answer up shortly after)</source>
        <translation>end a database server's statement that runs longer (and give a server that does not answer up shortly after)</translation>
    </message>
    <message>
        <source>the output (default: json)</source>
        <translation>the output (default: json)</translation>
    </message>
    <message>
        <source>write to FILE (a temporary file renamed over it when done)</source>
        <translation>write to FILE (a temporary file renamed over it when done)</translation>
    </message>
    <message>
        <source>the cell's members by their text (default: all)</source>
        <translation>the cell's members by their text (default: all)</translation>
    </message>
    <message>
        <source>print at most N records (default: 10000)</source>
        <translation>print at most N records (default: 10000)</translation>
    </message>
    <message>
        <source>the dimensions open on the rows, outermost first</source>
        <translation>the dimensions open on the rows, outermost first</translation>
    </message>
    <message>
        <source>the dimensions open on the columns, outermost first</source>
        <translation>the dimensions open on the columns, outermost first</translation>
    </message>
    <message>
        <source>keep the rows that have no data</source>
        <translation>keep the rows that have no data</translation>
    </message>
    <message>
        <source>keep the columns that have no data</source>
        <translation>keep the columns that have no data</translation>
    </message>
    <message>
        <source>the output (default: text; xlsx needs --output)</source>
        <translation>the output (default: text; xlsx needs --output)</translation>
    </message>
    <message>
        <source>write the view to FILE, replaced once it is whole</source>
        <translation>write the view to FILE, replaced once it is whole</translation>
    </message>
    <message>
        <source>xlsx: add a sheet with the cube's every cell</source>
        <translation>xlsx: add a sheet with the cube's every cell</translation>
    </message>
    <message>
        <source>the summary shown, by its name or its field's name (default: the first), named in the output's corner</source>
        <translation>the summary shown, by its name or its field's name (default: the first), named in the output's corner</translation>
    </message>
    <message>
        <source>order a dimension's members within each run of its outer ones</source>
        <translation>order a dimension's members within each run of its outer ones</translation>
    </message>
    <message>
        <source>keep the N members of greatest value of each run, the rest as 其他</source>
        <translation>keep the N members of greatest value of each run, the rest as Others</translation>
    </message>
    <message>
        <source>keep the N members of least value of each run, the rest as 其他</source>
        <translation>keep the N members of least value of each run, the rest as Others</translation>
    </message>
    <message>
        <source>keep (or, with !=, drop) the members named</source>
        <translation>keep (or, with !=, drop) the members named</translation>
    </message>
    <message>
        <source>show each value as a share of a total or as a running total</source>
        <translation>show each value as a share of a total or as a running total</translation>
    </message>
    <message>
        <source>Field '%1' not found (its fields: %2)</source>
        <translation>Field '%1' not found (its fields: %2)</translation>
    </message>
</context>
<context>
    <name>pivra::Cube</name>
    <message>
        <source>Arithmetic overflow</source>
        <translation>Arithmetic overflow</translation>
    </message>
    <message>
        <source>method '%s' does not take the parameters of %s</source>
        <translation>method '%s' does not take the parameters of %s</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Unknown exception</translation>
    </message>
    <message>
        <source>the server does not group dimension %s of type %s as the cube does</source>
        <translation>the server does not group dimension %s of type %s as the cube does</translation>
    </message>
    <message>
        <source>dimension %s bins values of type %s, which are no dates</source>
        <translation>dimension %s bins values of type %s, which are no dates</translation>
    </message>
    <message>
        <source>dimension %s bins by a function of the application</source>
        <translation>dimension %s bins by a function of the application</translation>
    </message>
    <message>
        <source>summary %s adds floating-point values, whose rounding follows the order of the records</source>
        <translation>summary %s adds floating-point values, whose rounding follows the order of the records</translation>
    </message>
    <message>
        <source>summary %s is not a sum, count, minimum or maximum of its field</source>
        <translation>summary %s is not a sum, count, minimum or maximum of its field</translation>
    </message>
    <message>
        <source>the server does not aggregate summary %s of type %s as the cube does</source>
        <translation>the server does not aggregate summary %s of type %s as the cube does</translation>
    </message>
    <message>
        <source>the dataset calculates fields (OnCalcFields)</source>
        <translation>the dataset calculates fields (OnCalcFields)</translation>
    </message>
    <message>
        <source>two columns are named %s</source>
        <translation>two columns are named %s</translation>
    </message>
    <message>
        <source>the dataset's fields are not the columns of its table or query</source>
        <translation>the dataset's fields are not the columns of its table or query</translation>
    </message>
    <message>
        <source>the dataset is not a table or query of a PostgreSQL server</source>
        <translation>the dataset is not a table or query of a PostgreSQL server</translation>
    </message>
</context>
<context>
    <name>pivra::CubeBuildMessages</name>
    <message>
        <source>The query may be incorrectly defined, or you may need to map its fields to active dimensions or summaries with the Pivra Cube Editor</source>
        <translation>The query may be incorrectly defined, or you may need to map its fields to active dimensions or summaries with the Pivra Cube Editor</translation>
    </message>
    <message>
        <source>The dataset may be incorrectly defined, or you may need to map its fields to active dimensions or summaries with the Pivra Cube Editor</source>
        <translation>The dataset may be incorrectly defined, or you may need to map its fields to active dimensions or summaries with the Pivra Cube Editor</translation>
    </message>
    <message>
        <source>統計軸未定義. </source>
        <translation>No dimension is defined. </translation>
    </message>
    <message>
        <source>彙總欄未定義. </source>
        <translation>No summary is defined. </translation>
    </message>
    <message>
        <source>All dimension fields must be grouped. </source>
        <translation>All dimension fields must be grouped. </translation>
    </message>
    <message>
        <source>統計軸與彙總欄無法自行決定.  請自行設定統計表格式</source>
        <translation>The dimensions and summaries cannot be chosen automatically.  Please set up the cube's layout</translation>
    </message>
    <message>
        <source>統計軸總數超過 %d.</source>
        <translation>More than %d dimensions.</translation>
    </message>
    <message>
        <source>The maximum allowed summaries of %d has been exceeded.</source>
        <translation>The maximum allowed summaries of %d has been exceeded.</translation>
    </message>
    <message>
        <source>沒有資料可顯示</source>
        <translation>There is no data to show</translation>
    </message>
    <message>
        <source>總格數 %d 超過 %d, 請減少統計軸數.</source>
        <translation>The %d cells exceed the limit of %d; use fewer dimensions.</translation>
    </message>
    <message>
        <source>無足夠空間再載入一個加總欄. </source>
        <translation>There is no room to load another summary. </translation>
    </message>
    <message>
        <source>未定義任何加總欄. </source>
        <translation>No summary is defined. </translation>
    </message>
    <message>
        <source>無足夠空間再載入一個統計軸. </source>
        <translation>There is no room to load another dimension. </translation>
    </message>
    <message>
        <source>未定義任何可用之統計軸. </source>
        <translation>No usable dimension is defined. </translation>
    </message>
    <message>
        <source>The server cannot group this cube: %s</source>
        <translation>The server cannot group this cube: %s</translation>
    </message>
</context>
<context>
    <name>pivra::CubeEditorMessages</name>
    <message>
        <source>資料來源未設定</source>
        <translation>No data source is set</translation>
    </message>
    <message>
        <source>過濾條件有錯誤,請重新設定過濾條件.</source>
        <translation>The filter is wrong; please set it again.</translation>
    </message>
    <message>
        <source>Date grouping is not allowed for fields of this type</source>
        <translation>Date grouping is not allowed for fields of this type</translation>
    </message>
    <message>
        <source>Initial Value is not legal for this type of Grouping</source>
        <translation>Initial Value is not legal for this type of Grouping</translation>
    </message>
    <message>
        <source>Information required to do Maximum Cell limit is not current.  Do you want to fetch it now?</source>
        <translation>Information required to do Maximum Cell limit is not current.  Do you want to fetch it now?</translation>
    </message>
    <message>
        <source>The cube being edited no longer exists</source>
        <translation>The cube being edited no longer exists</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Not Available</translation>
    </message>
    <message>
        <source>The cube is closed: the map it had cannot be built either</source>
        <translation>The cube is closed: the map it had cannot be built either</translation>
    </message>
</context>
<context>
    <name>pivra::CubeMessages</name>
    <message>
        <source>資料量太大,請先設定過濾條件. </source>
        <translation>Too much data; please set a filter first. </translation>
    </message>
    <message>
        <source>無法建置統計資料.</source>
        <translation>Cannot build the summary.</translation>
    </message>
    <message>
        <source>欄位 %s 中含有不支援的資料型態: %s</source>
        <translation>Field %s holds an unsupported data type: %s</translation>
    </message>
    <message>
        <source>建置 %s 之索引...</source>
        <translation>Building the index of %s...</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
    <message>
        <source>陣列序超出範圍 : %d</source>
        <translation>Array index out of range: %d</translation>
    </message>
</context>
<context>
    <name>pivra::Demo</name>
    <message>
        <source>Cannot create the data folder "%s"</source>
        <translation>Cannot create the data folder "%s"</translation>
    </message>
    <message>
        <source>Cannot write in the data folder "%s"</source>
        <translation>Cannot write in the data folder "%s"</translation>
    </message>
    <message>
        <source>Cannot write the table "%s"</source>
        <translation>Cannot write the table "%s"</translation>
    </message>
    <message>
        <source>Cannot read the form file "%s": %s</source>
        <translation>Cannot read the form file "%s": %s</translation>
    </message>
    <message>
        <source>The form shows no chart</source>
        <translation>The form shows no chart</translation>
    </message>
    <message>
        <source>The grid and the chart were not painted in time</source>
        <translation>The grid and the chart were not painted in time</translation>
    </message>
    <message>
        <source>Cannot write the screenshot "%s"</source>
        <translation>Cannot write the screenshot "%s"</translation>
    </message>
    <message>
        <source>The cube %s of "%s" has no dataset</source>
        <translation>The cube %s of "%s" has no dataset</translation>
    </message>
    <message>
        <source>Cannot write the form file "%s": %s</source>
        <translation>Cannot write the form file "%s": %s</translation>
    </message>
    <message>
        <source>The form file "%s" holds no cube</source>
        <translation>The form file "%s" holds no cube</translation>
    </message>
    <message>
        <source>pivra-demo: %1
see pivra-demo --help</source>
        <translation>pivra-demo: %1
see pivra-demo --help</translation>
    </message>
    <message>
        <source>--design takes its own form file: no --form or --screenshot</source>
        <translation>--design takes its own form file: no --form or --screenshot</translation>
    </message>
    <message>
        <source>The form file "%s" has no component %s of class %s, which the demo needs</source>
        <translation>The form file "%s" has no component %s of class %s, which the demo needs</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Export XLSX</source>
        <translation>Export XLSX</translation>
    </message>
    <message>
        <source>Excel workbooks (*.xlsx);;All files (*)</source>
        <translation>Excel workbooks (*.xlsx);;All files (*)</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>PDF files (*.pdf);;All files (*)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open Table...</source>
        <translation>&amp;Open Table...</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>&amp;Export CSV...</translation>
    </message>
    <message>
        <source>Export &amp;XLSX...</source>
        <translation>Export &amp;XLSX...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Print Pre&amp;view...</translation>
    </message>
    <message>
        <source>Export P&amp;DF...</source>
        <translation>Export P&amp;DF...</translation>
    </message>
    <message>
        <source>&amp;Fit to Page Width</source>
        <translation>&amp;Fit to Page Width</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Cube</source>
        <translation>&amp;Cube</translation>
    </message>
    <message>
        <source>&amp;Edit Cube...</source>
        <translation>&amp;Edit Cube...</translation>
    </message>
    <message>
        <source>The cube is not built</source>
        <translation>The cube is not built</translation>
    </message>
    <message>
        <source>Cannot write "%s": %s</source>
        <translation>Cannot write "%s": %s</translation>
    </message>
    <message>
        <source>No database was given: choose a SQLite file or enter a PostgreSQL connection string</source>
        <translation>No database was given: choose a SQLite file or enter a PostgreSQL connection string</translation>
    </message>
    <message>
        <source>The file "%s" does not exist</source>
        <translation>The file "%s" does not exist</translation>
    </message>
    <message>
        <source>The cube needs a map for this table: set each field's type in the cube editor</source>
        <translation>The cube needs a map for this table: set each field's type in the cube editor</translation>
    </message>
    <message>
        <source>The cube was not built</source>
        <translation>The cube was not built</translation>
    </message>
    <message>
        <source>The database %s holds no tables</source>
        <translation>The database %s holds no tables</translation>
    </message>
    <message>
        <source>; the table read before did not open again: </source>
        <translation>; the table read before did not open again: </translation>
    </message>
    <message>
        <source>The table "%s" of %s was not opened: %s</source>
        <translation>The table "%s" of %s was not opened: %s</translation>
    </message>
    <message>
        <source>No table was chosen</source>
        <translation>No table was chosen</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Pass&amp;word:</translation>
    </message>
    <message>
        <source>Open Table</source>
        <translation>Open Table</translation>
    </message>
    <message>
        <source>&amp;SQLite file:</source>
        <translation>&amp;SQLite file:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>&amp;PostgreSQL:</source>
        <translation>&amp;PostgreSQL:</translation>
    </message>
    <message>
        <source>host=localhost dbname=sales user=me</source>
        <translation>host=localhost dbname=sales user=me</translation>
    </message>
    <message>
        <source>&amp;List Tables</source>
        <translation>&amp;List Tables</translation>
    </message>
    <message>
        <source>&amp;Tables:</source>
        <translation>&amp;Tables:</translation>
    </message>
    <message>
        <source>&amp;Tables of %1:</source>
        <translation>&amp;Tables of %1:</translation>
    </message>
    <message>
        <source>SQLite file</source>
        <translation>SQLite file</translation>
    </message>
    <message>
        <source>SQLite databases (*.DB *.db *.sqlite *.sqlite3);;All files (*)</source>
        <translation>SQLite databases (*.DB *.db *.sqlite *.sqlite3);;All files (*)</translation>
    </message>
    <message>
        <source>Sale Orders Summerize Report</source>
        <translation>Sale Orders Summary Report</translation>
    </message>
    <message>
        <source>&amp;Fit Columns Automatically</source>
        <translation>&amp;Fit Columns Automatically</translation>
    </message>
</context>
<context>
    <name>pivra::DimMap</name>
    <message>
        <source>The dimension map names the field '%1', which the dataset does not have (its fields: %2)</source>
        <translation>The dimension map names the field '%1', which the dataset does not have (its fields: %2)</translation>
    </message>
</context>
<context>
    <name>pivra::DimMapMessages</name>
    <message>
        <source>%s的總值</source>
        <translation>Sum of %s</translation>
    </message>
    <message>
        <source>%s的總筆數</source>
        <translation>Count of %s</translation>
    </message>
    <message>
        <source>%s的平均值</source>
        <translation>Average of %s</translation>
    </message>
    <message>
        <source>%s的極小值</source>
        <translation>Minimum of %s</translation>
    </message>
    <message>
        <source>%s的極大值</source>
        <translation>Maximum of %s</translation>
    </message>
    <message>
        <source>Summary of %s</source>
        <translation>Summary of %s</translation>
    </message>
    <message>
        <source>其他值</source>
        <translation>Other values</translation>
    </message>
    <message>
        <source>SingleValue</source>
        <translation>SingleValue</translation>
    </message>
    <message>
        <source>The bin type does not match the fieldtype.</source>
        <translation>The bin type does not match the fieldtype.</translation>
    </message>
    <message>
        <source>Cannot perform this action on an active Dimension Map</source>
        <translation>Cannot perform this action on an active Dimension Map</translation>
    </message>
    <message>
        <source>expected a date-time number or a string for 'StartValue'</source>
        <translation>expected a date-time number or a string for 'StartValue'</translation>
    </message>
    <message>
        <source>%s is not a date-time number for 'StartValue'</source>
        <translation>%s is not a date-time number for 'StartValue'</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
    <message>
        <source>%s is not a date-time number for 'StartDate'</source>
        <translation>%s is not a date-time number for 'StartDate'</translation>
    </message>
</context>
<context>
    <name>pivra::Engine</name>
    <message>
        <source>Cannot open database "%s": %s</source>
        <translation>Cannot open database "%s": %s</translation>
    </message>
    <message>
        <source>Cannot open table "%s" in database "%s": %s</source>
        <translation>Cannot open table "%s" in database "%s": %s</translation>
    </message>
    <message>
        <source>Cannot run query in database "%s": %s</source>
        <translation>Cannot run query in database "%s": %s</translation>
    </message>
    <message>
        <source>Cannot read %s in database "%s": %s</source>
        <translation>Cannot read %s in database "%s": %s</translation>
    </message>
    <message>
        <source>Statement failed in database "%s": %s</source>
        <translation>Statement failed in database "%s": %s</translation>
    </message>
    <message>
        <source>Value '%s' of field "%s" in %s of database "%s" is not a valid %s</source>
        <translation>Value '%s' of field "%s" in %s of database "%s" is not a valid %s</translation>
    </message>
    <message>
        <source>more than one statement given</source>
        <translation>more than one statement given</translation>
    </message>
    <message>
        <source>a query only reads, and this statement would change the database: %s</source>
        <translation>a query only reads, and this statement would change the database: %s</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>an integer</translation>
    </message>
    <message>
        <source>a float</source>
        <translation>a float</translation>
    </message>
    <message>
        <source>a currency amount</source>
        <translation>a currency amount</translation>
    </message>
    <message>
        <source>a date (YYYY-MM-DD)</source>
        <translation>a date (YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>a date-time (YYYY-MM-DD HH:MM:SS)</source>
        <translation>a date-time (YYYY-MM-DD HH:MM:SS)</translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation>a Boolean</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>a text</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>a quoted field is not closed</translation>
    </message>
    <message>
        <source>%1 line %2: %3</source>
        <translation>%1 line %2: %3</translation>
    </message>
    <message>
        <source>field %1: text after its closing quote</source>
        <translation>field %1: text after its closing quote</translation>
    </message>
    <message>
        <source>%1: cannot be read a second time</source>
        <translation>%1: cannot be read a second time</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 is empty</translation>
    </message>
    <message>
        <source>%1 fields where %2 has %3</source>
        <translation>%1 fields where %2 has %3</translation>
    </message>
    <message>
        <source>the header</source>
        <translation>the header</translation>
    </message>
    <message>
        <source>the first line</source>
        <translation>the first line</translation>
    </message>
    <message>
        <source>"%1" is not %2</source>
        <translation>"%1" is not %2</translation>
    </message>
    <message>
        <source>the text is not UTF-8</source>
        <translation>the text is not UTF-8</translation>
    </message>
    <message>
        <source>%1 line %2, column %3 (%4): %5</source>
        <translation>%1 line %2, column %3 (%4): %5</translation>
    </message>
    <message>
        <source>the header names %1 twice (columns %2 and %3)</source>
        <translation>the header names %1 twice (columns %2 and %3)</translation>
    </message>
    <message>
        <source>%1 has no field %2 to give a type (its fields: %3)</source>
        <translation>%1 has no field %2 to give a type (its fields: %3)</translation>
    </message>
    <message>
        <source>integer, float, currency, date, datetime, boolean or text</source>
        <translation>integer, float, currency, date, datetime, boolean or text</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>The CSV file "%1" %2: %3</source>
        <translation>The CSV file "%1" %2: %3</translation>
    </message>
    <message>
        <source>No temporary file to keep %1</source>
        <translation>No temporary file to keep %1</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 cannot be kept in %2: %3</source>
        <translation>%1 cannot be kept in %2: %3</translation>
    </message>
    <message>
        <source>: Cannot perform this operation on an open database</source>
        <translation>: Cannot perform this operation on an open database</translation>
    </message>
    <message>
        <source>Missing DatabaseName property</source>
        <translation>Missing DatabaseName property</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an open dataset</source>
        <translation>Cannot perform this operation on an open dataset</translation>
    </message>
    <message>
        <source>An empty name cannot be used in SQL</source>
        <translation>An empty name cannot be used in SQL</translation>
    </message>
    <message>
        <source>The name "%s" holds a NUL character</source>
        <translation>The name "%s" holds a NUL character</translation>
    </message>
    <message>
        <source>The grouping store cannot hold %s values of type %s</source>
        <translation>The grouping store cannot hold %s values of type %s</translation>
    </message>
    <message>
        <source>Arithmetic overflow</source>
        <translation>Arithmetic overflow</translation>
    </message>
    <message>
        <source>The grouping store is sorted and takes no more rows</source>
        <translation>The grouping store is sorted and takes no more rows</translation>
    </message>
    <message>
        <source>The grouping store holds too many keys</source>
        <translation>The grouping store holds too many keys</translation>
    </message>
    <message>
        <source>The grouping store is read only after it is sorted</source>
        <translation>The grouping store is read only after it is sorted</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
    <message>
        <source>the rows of a streamed statement are read once</source>
        <translation>the rows of a streamed statement are read once</translation>
    </message>
    <message>
        <source>the rows of a streamed statement are not counted</source>
        <translation>the rows of a streamed statement are not counted</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>the connection to the server is closed</source>
        <translation>the connection to the server is closed</translation>
    </message>
    <message>
        <source>the server did not answer within the statement timeout of %1 s</source>
        <translation>the server did not answer within the statement timeout of %1 s</translation>
    </message>
    <message>
        <source>the server did not answer the cancel</source>
        <translation>the server did not answer the cancel</translation>
    </message>
    <message>
        <source>the connection to the server was given up: </source>
        <translation>the connection to the server was given up: </translation>
    </message>
    <message>
        <source>table "%s"</source>
        <translation>table "%s"</translation>
    </message>
    <message>
        <source>No SQL statement available</source>
        <translation>No SQL statement available</translation>
    </message>
    <message>
        <source>A query needs a database file or a connection string, not the folder "%1"</source>
        <translation>A query needs a database file or a connection string, not the folder "%1"</translation>
    </message>
    <message>
        <source>its rows cannot be counted; a SELECT statement can be</source>
        <translation>its rows cannot be counted; a SELECT statement can be</translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation>no file name given</translation>
    </message>
    <message>
        <source>no statement given</source>
        <translation>no statement given</translation>
    </message>
    <message>
        <source>Missing TableName property</source>
        <translation>Missing TableName property</translation>
    </message>
    <message>
        <source>A part of the CSV file cannot be read: %1</source>
        <translation>A part of the CSV file cannot be read: %1</translation>
    </message>
    <message>
        <source>Value '%s' of field "%s" in record %s of %s of database "%s" is not a valid %s</source>
        <translation>Value '%s' of field "%s" in record %s of %s of database "%s" is not a valid %s</translation>
    </message>
</context>
<context>
    <name>pivra::Platform</name>
    <message>
        <source>Class %s not found</source>
        <translation>Class %s not found</translation>
    </message>
    <message>
        <source>A class named %s already exists</source>
        <translation>A class named %s already exists</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
    <message>
        <source>method '%s' does not exist in %s</source>
        <translation>method '%s' does not exist in %s</translation>
    </message>
    <message>
        <source>Field '%s' not found</source>
        <translation>Field '%s' not found</translation>
    </message>
    <message>
        <source>Cannot perform this operation on a closed dataset</source>
        <translation>Cannot perform this operation on a closed dataset</translation>
    </message>
    <message>
        <source>'%s' is not a valid date</source>
        <translation>'%s' is not a valid date</translation>
    </message>
    <message>
        <source>'%s' is not a valid time</source>
        <translation>'%s' is not a valid time</translation>
    </message>
    <message>
        <source>'%s' is not a valid date and time</source>
        <translation>'%s' is not a valid date and time</translation>
    </message>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Invalid argument to date encode</translation>
    </message>
    <message>
        <source>Invalid argument to time encode</source>
        <translation>Invalid argument to time encode</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an open dataset</source>
        <translation>Cannot perform this operation on an open dataset</translation>
    </message>
    <message>
        <source>%d is not a valid display width for field '%s'</source>
        <translation>%d is not a valid display width for field '%s'</translation>
    </message>
    <message>
        <source>Type mismatch for field '%s', expecting: %s actual: %s</source>
        <translation>Type mismatch for field '%s', expecting: %s actual: %s</translation>
    </message>
    <message>
        <source>%s is not a valid value for field '%s'. The allowed range is %s to %s</source>
        <translation>%s is not a valid value for field '%s'. The allowed range is %s to %s</translation>
    </message>
    <message>
        <source>Field '%s' cannot be modified</source>
        <translation>Field '%s' cannot be modified</translation>
    </message>
    <message>
        <source>%d is not a valid size for field '%s'</source>
        <translation>%d is not a valid size for field '%s'</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>a binary value</source>
        <translation>a binary value</translation>
    </message>
    <message>
        <source>end of text</source>
        <translation>end of text</translation>
    </message>
    <message>
        <source>Line %d: %s</source>
        <translation>Line %d: %s</translation>
    </message>
    <message>
        <source>invalid number '%s'</source>
        <translation>invalid number '%s'</translation>
    </message>
    <message>
        <source>number '%s' is out of range</source>
        <translation>number '%s' is out of range</translation>
    </message>
    <message>
        <source>unterminated string</source>
        <translation>unterminated string</translation>
    </message>
    <message>
        <source>invalid character code '%s'</source>
        <translation>invalid character code '%s'</translation>
    </message>
    <message>
        <source>unterminated binary value</source>
        <translation>unterminated binary value</translation>
    </message>
    <message>
        <source>invalid binary value</source>
        <translation>invalid binary value</translation>
    </message>
    <message>
        <source>Cannot write the float value %s</source>
        <translation>Cannot write the float value %s</translation>
    </message>
    <message>
        <source>A field needs a name</source>
        <translation>A field needs a name</translation>
    </message>
    <message>
        <source>Duplicate field name '%s'</source>
        <translation>Duplicate field name '%s'</translation>
    </message>
    <message>
        <source>A record of %d values for %d fields</source>
        <translation>A record of %d values for %d fields</translation>
    </message>
    <message>
        <source>Field '%s' must have a value</source>
        <translation>Field '%s' must have a value</translation>
    </message>
    <message>
        <source>Field '%s': %s</source>
        <translation>Field '%s': %s</translation>
    </message>
    <message>
        <source>Field '%s': its values do not match its type or the record count</source>
        <translation>Field '%s': its values do not match its type or the record count</translation>
    </message>
    <message>
        <source>'%s' is not a valid floating point value</source>
        <translation>'%s' is not a valid floating point value</translation>
    </message>
    <message>
        <source>'%s' is not a valid integer value</source>
        <translation>'%s' is not a valid integer value</translation>
    </message>
    <message>
        <source>Cannot assign a %s to a %s</source>
        <translation>Cannot assign a %s to a %s</translation>
    </message>
    <message>
        <source>Line %d: class '%s' not found</source>
        <translation>Line %d: class '%s' not found</translation>
    </message>
    <message>
        <source>expected '%s' but found '%s'</source>
        <translation>expected '%s' but found '%s'</translation>
    </message>
    <message>
        <source>expected end of text but found %s</source>
        <translation>expected end of text but found %s</translation>
    </message>
    <message>
        <source>a component name</source>
        <translation>a component name</translation>
    </message>
    <message>
        <source>a class name</source>
        <translation>a class name</translation>
    </message>
    <message>
        <source>a component named '%s' already exists</source>
        <translation>a component named '%s' already exists</translation>
    </message>
    <message>
        <source>unexpected end of text</source>
        <translation>unexpected end of text</translation>
    </message>
    <message>
        <source>unresolved reference '%s'</source>
        <translation>unresolved reference '%s'</translation>
    </message>
    <message>
        <source>reference '%s' is not a %s</source>
        <translation>reference '%s' is not a %s</translation>
    </message>
    <message>
        <source>a property name</source>
        <translation>a property name</translation>
    </message>
    <message>
        <source>property '%s' does not exist in %s</source>
        <translation>property '%s' does not exist in %s</translation>
    </message>
    <message>
        <source>property '%s' of %s is nil</source>
        <translation>property '%s' of %s is nil</translation>
    </message>
    <message>
        <source>property '%s' of %s has a type that a form cannot hold</source>
        <translation>property '%s' of %s has a type that a form cannot hold</translation>
    </message>
    <message>
        <source>property '%s' of %s is read-only</source>
        <translation>property '%s' of %s is read-only</translation>
    </message>
    <message>
        <source>property '%s' of %s cannot be set</source>
        <translation>property '%s' of %s cannot be set</translation>
    </message>
    <message>
        <source>expected %s but found %s</source>
        <translation>expected %s but found %s</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>an integer</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>True or False</source>
        <translation>True or False</translation>
    </message>
    <message>
        <source>an identifier</source>
        <translation>an identifier</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>a value</translation>
    </message>
    <message>
        <source>'%s' is not a value of %s</source>
        <translation>'%s' is not a value of %s</translation>
    </message>
    <message>
        <source>%s is out of range for property '%s'</source>
        <translation>%s is out of range for property '%s'</translation>
    </message>
    <message>
        <source>an identifier or an integer</source>
        <translation>an identifier or an integer</translation>
    </message>
    <message>
        <source>'%1' is not a valid date and time</source>
        <translation>'%1' is not a valid date and time</translation>
    </message>
    <message>
        <source>Invalid variant operation: %1 of type (%2) and type (%3)</source>
        <translation>Invalid variant operation: %1 of type (%2) and type (%3)</translation>
    </message>
    <message>
        <source>Variant overflow: %1 + %2 leaves the currency range</source>
        <translation>Variant overflow: %1 + %2 leaves the currency range</translation>
    </message>
    <message>
        <source>Could not convert variant %1of type (%2) into type (%3)</source>
        <translation>Could not convert variant %1of type (%2) into type (%3)</translation>
    </message>
    <message>
        <source>Variant overflow: could not convert variant '%1' of type (%2) into type (%3)</source>
        <translation>Variant overflow: could not convert variant '%1' of type (%2) into type (%3)</translation>
    </message>
    <message>
        <source>Variant is not an array</source>
        <translation>Variant is not an array</translation>
    </message>
    <message>
        <source>Variant or safe array index out of bounds: %1 (bounds %2..%3)</source>
        <translation>Variant or safe array index out of bounds: %1 (bounds %2..%3)</translation>
    </message>
    <message>
        <source>Floating point division by zero</source>
        <translation>Floating point division by zero</translation>
    </message>
    <message>
        <source>'%s' is not a valid identifier</source>
        <translation>'%s' is not a valid identifier</translation>
    </message>
    <message>
        <source>Component name '%s' is not a valid identifier</source>
        <translation>Component name '%s' is not a valid identifier</translation>
    </message>
    <message>
        <source>Cannot write property '%s' of %s: a form cannot hold a %s</source>
        <translation>Cannot write property '%s' of %s: a form cannot hold a %s</translation>
    </message>
    <message>
        <source>Cannot write property '%s': %s is not a value of %s</source>
        <translation>Cannot write property '%s': %s is not a value of %s</translation>
    </message>
    <message>
        <source>Cannot write a reference to a component without a name (property '%s' of %s)</source>
        <translation>Cannot write a reference to a component without a name (property '%s' of %s)</translation>
    </message>
    <message>
        <source>Property '%s' must write exactly one value</source>
        <translation>Property '%s' must write exactly one value</translation>
    </message>
    <message>
        <source>A value was written outside a property</source>
        <translation>A value was written outside a property</translation>
    </message>
    <message>
        <source>A list was closed that was not open</source>
        <translation>A list was closed that was not open</translation>
    </message>
</context>
<context>
    <name>pivra::ProgressMessages</name>
    <message>
        <source>建置資料中...</source>
        <translation>Building the data...</translation>
    </message>
    <message>
        <source>搜尋資料中...</source>
        <translation>Reading the data...</translation>
    </message>
    <message>
        <source>群組資料中 ...</source>
        <translation>Grouping the data...</translation>
    </message>
    <message>
        <source>the server is grouping</source>
        <translation>the server is grouping</translation>
    </message>
    <message>
        <source>你放棄了資料統計.</source>
        <translation>You cancelled the build.</translation>
    </message>
</context>
<context>
    <name>pivra::QueryMessages</name>
    <message>
        <source>An expression cannot be used for a grouping field</source>
        <translation>An expression cannot be used for a grouping field</translation>
    </message>
    <message>
        <source>No argument provided for an operator or summary</source>
        <translation>No argument provided for an operator or summary</translation>
    </message>
    <message>
        <source>One or more fields of a type which cannot be tabulated were removed from the query.</source>
        <translation>One or more fields of a type which cannot be tabulated were removed from the query.</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
</context>
<context>
    <name>pivra::Sample</name>
    <message>
        <source>Sample orders: year %1 is out of range</source>
        <translation>Sample orders: year %1 is out of range</translation>
    </message>
    <message>
        <source>Cannot write sample orders to "%s": %s</source>
        <translation>Cannot write sample orders to "%s": %s</translation>
    </message>
    <message>
        <source>Sample orders need a count of 0 or more, at least one customer and at least one year</source>
        <translation>Sample orders need a count of 0 or more, at least one customer and at least one year</translation>
    </message>
    <message>
        <source>Cannot load sample orders into "%s": %s</source>
        <translation>Cannot load sample orders into "%s": %s</translation>
    </message>
</context>
<context>
    <name>pivra::Source</name>
    <message>
        <source>%s value %s is out of range</source>
        <translation>%s value %s is out of range</translation>
    </message>
    <message>
        <source>Rows sorted by value, ascending</source>
        <translation>Rows sorted by value, ascending</translation>
    </message>
    <message>
        <source>Rows sorted by value, descending</source>
        <translation>Rows sorted by value, descending</translation>
    </message>
    <message>
        <source>Cannot write "%s": %s</source>
        <translation>Cannot write "%s": %s</translation>
    </message>
    <message>
        <source>the view has %1 rows; a sheet holds %2</source>
        <translation>the view has %1 rows; a sheet holds %2</translation>
    </message>
    <message>
        <source>the view has %1 columns; a sheet holds %2</source>
        <translation>the view has %1 columns; a sheet holds %2</translation>
    </message>
    <message>
        <source>the cube has more cells than a sheet's %1 rows</source>
        <translation>the cube has more cells than a sheet's %1 rows</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>DimensionInfo holds %s integers, but DimensionCount %s needs %s</source>
        <translation>DimensionInfo holds %s integers, but DimensionCount %s needs %s</translation>
    </message>
    <message>
        <source>MemberSorts: '%s' is not a member order</source>
        <translation>MemberSorts: '%s' is not a member order</translation>
    </message>
    <message>
        <source>MemberTops: %s is not a count of members</source>
        <translation>MemberTops: %s is not a count of members</translation>
    </message>
    <message>
        <source>MemberFilters: a filter keeps %s members; it must keep one</source>
        <translation>MemberFilters: a filter keeps %s members; it must keep one</translation>
    </message>
    <message>
        <source>MemberFilters: the filter of '%s' lists fewer than %s members</source>
        <translation>MemberFilters: the filter of '%s' lists fewer than %s members</translation>
    </message>
    <message>
        <source>ShowValuesAs: '%s' is not a way to show values</source>
        <translation>ShowValuesAs: '%s' is not a way to show values</translation>
    </message>
    <message>
        <source>The records of %s cannot be selected: %s</source>
        <translation>The records of %s cannot be selected: %s</translation>
    </message>
    <message>
        <source>its binning is the application's own</source>
        <translation>its binning is the application's own</translation>
    </message>
    <message>
        <source>The records cannot be selected: the source shows no cube</source>
        <translation>The records cannot be selected: the source shows no cube</translation>
    </message>
    <message>
        <source>The records cannot be selected: the dataset is closed</source>
        <translation>The records cannot be selected: the dataset is closed</translation>
    </message>
    <message>
        <source>The records cannot be selected from this dataset</source>
        <translation>The records cannot be selected from this dataset</translation>
    </message>
    <message>
        <source>row error</source>
        <translation>row error</translation>
    </message>
    <message>
        <source>its bins hold values of another type than its field</source>
        <translation>its bins hold values of another type than its field</translation>
    </message>
</context>
<context>
    <name>pivra::SqlParserMessages</name>
    <message>
        <source>No SQL statement given</source>
        <translation>No SQL statement given</translation>
    </message>
    <message>
        <source>Cannot parse the statement "%s": %s at character %d</source>
        <translation>Cannot parse the statement "%s": %s at character %d</translation>
    </message>
    <message>
        <source>Cannot parse the statement "%s": %s</source>
        <translation>Cannot parse the statement "%s": %s</translation>
    </message>
    <message>
        <source>The text "%s" holds more than one statement</source>
        <translation>The text "%s" holds more than one statement</translation>
    </message>
    <message>
        <source>The statement "%s" is not a SELECT statement</source>
        <translation>The statement "%s" is not a SELECT statement</translation>
    </message>
    <message>
        <source>The statement "%s" combines queries by UNION, INTERSECT or EXCEPT; only a single SELECT can be analysed</source>
        <translation>The statement "%s" combines queries by UNION, INTERSECT or EXCEPT; only a single SELECT can be analysed</translation>
    </message>
    <message>
        <source>The statement "%s" holds a NUL character</source>
        <translation>The statement "%s" holds a NUL character</translation>
    </message>
    <message>
        <source>GROUP BY position %d is not in the select list of the statement "%s"</source>
        <translation>GROUP BY position %d is not in the select list of the statement "%s"</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
</context>
<context>
    <name>pivra::TAnalysisCaptions</name>
    <message>
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Top N...</source>
        <translation>Top N...</translation>
    </message>
    <message>
        <source>Filter...</source>
        <translation>Filter...</translation>
    </message>
    <message>
        <source>Show values as</source>
        <translation>Show values as</translation>
    </message>
    <message>
        <source>Member order</source>
        <translation>Member order</translation>
    </message>
    <message>
        <source>Label ascending</source>
        <translation>Label ascending</translation>
    </message>
    <message>
        <source>Label descending</source>
        <translation>Label descending</translation>
    </message>
    <message>
        <source>Value ascending</source>
        <translation>Value ascending</translation>
    </message>
    <message>
        <source>Value descending</source>
        <translation>Value descending</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>% of grand total</source>
        <translation>% of grand total</translation>
    </message>
    <message>
        <source>% of row total</source>
        <translation>% of row total</translation>
    </message>
    <message>
        <source>% of column total</source>
        <translation>% of column total</translation>
    </message>
    <message>
        <source>% of parent total</source>
        <translation>% of parent total</translation>
    </message>
    <message>
        <source>Running total down the rows</source>
        <translation>Running total down the rows</translation>
    </message>
    <message>
        <source>Running total along the columns</source>
        <translation>Running total along the columns</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Bottom (least values)</source>
        <translation>Bottom (least values)</translation>
    </message>
    <message>
        <source>Members shown in each run:</source>
        <translation>Members shown in each run:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1 of %2 kept</source>
        <translation>%1 of %2 kept</translation>
    </message>
</context>
<context>
    <name>pivra::TCommandLine</name>
    <message>
        <source>print this help and exit</source>
        <translation>print this help and exit</translation>
    </message>
    <message>
        <source>print the version and exit</source>
        <translation>print the version and exit</translation>
    </message>
    <message>
        <source>unknown argument %1</source>
        <translation>unknown argument %1</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 takes no value</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>unknown language '%1' for --lang (a language such as en or zh_TW, or C)</source>
        <translation>unknown language '%1' for --lang (a language such as en or zh_TW, or C)</translation>
    </message>
</context>
<context>
    <name>pivra::TCustomPivraGrid</name>
    <message>
        <source>The cube is not built</source>
        <translation>The cube is not built</translation>
    </message>
    <message>
        <source>小計 開/關</source>
        <translation>Subtotals</translation>
    </message>
    <message>
        <source>統計表格式設定..</source>
        <translation>Edit Cube...</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Copy All</translation>
    </message>
    <message>
        <source>顯示原始資料及小計</source>
        <translation>Details and subtotal</translation>
    </message>
    <message>
        <source>只顯示原始資料</source>
        <translation>Details only</translation>
    </message>
    <message>
        <source>只顯示小計</source>
        <translation>Subtotal only</translation>
    </message>
    <message>
        <source>只看這個資料</source>
        <translation>Show only this</translation>
    </message>
    <message>
        <source>Cannot print the grid</source>
        <translation>Cannot print the grid</translation>
    </message>
    <message>
        <source>Cannot write "%s": %s</source>
        <translation>Cannot write "%s": %s</translation>
    </message>
    <message>
        <source>Fit columns</source>
        <translation>Fit columns</translation>
    </message>
</context>
<context>
    <name>pivra::TPivotAnalysis</name>
    <message>
        <source>其他</source>
        <translation>Others</translation>
    </message>
</context>
<context>
    <name>pivra::TPivotButton</name>
    <message>
        <source>所有值</source>
        <translation>All values</translation>
    </message>
    <message>
        <source> (filter: %1 of %2 kept)</source>
        <translation> (filter: %1 of %2 kept)</translation>
    </message>
    <message>
        <source>未啟用之統計軸</source>
        <translation>Inactive dimension</translation>
    </message>
    <message>
        <source>移到'列'群組</source>
        <translation>Move to columns</translation>
    </message>
    <message>
        <source>移到'行'群組</source>
        <translation>Move to rows</translation>
    </message>
    <message>
        <source>拆細</source>
        <translation>Drill down</translation>
    </message>
    <message>
        <source>打開統計軸</source>
        <translation>Open dimension</translation>
    </message>
    <message>
        <source>需求之資訊無法載入. </source>
        <translation>The information asked for cannot be loaded. </translation>
    </message>
</context>
<context>
    <name>pivra::TPivraGraph</name>
    <message>
        <source>其他</source>
        <translation>Others</translation>
    </message>
</context>
<context>
    <name>pivra::TPivraSource</name>
    <message>
        <source>超出範圍</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>「%s」的篩選必須至少保留一個成員</source>
        <translation>The filter of “%s” must keep at least one member</translation>
    </message>
    <message>
        <source>前 N 項的 N 必須至少為 1: %s</source>
        <translation>The N of a top N must be at least 1: %s</translation>
    </message>
</context>
<context>
    <name>pivra::TProgressForm</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>pivra::TQsxCubeEditor</name>
    <message>
        <source>Pivra Cube Editor</source>
        <translation>Pivra Cube Editor</translation>
    </message>
    <message>
        <source>Dimension Settings</source>
        <translation>Dimension Settings</translation>
    </message>
    <message>
        <source>Memory Control</source>
        <translation>Memory Control</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Available &amp;Fields</source>
        <translation>Available &amp;Fields</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Dimension</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>GenericAgg</source>
        <translation>GenericAgg</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>As Needed</source>
        <translation>As Needed</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Control of when the information for this field is loaded</source>
        <translation>Control of when the information for this field is loaded</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Quarter</source>
        <translation>Quarter</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Single Value</source>
        <translation>Single Value</translation>
    </message>
    <message>
        <source>Group values for this field into ranges</source>
        <translation>Group values for this field into ranges</translation>
    </message>
    <message>
        <source>Starting value for date ranges, Intial value for single valued dimensions</source>
        <translation>Starting value for date ranges, initial value for single-valued dimensions</translation>
    </message>
    <message>
        <source>Fieldname (for a summary, the original field used to calculate the summary)</source>
        <translation>Fieldname (for a summary, the original field used to calculate the summary)</translation>
    </message>
    <message>
        <source>Display &amp;Name</source>
        <translation>Display &amp;Name</translation>
    </message>
    <message>
        <source>&amp;Type</source>
        <translation>&amp;Type</translation>
    </message>
    <message>
        <source>&amp;Active Type</source>
        <translation>&amp;Active Type</translation>
    </message>
    <message>
        <source>For&amp;mat</source>
        <translation>For&amp;mat</translation>
    </message>
    <message>
        <source>&amp;Grouping</source>
        <translation>&amp;Grouping</translation>
    </message>
    <message>
        <source>&amp;Initial Value</source>
        <translation>&amp;Initial Value</translation>
    </message>
    <message>
        <source>&amp;Base Field</source>
        <translation>&amp;Base Field</translation>
    </message>
    <message>
        <source>Cube Maximums</source>
        <translation>Cube Maximums</translation>
    </message>
    <message>
        <source>Limit on the number of dimensions which can be loaded at one time</source>
        <translation>Limit on the number of dimensions which can be loaded at one time</translation>
    </message>
    <message>
        <source>Limit on the number of summaries which can be loaded at one time</source>
        <translation>Limit on the number of summaries which can be loaded at one time</translation>
    </message>
    <message>
        <source>Limit on the number of storage cells which can be loaded at one time</source>
        <translation>Limit on the number of storage cells which can be loaded at one time</translation>
    </message>
    <message>
        <source>&amp;Dimensions</source>
        <translation>&amp;Dimensions</translation>
    </message>
    <message>
        <source>&amp;Summaries</source>
        <translation>&amp;Summaries</translation>
    </message>
    <message>
        <source>&amp;Cells</source>
        <translation>&amp;Cells</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Active+Needed</source>
        <translation>Active+Needed</translation>
    </message>
    <message>
        <source>&amp;Get Cell Counts</source>
        <translation>&amp;Get Cell Counts</translation>
    </message>
    <message>
        <source>Run a query to fetch information required to estimate cell usage</source>
        <translation>Run a query to fetch information required to estimate cell usage</translation>
    </message>
    <message>
        <source>Designer Data Options</source>
        <translation>Designer Data Options</translation>
    </message>
    <message>
        <source>Control whether to load the pivra cube at design time</source>
        <translation>Control whether to load the pivra cube at design time</translation>
    </message>
    <message>
        <source>Display Dimension &amp;Names</source>
        <translation>Display Dimension &amp;Names</translation>
    </message>
    <message>
        <source>Display Names and &amp;Values</source>
        <translation>Display Names and &amp;Values</translation>
    </message>
    <message>
        <source>Display Names, Values, and &amp;Totals</source>
        <translation>Display Names, Values, and &amp;Totals</translation>
    </message>
    <message>
        <source>&amp;Run Time Display Only</source>
        <translation>&amp;Run Time Display Only</translation>
    </message>
</context>
<context>
    <name>pivra::TRecordsWindow</name>
    <message>
        <source>Show records</source>
        <translation>Show records</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 of %2 records</source>
        <translation>%1 of %2 records</translation>
    </message>
    <message>
        <source> · sum of %1: %2 · cell: %3</source>
        <translation> · sum of %1: %2 · cell: %3</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>pivra::TViewTable</name>
    <message>
        <source>小計/總計</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>pivra::Ui</name>
    <message>
        <source>(空白)</source>
        <translation>(blank)</translation>
    </message>
    <message>
        <source>event '%s' of %s cannot be bound in a form</source>
        <translation>event '%s' of %s cannot be bound in a form</translation>
    </message>
    <message>
        <source>method '%s' does not take the parameters of %s</source>
        <translation>method '%s' does not take the parameters of %s</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>An unknown error occurred</source>
        <translation>An unknown error occurred</translation>
    </message>
</context>
</TS>
