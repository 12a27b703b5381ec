// The analyst's settings on a source: member orders, top and bottom N with "其他", member filters
// on open, closed and drilled dimensions with every summary kind, values shown as shares and
// running totals, their notifications, and the settings kept across pivots and rebuilds. Every
// expected value is computed here from the records themselves, not by the code under test.

#include "sourcetesting.h"

#include "support/messageof.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace pivra {

namespace {

// ---- The records and what they sum to

struct TOrder {
    QString Region, Product;
    int Year;
    double Amount;
};

// Listed alphabetically, which is also the cube's member order. Several tests use these lists as
// the expected unsorted axis, so a new entry must keep the order.
const QStringList kRegions = {"East", "North", "South", "West"};
const QStringList kProducts = {"Apple", "Fig", "Pear"};
const int kYears[] = {2019, 2020, 2021};

// Deterministic orders over every region, product and year, except that North sold nothing in
// 2019 and South no Fig (empty cells), with amounts that differ enough to rank.
std::vector<TOrder> MakeOrders() {
    std::vector<TOrder> orders;
    // A linear congruential generator in uint32_t: overflow wraps modulo 2^32 by definition, so
    // the records are the same on each platform and run.
    uint32_t seed = 7;
    for (int k = 0; k < 90; ++k) {
        seed = seed * 1103515245u + 12345u;
        // Each field takes its own shift of the seed, so that region, product, year and amount do
        // not move in step.
        const QString region = kRegions[int((seed >> 8) % 4)];
        const QString product = kProducts[int((seed >> 12) % 3)];
        const int year = kYears[(seed >> 16) % 3];
        // Skipped after the seed has advanced, so the gaps do not alter the other records; they
        // only leave fewer than 90.
        if ((region == "North" && year == 2019) || (region == "South" && product == "Fig"))
            continue;
        // The remainder is 0 to 96, so amounts are whole numbers from 1 to 97 and their sums are
        // exact in a double.
        orders.push_back({region, product, year, double(1 + (seed >> 20) % 97)});
    }
    return orders;
}

// Which records a cell takes: per field the texts allowed (a field left out allows all).
using TWhere = std::map<QString, QSet<QString>>;

// A name other than Region or Product is read as the year, so a misspelt field would silently
// compare years.
QString FieldText(const TOrder& Order, const QString& Field) {
    if (Field == "Region") return Order.Region;
    if (Field == "Product") return Order.Product;
    return QString::number(Order.Year);
}

// Fields are combined with "and", the texts within a field with "or": {Region: East, West; Year:
// 2020} takes the 2020 orders of both regions. An empty TWhere takes all records.
bool Matches(const TOrder& Order, const TWhere& Where) {
    for (const auto& [field, texts] : Where)
        if (!texts.contains(FieldText(Order, field))) return false;
    return true;
}

// In the order of the cube's summaries.
enum TKind { kSum, kMin, kMax, kCount, kAverage };

// The summary of Kind over the matching records; nullopt when none matches.
std::optional<double> Expected(const std::vector<TOrder>& Orders, const TWhere& Where,
                               TKind Kind = kSum) {
    // The infinities give way to the first matching amount, so low and high need no special first
    // step.
    double sum = 0, low = INFINITY, high = -INFINITY;
    int count = 0;
    for (const TOrder& order : Orders) {
        if (!Matches(order, Where)) continue;
        sum += order.Amount;
        low = std::min(low, order.Amount);
        high = std::max(high, order.Amount);
        ++count;
    }
    // No record is kept apart from a sum of zero: nullopt stands for a cell that must be shown
    // empty. It also keeps the average from dividing by zero.
    if (count == 0) return std::nullopt;
    switch (Kind) {
    case kSum:
        return sum;
    case kCount:
        return count;
    case kMin:
        return low;
    case kMax:
        return high;
    case kAverage:
        return sum / count;
    }
    return std::nullopt;
}

// ---- The cube: Region, Product, Year; sum, minimum, maximum and count of Amount, its average

class TOrdersCube {
public:
    // The three dimensions are added first and in the order of kRegion, kProduct and kYear, and
    // the summaries in the order of TKind. The tests use these constants as indexes, so the order
    // here must follow them.
    TOrdersCube() : Orders(MakeOrders()) {
        Data.setObjectName("Orders");
        Data.AddField("Region", ftString, 10);
        Data.AddField("Product", ftString, 10);
        Data.AddField("Year", ftInteger);
        Data.AddField("Amount", ftFloat);
        Data.AddField("Lo", ftFloat);
        Data.AddField("Hi", ftFloat);
        Data.AddField("N", ftInteger);
        TCubeDims map;
        AddItem(map, "Region", dimDimension);
        AddItem(map, "Product", dimDimension);
        AddItem(map, "Year", dimDimension);
        AddItem(map, "Amount", dimSum);
        // Minimum and maximum get fields of their own, Lo and Hi, which Open fills with the same
        // amount as Amount.
        AddItem(map, "Lo", dimMin);
        AddItem(map, "Hi", dimMax);
        AddItem(map, "N", dimCount).SetBaseName("Amount");
        TCubeDim& average = AddItem(map, "Amount的平均值", dimAverage);
        average.SetBaseName("Amount");
        average.SetDerivedFrom(3);
        Cube.setObjectName("Cube");
        Cube.SetShowProgressDialog(false);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Data);
    }
    // Reloads the data set with the records that Keep accepts, or with all of them when Keep is
    // empty. Orders itself stays complete, so expected values computed from it after a filtered
    // Open would still include the records left out.
    void Open(const std::function<bool(const TOrder&)>& Keep = {}) {
        Data.Close();
        Data.EmptyDataSet();
        // The values are appended by position and must follow the AddField calls: Region, Product,
        // Year, Amount, Lo, Hi, N.
        for (const TOrder& o : Orders)
            if (!Keep || Keep(o))
                Data.AppendRecord({Variant(o.Region), Variant(o.Product), Variant(o.Year),
                                   Variant(o.Amount), Variant(o.Amount), Variant(o.Amount),
                                   Variant(int32_t(1))});
        Data.Open();
    }

    // Data is declared before Cube because Cube is given a pointer to it: members are destroyed in
    // reverse, so the cube goes first.
    std::vector<TOrder> Orders;
    TMemoryDataSet Data;
    TPivraCube Cube;
};

// Dimension numbers in the cube, not levels on an axis. They also index kFields, so both must stay
// in the same order.
constexpr int32_t kRegion = 0, kProduct = 1, kYear = 2;
const QStringList kFields = {"Region", "Product", "Year"};

// ---- Reading the view by its labels

// One position of an axis as its member texts, outermost first, "T" where it totals.
QStringList PositionLabels(const TPivraSource& Source, TDimGroup Group, int32_t Position) {
    QStringList labels;
    // Only open dimensions have a level in the headers; a closed one gives no label.
    const int32_t levels = Group == dgRows ? Source.OpenRowDims() : Source.OpenColDims();
    for (int32_t level = 0; level < levels; ++level) {
        bool isTotal = false, isStart = false;
        // Three steps lead to a text: the header gives a member number at this level,
        // FindDimension tells which cube dimension the level shows, and GetMemberName looks the
        // number up there. On a total there is no member to look up, and "T" stays.
        const int32_t member = Source.GetHeaderMember(Group, level, Position, isTotal, isStart);
        QString text = "T";
        if (!isTotal) Source.GetMemberName(Source.FindDimension(Group, level, true), member, text);
        labels << text;
    }
    return labels;
}

// With Region and Product open, the rows read like East/Apple, East/T and, at the end, T/T.
QStringList AxisLabels(const TPivraSource& Source, TDimGroup Group) {
    QStringList out;
    const int32_t count = Group == dgRows ? Source.RowCount() : Source.ColCount();
    for (int32_t position = 0; position < count; ++position)
        out << PositionLabels(Source, Group, position).join("/");
    return out;
}

// The records of a position: each level's member, the folded members of a "其他" (Others gives
// them per label path), every kept member where it totals.
void AddPosition(const TPivraSource& Source, TDimGroup Group, int32_t Position,
                 const std::map<QString, QSet<QString>>& Kept, TWhere& Where,
                 const std::map<QString, QSet<QString>>& Others) {
    // Translates labels back into a record filter, so the expected value comes from the records
    // and not from the view's own numbers.
    const QStringList labels = PositionLabels(Source, Group, Position);
    for (int32_t level = 0; level < labels.size(); ++level) {
        const QString field = kFields[Source.FindDimension(Group, level, true)];
        // A total sets nothing for its field, which allows all its members unless Kept narrows it
        // below.
        if (labels[level] == "T") continue;
        // The key is the label path down to this level, such as East/其他, because each outer member
        // folds a different set. A path missing from Others makes at() throw and so fails the
        // test.
        if (labels[level] == QString::fromUtf8("其他"))
            Where[field] = Others.at(labels.mid(0, level + 1).join("/"));
        else
            Where[field] = {labels[level]};
    }
    // Only fields still without an entry take the filter: totals and dimensions that are closed or
    // on the other axis. A member named by a label stays as it is.
    for (const auto& [field, texts] : Kept)
        if (!Where.count(field)) Where[field] = texts;
}

// Every cell of the view checked against the records: Kind over what the cell's positions and
// the filters (Kept) take.
void ExpectCellsMatchRecords(TPivraSource& Source, const std::vector<TOrder>& Orders,
                             const std::map<QString, QSet<QString>>& Kept, TKind Kind = kSum,
                             const std::map<QString, QSet<QString>>& Others = {}) {
    for (int32_t row = 0; row < Source.RowCount(); ++row)
        for (int32_t col = 0; col < Source.ColCount(); ++col) {
            TWhere where;
            // The rows go first and bring the filters of all fields with them. The columns then
            // replace the entry of their own field where they show a member, while on a total
            // column the filter set here stays.
            AddPosition(Source, dgRows, row, Kept, where, Others);
            AddPosition(Source, dgColumns, col, {}, where, Others);
            const std::optional<double> expected = Expected(Orders, where, Kind);
            Variant value;
            QString text;
            int32_t totals = 0;
            Source.GetValue(row, col, value, totals);
            Source.GetValueText(row, col, text, totals);
            // Names the cell by its labels, as in "North/T x 2020", so that a failure can be
            // traced to records.
            const std::string at =
                (AxisLabels(Source, dgRows)[row] + " x " + AxisLabels(Source, dgColumns)[col])
                    .toStdString();
            // A cell without records must have no text and also report itself empty; its value is
            // not compared.
            if (!expected) {
                EXPECT_TRUE(text.isEmpty()) << at << ": " << text.toStdString();
                EXPECT_TRUE(Source.IsEmptyCell(row, col)) << at;
                continue;
            }
            EXPECT_FALSE(text.isEmpty()) << at;
            EXPECT_NEAR(value.AsDouble(), *expected, 1e-9) << at;
        }
}

// Rows Region (open) and Product (closed), columns Year (open), from the first layout (Region
// open on the columns, Product open and Year closed on the rows).
void RegionsByYears(TPivraSource& Source) {
    // The steps depend on each other, since each position refers to the layout left by the step
    // before. The rows go from Product, Year to Region, Year to Region, Product, while the columns
    // go from Region to Product to Year.
    Source.SwapDimensions(dgColumns, dgRows, false, 0, 0); // Region <-> Product
    Source.SwapDimensions(dgColumns, dgRows, false, 1, 0); // Product <-> Year
    Source.CollapseAfter(dgRows, 0, false);                // Product closes
    Source.ToggleDimension(dgColumns, 0, false);           // Year opens
}

// Gives each test an opened cube, a view with regions on the rows and years on the columns, and an
// empty event log. The log is filled through RecordEvents and Link, so a test can tell whether a
// setting was announced.
class AnalysisTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        // The cube is filled before the source is attached, so the view starts from real members
        // and can be pivoted at once.
        Orders.Open();
        Source.SetPivraCube(&Orders.Cube);
        // One summary for each TKind, whose values are passed to SetCurrentSummary as indexes.
        ASSERT_EQ(Orders.Cube.SummaryCount(), 5);
        RegionsByYears(Source);
        ASSERT_EQ(Source.FindDimension(dgRows, 0, true), kRegion);
        ASSERT_EQ(Source.FindDimension(dgColumns, 0, true), kYear);
        ASSERT_EQ(Source.GetDimState(kProduct), psClosed);
        RecordEvents(Source, Log);
        Link.SetPivraSource(&Source);
        // Last step: drops what attaching the recorders may have logged, so a test's log starts
        // with its own changes.
        Log.clear();
    }
    void TearDown() override {
        // Detached while the source and the log still exist.
        Link.SetPivraSource(nullptr);
        TFixedSettingsTest::TearDown();
    }
    // Region's members by the records' sum over Where, in the order a value sort gives.
    QStringList RegionsByValue(bool Descending, const TWhere& Where = {}) {
        QStringList regions = kRegions;
        // A stable sort starting from member order leaves regions with equal sums in that order,
        // in both directions. A region without records under Where ranks as 0.
        std::stable_sort(regions.begin(), regions.end(), [&](const QString& a, const QString& b) {
            TWhere wa = Where, wb = Where;
            wa["Region"] = {a};
            wb["Region"] = {b};
            const double va = Expected(Orders.Orders, wa).value_or(0);
            const double vb = Expected(Orders.Orders, wb).value_or(0);
            return Descending ? va > vb : va < vb;
        });
        return regions;
    }

    // The order of these members matters: the source uses the cube in Orders, and Link refers to
    // Log. Each is declared after what it uses and so is destroyed before it.
    TOrdersCube Orders;
    TPivraSource Source;
    QStringList Log;
    TRecordingLink Link{Log, "link"};
};

// ---- Sorting

TEST_F(AnalysisTest, RowsSortByLabelAndByValueWithTheTotalLast) {
    const QStringList byValue = RegionsByValue(false);
    QStringList byValueDesc = RegionsByValue(true);
    QStringList labelsDesc = kRegions;
    std::reverse(labelsDesc.begin(), labelsDesc.end());
    const struct {
        TMemberSort Sort;
        QStringList Rows;
    } cases[] = {{msLabelDesc, labelsDesc},
                 {msValueAsc, byValue},
                 {msValueDesc, byValueDesc},
                 {msLabelAsc, kRegions},
                 {msMemberOrder, kRegions}};
    // The cases run on the same source, so each sort has to replace the one before. Member order
    // comes last and must undo them all.
    for (const auto& c : cases) {
        SCOPED_TRACE(MemberSortWord(c.Sort).toStdString());
        Source.SetDimSort(kRegion, c.Sort);
        EXPECT_EQ(AxisLabels(Source, dgRows), c.Rows + QStringList{"T"});
        // A sort on Region must leave the other axis alone.
        EXPECT_EQ(AxisLabels(Source, dgColumns), (QStringList{"2019", "2020", "2021", "T"}));
        // Checks that the values moved along with their labels, not just that the headers changed.
        ExpectCellsMatchRecords(Source, Orders.Orders, {});
    }
}

TEST_F(AnalysisTest, TiesKeepMemberOrder) {
    // In the sales cube East and North both sum to 60, West to 90.
    TSalesCube sales;
    sales.Open();
    TPivraSource source;
    source.SetPivraCube(&sales.Cube);
    source.SwapDimensions(dgRows, dgColumns, false, 0, 0); // Region on the rows
    // Guards the literal 0 passed to SetDimSort below: in the sales cube, Region is dimension 0.
    ASSERT_EQ(source.FindDimension(dgRows, 0, true), 0);
    const auto rows = [&] {
        QStringList out;
        for (int32_t r = 0; r < source.RowCount(); ++r)
            out << PositionLabels(source, dgRows, r).join("/");
        return out;
    };
    source.SetDimSort(0, msValueDesc);
    // East stays ahead of North although the order is descending. Reversing the ascending result
    // would give West, North, East and break the tie the wrong way.
    EXPECT_EQ(rows(), (QStringList{"West", "East", "North", "T"}));
    source.SetDimSort(0, msValueAsc);
    EXPECT_EQ(rows(), (QStringList{"East", "North", "West", "T"}));
}

TEST_F(AnalysisTest, AnInnerSortOrdersEachOuterRunOnItsOwn) {
    Source.ToggleDimension(dgRows, 1, false); // Product opens under Region
    ASSERT_EQ(Source.FindDimension(dgRows, 1, true), kProduct);
    Source.SetDimSort(kProduct, msValueDesc);
    QStringList expected;
    for (const QString& region : kRegions) {
        QStringList products;
        // Products without records in a region get no row, as with Fig under South. Leaving them
        // out here also makes it valid to dereference Expected in the sort below.
        for (const QString& product : kProducts)
            if (Expected(Orders.Orders, {{"Region", {region}}, {"Product", {product}}}))
                products << product;
        // Ranked within this region alone, so the same product can stand at different places under
        // two regions.
        std::stable_sort(products.begin(), products.end(), [&](const QString& a, const QString& b) {
            return *Expected(Orders.Orders, {{"Region", {region}}, {"Product", {a}}}) >
                   *Expected(Orders.Orders, {{"Region", {region}}, {"Product", {b}}});
        });
        for (const QString& product : products)
            expected << region + "/" + product;
        // Each region's run closes with its own total, which the sort does not move; the grand
        // total T/T follows after the last run.
        expected << region + "/T";
    }
    expected << "T/T";
    EXPECT_EQ(AxisLabels(Source, dgRows), expected);
    ExpectCellsMatchRecords(Source, Orders.Orders, {});
}

// ---- Top and bottom N

TEST_F(AnalysisTest, TopAndBottomNFoldTheRestIntoOthersAndKeepTheTotals) {
    const struct {
        int32_t Count;
        bool Bottom;
        // Shown is Count limited to the four regions. With 4 or 9 nothing is left to fold, and no
        // "其他" row may appear.
        int32_t Shown; // members shown before "其他"
    } cases[] = {{2, false, 2}, {1, true, 1}, {3, false, 3}, {4, false, 4}, {9, true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Bottom ? "bottom " : "top ") << c.Count);
        Source.SetDimTop(kRegion, c.Count, c.Bottom);
        // A top list ranks from the largest sum, a bottom list from the smallest. For top 2, the
        // two largest regions are shown and the other two folded.
        QStringList ranked = RegionsByValue(!c.Bottom);
        const QStringList shown = ranked.mid(0, c.Shown);
        const QStringList folded = ranked.mid(c.Shown);
        QStringList expected;
        // The ranking only decides who is shown. The order on the axis is still member order,
        // because no sort is set.
        for (const QString& region : kRegions) // kept in member order
            if (shown.contains(region)) expected << region;
        if (!folded.isEmpty()) expected << QString::fromUtf8("其他");
        expected << "T";
        EXPECT_EQ(AxisLabels(Source, dgRows), expected);
        // The "其他" row must hold the sum of the folded regions, while T still covers all four.
        // Region is the only open row level, so the path is the label alone.
        ExpectCellsMatchRecords(
            Source, Orders.Orders, {}, kSum,
            {{QString::fromUtf8("其他"), QSet<QString>(folded.begin(), folded.end())}});
    }
    // A count of 0 switches the limit off and brings all regions back.
    Source.SetDimTop(kRegion, 0, false);
    EXPECT_EQ(AxisLabels(Source, dgRows), kRegions + QStringList{"T"});
    // The regions are members 0 to 3, so 4 is the first number past them. With nothing folded it
    // must not be taken for "其他".
    EXPECT_FALSE(Source.IsOthersMember(kRegion, 4));
}

TEST_F(AnalysisTest, TopNWorksWithinEachOuterRun) {
    Source.ToggleDimension(dgRows, 1, false); // Product under Region
    Source.SetDimTop(kProduct, 1, false);
    std::map<QString, QSet<QString>> others;
    QStringList expected;
    for (const QString& region : kRegions) {
        QStringList products;
        for (const QString& product : kProducts)
            if (Expected(Orders.Orders, {{"Region", {region}}, {"Product", {product}}}))
                products << product;
        // The ranking is repeated for each region, since the best product of one need not be the
        // best of another.
        std::stable_sort(products.begin(), products.end(), [&](const QString& a, const QString& b) {
            return *Expected(Orders.Orders, {{"Region", {region}}, {"Product", {a}}}) >
                   *Expected(Orders.Orders, {{"Region", {region}}, {"Product", {b}}});
        });
        // Relies on each region having at least one product with records; the generated orders
        // provide that.
        expected << region + "/" + products[0];
        // With a single product there is nothing to fold, so the region shows that product and its
        // total only.
        if (products.size() > 1) {
            expected << region + "/" + QString::fromUtf8("其他");
            // Keyed by region and label, as in East/其他, which is the path AddPosition looks up for
            // an inner level.
            others[region + "/" + QString::fromUtf8("其他")] =
                QSet<QString>(products.begin() + 1, products.end());
        }
        expected << region + "/T";
    }
    expected << "T/T";
    EXPECT_EQ(AxisLabels(Source, dgRows), expected);
    ExpectCellsMatchRecords(Source, Orders.Orders, {}, kSum, others);
}

TEST_F(AnalysisTest, ANegativeTopCountIsRefusedAndChangesNothing) {
    const QString message = MessageOf<Exception>([&] { Source.SetDimTop(kRegion, -1, false); });
    // The message has to quote the refused number, so the caller can see which value was wrong.
    EXPECT_TRUE(message.contains("-1")) << message.toStdString();
    // The refusal must come before anything is stored or announced: the count is still the initial
    // 0 and the log is still empty.
    EXPECT_EQ(Source.GetDimAnalysis(kRegion).TopCount, 0);
    EXPECT_TRUE(Log.isEmpty());
}

// ---- Filters

TEST_F(AnalysisTest, FiltersOnOpenClosedAndDrilledDimensionsWithEverySummaryKind) {
    const struct {
        const char* Name;
        std::function<void(TPivraSource&)> Pivot;
        int32_t Dim;
        QStringList Kept;
    } cases[] = {
        {"open rows", [](TPivraSource&) {}, kRegion, {"West", "East"}},
        {"open columns", [](TPivraSource&) {}, kYear, {"2021"}},
        {"closed", [](TPivraSource&) {}, kProduct, {"Apple", "Pear"}},
        {"drilled to all",
         [](TPivraSource& s) { s.DrillDimension(kProduct, -1); },
         kProduct,
         {"Fig"}},
    };
    const TKind kinds[] = {kSum, kMin, kMax, kCount, kAverage};
    for (const auto& c : cases) {
        // A fresh cube and source for each case, so that filters and pivots do not add up from one
        // case to the next.
        TOrdersCube orders;
        orders.Open();
        TPivraSource source;
        source.SetPivraCube(&orders.Cube);
        RegionsByYears(source);
        c.Pivot(source);
        source.SetDimFilter(c.Dim, c.Kept);
        EXPECT_EQ(source.GetKeptCount(c.Dim), c.Kept.size()) << c.Name;
        // Handed to the cell check as the filter on totals and on dimensions that show no label.
        // With Product closed and Fig left out, each cell must sum Apple and Pear only.
        const std::map<QString, QSet<QString>> kept = {
            {kFields[c.Dim], QSet<QString>(c.Kept.begin(), c.Kept.end())}};
        // The filter stays set while the summary changes, so each kind must respect it. Minimum,
        // maximum and average cannot be had by subtracting the dropped members from a total, as a
        // sum can.
        for (const TKind kind : kinds) {
            SCOPED_TRACE(testing::Message() << c.Name << ", summary " << int(kind));
            // Works because TKind is numbered in the order of the cube's summaries.
            source.SetCurrentSummary(int32_t(kind));
            ExpectCellsMatchRecords(source, orders.Orders, kept, kind);
        }
        // The filtered members leave the headers of their axis.
        if (c.Dim != kProduct) {
            // Product is left out because it has no open header level in these layouts; Region is
            // on the rows and Year on the columns.
            const TDimGroup group = c.Dim == kRegion ? dgRows : dgColumns;
            // Built in member order, not in the order of the filter's list: keeping {West, East}
            // must give East, West, T.
            QStringList expected;
            for (const QString& text :
                 c.Dim == kRegion ? kRegions : QStringList{"2019", "2020", "2021"})
                if (c.Kept.contains(text)) expected << text;
            EXPECT_EQ(AxisLabels(source, group), expected + QStringList{"T"}) << c.Name;
        }
    }
}

TEST_F(AnalysisTest, AFilterOffTheAxisDropsRowsLeftWithoutRecords) {
    // Only South sells no Fig: keeping Fig leaves South without records.
    Source.SetDimFilter(kProduct, {"Fig"});
    // South still exists as a member, but its row would hold only empty cells, so by default it is
    // left out.
    EXPECT_FALSE(AxisLabels(Source, dgRows).contains("South"));
    // With sparse rows on, the same filter must show the row although it has no records.
    Source.SetSparseRows(true);
    EXPECT_TRUE(AxisLabels(Source, dgRows).contains("South")) << "sparse rows keep it";
}

// A view without settings reads the cube's cells directly: the resolved settings exist only
// while some setting is in use, and go with the last one.
TEST_F(AnalysisTest, TheSettingsAreResolvedOnlyWhileOneIsInUse) {
    // Read through Peer because the view's results do not show whether the resolved settings
    // exist.
    EXPECT_FALSE(Peer(Source).AnalysisResolved());
    Source.SetDimFilter(kProduct, {"Fig"});
    EXPECT_TRUE(Peer(Source).AnalysisResolved());
    Source.SetDimSort(kRegion, msLabelDesc);
    Source.ClearDimFilter(kProduct);
    EXPECT_TRUE(Peer(Source).AnalysisResolved()) << "the sort is still in use";
    // The filter is already cleared, so returning the sort to member order removes the last
    // setting in use.
    Source.SetDimSort(kRegion, msMemberOrder);
    EXPECT_FALSE(Peer(Source).AnalysisResolved());
    // Showing values as shares counts as a setting as well, even with no sort, limit or filter on
    // any dimension.
    Source.SetShowValuesAs(svColumnTotal);
    EXPECT_TRUE(Peer(Source).AnalysisResolved());
    Source.SetShowValuesAs(svValue);
    EXPECT_FALSE(Peer(Source).AnalysisResolved());
}

TEST_F(AnalysisTest, AFilterThatKeepsNothingIsRefusedAndChangesNothing) {
    Source.SetDimFilter(kRegion, {"East", "West"});
    // Drops the events of the accepted filter, so the final log check sees only the refused calls.
    Log.clear();
    // An empty list and a list of unknown names come to the same thing: no member would be kept.
    // Both must be refused, with the dimension named in the message.
    for (const QStringList& kept : {QStringList{}, QStringList{"Nowhere"}}) {
        const QString message = MessageOf<Exception>([&] { Source.SetDimFilter(kRegion, kept); });
        EXPECT_TRUE(message.contains("Region")) << message.toStdString();
        // The filter set before the failed call must survive it, not be cleared or half replaced.
        EXPECT_EQ(Source.GetDimAnalysis(kRegion).Kept, (QStringList{"East", "West"}));
    }
    EXPECT_TRUE(Log.isEmpty());
    // Keeping all four regions is stored as no filter at all, so Kept holds no list rather than a
    // full one.
    Source.SetDimFilter(kRegion, kRegions);
    EXPECT_FALSE(Source.GetDimAnalysis(kRegion).Kept) << "keeping every member is no filter";
}

// ---- Show values as

TEST_F(AnalysisTest, ShowValuesAsSharesAndRunningTotals) {
    // Rows Region, columns Year; North has no 2019, an empty cell.
    const auto raw = [&](int32_t Row, int32_t Col) {
        TWhere where;
        AddPosition(Source, dgRows, Row, {}, where, {});
        AddPosition(Source, dgColumns, Col, {}, where, {});
        return Expected(Orders.Orders, where);
    };
    // The cell's record filter itself, for the cases that widen it before summing.
    const auto at = [&](int32_t Row, int32_t Col) {
        TWhere where;
        AddPosition(Source, dgRows, Row, {}, where, {});
        AddPosition(Source, dgColumns, Col, {}, where, {});
        return where;
    };
    // The totals are the last position of each axis, so these indexes serve as the bases of the
    // shares.
    const int32_t lastRow = Source.RowCount() - 1, lastCol = Source.ColCount() - 1;
    const struct {
        TShowValuesAs Mode;
        std::function<std::optional<double>(int32_t, int32_t)> Expect;
    } cases[] = {
        {svGrandTotal,
         [&](int32_t r, int32_t c) {
             // The total can be dereferenced when v has a value: a record in the cell is also a
             // record in its totals. An empty cell has no share, rather than a share of 0.
             auto v = raw(r, c);
             return v ? std::optional<double>(*v / *raw(lastRow, lastCol)) : std::nullopt;
         }},
        {svRowTotal,
         [&](int32_t r, int32_t c) {
             auto v = raw(r, c);
             return v ? std::optional<double>(*v / *raw(r, lastCol)) : std::nullopt;
         }},
        {svColumnTotal,
         [&](int32_t r, int32_t c) {
             auto v = raw(r, c);
             return v ? std::optional<double>(*v / *raw(lastRow, c)) : std::nullopt;
         }},
        {svParentTotal,
         [&](int32_t r, int32_t c) {
             // One level: the parent of a region is the total row; of the total row, the
             // columns' total.
             auto v = raw(r, c);
             // With one level on the rows, a region's share is taken of its column's total and the
             // total row's share of the grand total. In the corner cell this divides the grand
             // total by itself and gives 1.
             const double whole = r < lastRow ? *raw(lastRow, c) : *raw(lastRow, lastCol);
             return v ? std::optional<double>(*v / whole) : std::nullopt;
         }},
        {svRunningRows,
         [&](int32_t r, int32_t c) -> std::optional<double> {
             // An empty cell stays empty although the rows above it have something to add up:
             // North 2019 must not show East's sum.
             if (!raw(r, c)) return std::nullopt;
             // The total row is not part of the run; adding it to the regions above would count
             // them twice.
             if (r == lastRow) return raw(r, c);
             // Starts from the cell's own filter and widens only the region. In row 2 this takes
             // East, North and South and keeps the year of the column.
             TWhere where = at(r, c);
             where["Region"] = QSet<QString>(kRegions.begin(), kRegions.begin() + r + 1);
             return Expected(Orders.Orders, where);
         }},
        {svRunningColumns,
         [&](int32_t r, int32_t c) -> std::optional<double> {
             if (!raw(r, c)) return std::nullopt;
             // The total column likewise shows its own sum and does not continue the run of the
             // years.
             if (c == lastCol) return raw(r, c);
             TWhere where = at(r, c);
             QSet<QString> years;
             // Column c counts from 0, so c = 1 takes 2019 and 2020.
             for (int32_t k = 0; k <= c; ++k)
                 years << QString::number(kYears[k]);
             where["Year"] = years;
             return Expected(Orders.Orders, where);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ShowValuesAsWord(c.Mode).toStdString());
        Source.SetShowValuesAs(c.Mode);
        for (int32_t row = 0; row <= lastRow; ++row)
            for (int32_t col = 0; col <= lastCol; ++col) {
                Variant value, rawValue;
                QString text;
                int32_t totals = 0;
                Source.GetValue(row, col, value, totals);
                Source.GetValueText(row, col, text, totals);
                Source.GetRawValue(row, col, rawValue, totals);
                const std::optional<double> expected = c.Expect(row, col);
                SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
                // GetRawValue must ignore the display mode and give the sum of the records, or 0
                // for an empty cell.
                EXPECT_EQ(rawValue.AsDouble(), raw(row, col).value_or(0)) << "the raw value";
                if (!expected) {
                    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
                    continue;
                }
                EXPECT_NEAR(value.AsDouble(), *expected, 1e-9);
                // Shares are shown as a percentage with one decimal while the value stays a
                // fraction: 0.25 reads "25.0%".
                if (IsShareMode(c.Mode))
                    EXPECT_EQ(text, QString::number(*expected * 100, 'f', 1) + "%");
            }
    }
    // Row 1 is North and column 0 is 2019. The last mode set here is a running total, which must
    // not fill the gap.
    EXPECT_TRUE(Source.IsEmptyCell(1, 0)) << "North 2019 stays empty";

    // The totals kept for the shares of one summary are not another's: the summary shown
    // changes without a new view.
    const auto count = [&](int32_t Row, int32_t Col) {
        return Expected(Orders.Orders, at(Row, Col), kCount);
    };
    for (const TShowValuesAs mode : {svGrandTotal, svRowTotal, svColumnTotal, svParentTotal}) {
        SCOPED_TRACE(ShowValuesAsWord(mode).toStdString());
        // The order matters: the sums are shown and read in full first, so that the totals used as
        // bases are already held when the summary changes to the count below.
        Source.SetCurrentSummary(kSum);
        Source.SetShowValuesAs(mode);
        Variant value;
        int32_t totals = 0;
        for (int32_t row = 0; row <= lastRow; ++row) // every base of the sums kept
            for (int32_t col = 0; col <= lastCol; ++col)
                Source.GetValue(row, col, value, totals);
        Source.SetCurrentSummary(kCount);
        for (int32_t row = 0; row <= lastRow; ++row)
            for (int32_t col = 0; col <= lastCol; ++col) {
                // A cell without records has no share to compare, and skipping it keeps the
                // dereferences below valid.
                if (!count(row, col)) continue;
                // Picks the cell that a share is divided by. A column share goes to the total row
                // of its own column, a row share to the total column of its own row, and a grand
                // total share to the corner. A parent share uses the total row for a region and
                // the corner for the total row itself.
                const int32_t baseRow = mode == svColumnTotal || mode == svGrandTotal ||
                                                (mode == svParentTotal && row < lastRow)
                                            ? lastRow
                                            : row;
                const int32_t baseCol = mode == svRowTotal || mode == svGrandTotal ||
                                                (mode == svParentTotal && row == lastRow)
                                            ? lastCol
                                            : col;
                Source.GetValue(row, col, value, totals);
                // Both parts must be counts. For a cell with 3 of 12 records this is 0.25;
                // dividing by a sum left over from before would give another number.
                EXPECT_NEAR(value.AsDouble(), *count(row, col) / *count(baseRow, baseCol), 1e-9)
                    << "row " << row << " col " << col;
            }
    }
    Source.SetCurrentSummary(kSum);
}

// ---- Notifications and state

TEST_F(AnalysisTest, EachChangeIsOnePublicationAndNoChangeIsNone) {
    // The list is run in order and builds on itself: clearing the Year filter only counts as a
    // change because an earlier entry has set it.
    const std::vector<std::function<void()>> changes = {
        [&] { Source.SetDimSort(kRegion, msLabelDesc); },
        [&] { Source.SetDimTop(kRegion, 2, false); },
        [&] { Source.SetDimFilter(kYear, {"2020"}); },
        [&] { Source.SetShowValuesAs(svRowTotal); },
        [&] { Source.ClearDimFilter(kYear); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        Log.clear();
        changes[k]();
        EXPECT_EQ(Log, PublicationLog(nkLayoutChange)) << "change " << k;
        Log.clear();
        // The same call again meets a setting that already has this value, so nothing may be
        // announced.
        changes[k]();
        EXPECT_TRUE(Log.isEmpty()) << "change " << k << " again";
    }
}

TEST_F(AnalysisTest, SettingsFollowTheirDimensionAcrossPivotsAndRebuilds) {
    Source.SetDimFilter(kRegion, {"North", "West"});
    Source.SetDimSort(kRegion, msLabelDesc);
    Source.SwapDimensions(dgRows, dgColumns, false, 0, 0); // Region to the columns
    // Filter and sort belong to Region, not to the row axis, and so move to the columns with it:
    // West comes before North in descending order.
    EXPECT_EQ(AxisLabels(Source, dgColumns), (QStringList{"West", "North", "T"}));
    // A rebuild without East and North renumbers West; North leaves the filter quietly.
    Orders.Open([](const TOrder& o) { return o.Region != "North" && o.Region != "East"; });
    // West was member 3 of four and is now member 1, after South. A filter tied to the old number
    // would lose it.
    EXPECT_EQ(AxisLabels(Source, dgColumns), (QStringList{"West", "T"}));
    // The list shrinks to what still exists, while the sort is kept as set.
    EXPECT_EQ(Source.GetDimAnalysis(kRegion).Kept, QStringList{"West"});
    EXPECT_EQ(Source.GetDimAnalysis(kRegion).Sort, msLabelDesc);

    TPivotState saved;
    // The saved state carries the layout and the settings together, so a second source on the same
    // cube shows Region on its columns, filtered alike.
    Source.SaveState(saved);
    TPivraSource other;
    other.SetPivraCube(&Orders.Cube);
    other.RestoreState(saved);
    EXPECT_EQ(AxisLabels(other, dgColumns), (QStringList{"West", "T"}));
}

TEST_F(AnalysisTest, WithoutSettingsTheViewIsTheCubesOwn) {
    // The sort is set and taken back, so the check covers a view that has returned to having no
    // settings, not one that was never changed.
    Source.SetDimSort(kRegion, msLabelDesc);
    Source.SetDimSort(kRegion, msMemberOrder);
    EXPECT_TRUE(Source.State().Analysis.IsDefault());
    // Every cell reads as the cube gives it at the cell's coordinate.
    for (int32_t row = 0; row < Source.RowCount(); ++row)
        for (int32_t col = 0; col < Source.ColCount(); ++col) {
            // GetCellCoordinates takes the column before the row, the reverse of GetValueText
            // below.
            TSmallIntArray coord;
            Source.GetCellCoordinates(col, row, coord);
            QString text, expected;
            int32_t totals = 0;
            Source.GetValueText(row, col, text, totals);
            // The cube is asked directly, without the view's settings. Empty cells are compared
            // too, so both sides must agree on their text.
            Orders.Cube.GetSummaryAsString(coord, expected);
            EXPECT_EQ(text, expected);
        }
}

} // namespace

} // namespace pivra
