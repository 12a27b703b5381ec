// Maps made in code: an item per field by name (TCubeDims::AddFieldItem), every field of a
// dataset by its type (MapEveryField), and the map error for a name the dataset does not have.

#include "dimmap/cubedim.h"
#include "dimmap/mapderivation.h"
#include "platform/exceptions.h"
#include "platform/memorydataset.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

std::unique_ptr<TMemoryDataSet> OrdersDataSet() {
    auto dataSet = std::make_unique<TMemoryDataSet>();
    dataSet->AddField("CustNo", ftInteger);
    dataSet->AddField("SaleDate", ftDate);
    dataSet->AddField("ItemsTotal", ftCurrency);
    dataSet->AddField("Weight", ftFloat);
    dataSet->AddField("Paid", ftBoolean);
    return dataSet;
}

uint8_t Align(TDataSet& DataSet, TCubeDims& Map) {
    bool fieldsMatch = false;
    return CheckDimensionMap(DataSet, &Map, fieldsMatch);
}

} // namespace

TEST(FieldItems, AnItemPerFieldIsLoadedNamedAndBinnedAsAsked) {
    TCubeDims map;
    map.AddFieldItem("SaleDate", dimDimension, binQuarter);
    map.AddFieldItem("ItemsTotal", dimSum);
    map.AddFieldItem("CustNo", dimCount);
    ASSERT_EQ(map.Count(), 3);
    const struct {
        const char* Fieldname;
        const char* Name;
        TDimFlags Kind;
        TBinType Bin;
    } expected[] = {{"SaleDate", "SaleDate", dimDimension, binQuarter},
                    {"ItemsTotal", "ItemsTotal的總值", dimSum, binNone},
                    {"CustNo", "CustNo的總筆數", dimCount, binNone}};
    for (int i = 0; i < 3; ++i) {
        const TCubeDim& item = *map.Items(i);
        SCOPED_TRACE(expected[i].Fieldname);
        EXPECT_EQ(item.Fieldname(), QString::fromUtf8(expected[i].Fieldname));
        EXPECT_EQ(item.BaseName(), QString::fromUtf8(expected[i].Fieldname));
        EXPECT_EQ(item.Name(), QString::fromUtf8(expected[i].Name));
        EXPECT_EQ(item.DimensionType(), expected[i].Kind);
        EXPECT_EQ(item.BinType(), expected[i].Bin);
        EXPECT_EQ(item.ActiveFlag(), diActive);
    }
}

TEST(FieldItems, AlignedWithItsDatasetTheMapTakesTheFieldTypesInFieldOrder) {
    auto dataSet = OrdersDataSet();
    TCubeDims map;
    map.AddFieldItem("ItemsTotal", dimSum);
    map.AddFieldItem("CustNo", dimDimension);
    EXPECT_EQ(Align(*dataSet, map), 0);
    ASSERT_GE(map.Count(), 3);
    EXPECT_EQ(map.Items(0)->Fieldname(), "CustNo");
    EXPECT_EQ(map.Items(0)->FieldType(), ftInteger);
    EXPECT_EQ(map.Items(0)->DimensionType(), dimDimension);
    EXPECT_EQ(map.Items(2)->Fieldname(), "ItemsTotal");
    EXPECT_EQ(map.Items(2)->FieldType(), ftCurrency);
    EXPECT_EQ(map.Items(2)->DimensionType(), dimSum);
    // The fields that no item names are never loaded.
    for (int i : {1, 3, 4})
        EXPECT_EQ(map.Items(i)->ActiveFlag(), diInactive) << i;
}

// A name in another case than the field's is no field either: items match their fields by exact
// names, so such an item would be dropped without a word.
TEST(FieldItems, AFieldTheDatasetLacksIsAnErrorNamingItAndTheFields) {
    for (const char* name : {"Amount", "itemsTotal"}) {
        SCOPED_TRACE(name);
        auto dataSet = OrdersDataSet();
        TCubeDims map;
        map.AddFieldItem("CustNo", dimDimension);
        map.AddFieldItem(name, dimSum);
        TCubeDims before;
        before.Assign(&map);
        try {
            Align(*dataSet, map);
            ADD_FAILURE() << "no error";
        } catch (const EDimensionMapError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("The dimension map names the field '%1', which the dataset "
                                     "does not have (its fields: CustNo, SaleDate, ItemsTotal, "
                                     "Weight, Paid)")
                          .arg(name));
        }
        // Nothing of the map changed, and the check closed the cursor it opened.
        ASSERT_EQ(map.Count(), before.Count());
        for (int i = 0; i < map.Count(); ++i)
            EXPECT_EQ(map.Items(i)->Fieldname(), before.Items(i)->Fieldname());
        EXPECT_FALSE(dataSet->CursorOpen());
    }
}

// An item of a designed map (not made by field name) whose field is gone is dropped, as before.
TEST(FieldItems, ADesignedItemWhoseFieldIsGoneIsStillDropped) {
    auto dataSet = OrdersDataSet();
    TCubeDims map;
    TCubeDim& gone = *map.Add();
    gone.SetFieldname("Amount");
    gone.SetName("Amount");
    gone.SetDimensionType(dimSum);
    EXPECT_NO_THROW(Align(*dataSet, map));
    for (int i = 0; i < map.Count(); ++i)
        EXPECT_NE(map.Items(i)->Fieldname(), "Amount");
}

TEST(FieldItems, EveryFieldBecomesASumWhenItIsAnAmountAndADimensionOtherwise) {
    auto dataSet = OrdersDataSet();
    TCubeDims map;
    map.AddFieldItem("Old", dimSum); // replaced
    MapEveryField(*dataSet, map);
    EXPECT_FALSE(dataSet->CursorOpen());
    const struct {
        const char* Name;
        TDimFlags Kind;
        TFieldType Type;
    } expected[] = {{"CustNo", dimDimension, ftInteger},
                    {"SaleDate", dimDimension, ftDate},
                    {"ItemsTotal的總值", dimSum, ftCurrency},
                    {"Weight的總值", dimSum, ftFloat},
                    {"Paid", dimDimension, ftBoolean}};
    ASSERT_EQ(map.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(map.Items(i)->Name(), QString::fromUtf8(expected[i].Name));
        EXPECT_EQ(map.Items(i)->DimensionType(), expected[i].Kind);
        EXPECT_EQ(map.Items(i)->FieldType(), expected[i].Type);
        EXPECT_EQ(map.Items(i)->ActiveFlag(), diActive);
    }
    EXPECT_EQ(Align(*dataSet, map), 0);
}

} // namespace pivra
