// The cube's dimension map: item defaults, change tracking, the guard of a
// cube's own map, default binning of date fields, and copying items and maps
// with their bins.

#include "dimmap/cubedim.h"
#include "dimmap/dimmapmessages.h"
#include "dimmap/dimmaptestsupport.h"
#include "platform/dateformat.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace pivra {

namespace {

// The maps are local to each test here, since most tests need a source and a target or a fresh
// map.
class CubeDim : public TFixedSettingsTest {
protected:
    // Value is a copy that BinValue overwrites and the helper returns. Under set binning the call
    // can also add the value to the item's other-values bin.
    static Variant Binned(TCubeDim& Item, Variant Value) {
        Item.BinValue(Value);
        return Value;
    }
    // An item of an integer field binned by the start value 1001, with 1002 in
    // the other bin.
    TCubeDim* SetBinnedItem(TCubeDims& Map) {
        TCubeDim* item = Map.Add();
        // The field type must be set before the start value, which is converted to it.
        item->SetFieldType(ftInteger);
        item->SetName("Cust");
        item->SetBinType(binSet);
        item->SetStartValue("1001");
        // Called only for its effect: 1002 matches no bin, so it creates the other-values bin. The
        // item then has two bins and two members in total, which the tests below count on.
        Binned(*item, Variant(int32_t(1002)));
        return item;
    }
};

} // namespace

// -1 stands for no value in ValueCount and DerivedFrom, where 0 would be a valid count or index.
TEST_F(CubeDim, NewItemHasTheDocumentedDefaults) {
    TCubeDims map;
    TCubeDim* item = map.Add();
    EXPECT_EQ(item->ValueCount(), -1);
    EXPECT_EQ(item->BinType(), binNone);
    EXPECT_EQ(item->GetBinType(), binNone);
    EXPECT_FALSE(item->Modified());
    EXPECT_FALSE(item->WasActive());
    EXPECT_FALSE(item->Active());
    EXPECT_EQ(item->StartDate(), 0);
    EXPECT_TRUE(item->StartValue().isEmpty());
    EXPECT_TRUE(item->BinFormat().isEmpty());
    EXPECT_EQ(item->BinData(), nullptr);
    EXPECT_EQ(item->BinFunction(), nullptr);
    EXPECT_EQ(item->DerivedFrom(), -1);
    EXPECT_EQ(item->ActiveFlag(), diAsNeeded);
    EXPECT_EQ(map.Items(0), item);
    EXPECT_EQ(item->Map(), &map);
    EXPECT_FALSE(map.IsCubeMap());
}

// A setter marks the item even if the value stays the same, as SetDerivedFrom(-1) shows on a new
// item. SetActiveFlag is the exception checked at the end.
TEST_F(CubeDim, EveryPropertySetterMarksTheItemModified) {
    const std::function<void(TCubeDim&)> setters[] = {
        [](TCubeDim& i) { i.SetName("N"); },
        [](TCubeDim& i) { i.SetBaseName("B"); },
        [](TCubeDim& i) { i.SetFieldname("F"); },
        [](TCubeDim& i) { i.SetFormat("0"); },
        [](TCubeDim& i) { i.SetDerivedFrom(-1); },
        [](TCubeDim& i) { i.SetFieldType(ftUnknown); },
        [](TCubeDim& i) { i.SetDimensionType(dimDimension); },
        [](TCubeDim& i) { i.SetActiveFlag(diActive); },
        [](TCubeDim& i) { i.SetActive(true); },
    };
    int index = 0;
    for (const auto& set : setters) {
        // A fresh item for each setter, so a flag set by one cannot hide another that fails to set
        // it.
        TCubeDims map;
        TCubeDim* item = map.Add();
        set(*item);
        EXPECT_TRUE(item->Modified()) << "setter #" << index++;
    }
    // Not property changes: the bin type, the start, the value count.
    TCubeDims map;
    TCubeDim* item = map.Add();
    item->SetBinType(binMonth);
    item->SetStartValue("7/1/2000");
    item->SetValueCount(5);
    item->SetWasActive(true);
    EXPECT_FALSE(item->Modified());
    // An unchanged ActiveFlag changes nothing to mark.
    item->SetActiveFlag(diAsNeeded);
    EXPECT_FALSE(item->Modified());
}

// Each call clears the flag of the first modified item in map order and returns true. It returns
// false once none is left, so a caller must repeat the call to take every change.
TEST_F(CubeDim, TakeModifiedTakesOneChangeAtATime) {
    TCubeDims map;
    TCubeDim* first = map.Add();
    TCubeDim* second = map.Add();
    TCubeDim* third = map.Add();
    EXPECT_FALSE(map.TakeModified());

    second->SetName("Cust");
    EXPECT_TRUE(map.TakeModified());
    EXPECT_FALSE(second->Modified());
    EXPECT_FALSE(map.TakeModified());

    first->SetName("A");
    third->SetName("C");
    EXPECT_TRUE(map.TakeModified());
    EXPECT_FALSE(first->Modified());
    EXPECT_TRUE(third->Modified()); // the others keep their flags
    EXPECT_TRUE(map.TakeModified());
    EXPECT_FALSE(map.TakeModified());
}

// The guard sits in TCubeDim's own SetActive and depends on the map's cube flag. It has to raise
// before anything is written, so the item is neither active nor modified afterwards.
TEST_F(CubeDim, SetActiveIsRefusedOnACubesOwnMap) {
    TCubeDims cubeMap;
    TCubeDim* item = cubeMap.Add();
    // Set after the item was added, as the flag belongs to the map and applies to items already in
    // it.
    cubeMap.SetCubeMap(true);
    try {
        item->SetActive(true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot perform this action on an active Dimension Map");
    }
    EXPECT_FALSE(item->Active());
    EXPECT_FALSE(item->Modified());

    // A copy is no cube map: its items switch freely.
    TCubeDims copy;
    copy.Assign(&cubeMap);
    EXPECT_FALSE(copy.IsCubeMap());
    EXPECT_NO_THROW(copy.Items(0)->SetActive(true));
    EXPECT_TRUE(copy.Items(0)->Active());

    // The cube's own selection goes through the unguarded operation; so do the
    // flags.
    static_cast<TDimensionItem*>(item)->SetActive(true);
    // The cast reached the base class's SetActive, so the guarded one hides it and does not
    // override it. Making the function virtual would bring the guard into this call.
    EXPECT_TRUE(item->Active());
    item->SetActiveFlag(diInactive);
    // The flag also changes the active state, without the guard raising an error.
    EXPECT_FALSE(item->Active());
    // Derived averages are added unguarded as well.
    item->SetDimensionType(dimSum);
    item->SetBaseName("Price");
    // Sum and count share the base name "Price", which gives the average both of its parts. The
    // new item is appended after them, at index 2.
    TCubeDim* count = cubeMap.Add();
    count->SetDimensionType(dimCount);
    count->SetBaseName("Price");
    EXPECT_EQ(cubeMap.AddAverage(0), 2);
    EXPECT_TRUE(cubeMap.Items(2)->Active());
}

// The choice depends on the field type, so SetDefaults has to follow SetFieldType.
TEST_F(CubeDim, SetDefaultsBinsDateFieldsByCalendarYear) {
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    for (TFieldType field : {ftDate, ftDateTime}) {
        TCubeDims map;
        TCubeDim* item = map.Add();
        item->SetFieldType(field);
        item->SetDefaults();
        EXPECT_EQ(item->BinType(), binYear) << field;
        EXPECT_EQ(item->BinFormat(), "yyyy");
        // A start on 1 January shifts nothing, so the bins are plain calendar years.
        EXPECT_EQ(item->StartDate(), EncodeDate(year, 1, 1));
        EXPECT_EQ(item->StartValue(), QStringLiteral("1/1/%1").arg(year));
    }
    // A time field holds no calendar date and stays unbinned like the other types.
    for (TFieldType field : {ftTime, ftInteger, ftString, ftUnknown}) {
        TCubeDims map;
        TCubeDim* item = map.Add();
        item->SetFieldType(field);
        item->SetDefaults();
        EXPECT_EQ(item->BinType(), binNone) << field;
        EXPECT_EQ(item->StartDate(), 0) << field;
    }
}

// The bin data is the one part that must not be shared. Binning writes to it, and an item frees
// its own when the bin type changes, so a shared pointer would break the other item.
TEST_F(CubeDim, AssignCopiesTheBinningStateAndDeepCopiesTheBinData) {
    TCubeDims source;
    TCubeDim* from = SetBinnedItem(source);
    from->SetValueCount(12);
    from->SetWasActive(true);

    TCubeDims target;
    TCubeDim* to = target.Add();
    to->Assign(from);
    EXPECT_EQ(to->Name(), "Cust");
    EXPECT_EQ(to->BinType(), binSet);
    EXPECT_EQ(to->BinFunction(), &BinBySet);
    EXPECT_EQ(to->StartValue(), "1001");
    EXPECT_EQ(to->ValueCount(), 12);
    EXPECT_TRUE(to->WasActive());
    EXPECT_FALSE(to->Modified()); // not copied, and Assign does not notify
    ASSERT_NE(to->BinData(), nullptr);
    // A different object with the same content.
    EXPECT_NE(to->BinData(), from->BinData());
    ASSERT_EQ(to->BinData()->BinCount(), 2);
    EXPECT_EQ(to->BinData()->BinNames(), from->BinData()->BinNames());
    Variant member;
    to->BinData()->GetBinValue("SingleValue", 0, member);
    EXPECT_EQ(member, Variant(int32_t(1001)));

    // The copy bins on its own data: a new other value reaches only the copy's
    // bins.
    EXPECT_EQ(Binned(*to, Variant(int32_t(1003))), Variant(QStringLiteral("其他值")));
    // The copy now holds 1001, 1002 and 1003, while the source still has its two members.
    EXPECT_EQ(to->BinData()->TotalValueCount(), 3);
    EXPECT_EQ(from->BinData()->TotalValueCount(), 2);
}

// The bin function must read the start from the item it is binning for. If the copy still used the
// source's start, clearing it on the copy would have no effect.
TEST_F(CubeDim, ACopiedDateBinWorksOnTheCopysOwnStart) {
    TCubeDims source;
    TCubeDim* from = source.Add();
    from->SetFieldType(ftDateTime);
    from->SetBinType(binYear);
    from->SetStartDate(EncodeDate(2000, 7, 1));
    TCubeDims target;
    TCubeDim* to = target.Add();
    to->Assign(from);
    EXPECT_EQ(to->StartDate(), EncodeDate(2000, 7, 1));
    EXPECT_EQ(to->BinFormat(), "yyyy");
    to->SetStartDate(0);
    // Without a start 2001-08-01 falls in 2001. The source still starts on 1 July, so the same
    // date falls in its fiscal year 2002.
    EXPECT_EQ(DateText(Binned(*to, DateValue(2001, 8, 1))), "2001-01-01");
    EXPECT_EQ(DateText(Binned(*from, DateValue(2001, 8, 1))), "2002-01-01");
}

// The target's old bins must go together with its old bin type. Otherwise a month binning would
// carry set members that do not belong to it.
TEST_F(CubeDim, AssignFromAnItemWithoutBinDataDropsTheTargetsBins) {
    TCubeDims map;
    TCubeDim* binned = SetBinnedItem(map);
    TCubeDim* plain = map.Add();
    plain->SetFieldType(ftDateTime);
    plain->SetBinType(binMonth);
    binned->Assign(plain);
    EXPECT_EQ(binned->BinType(), binMonth);
    EXPECT_EQ(binned->BinData(), nullptr);
    EXPECT_EQ(binned->BinFormat(), "mmm, yyyy");
}

// A plain dimension item has no binning state, so there is nothing to copy over the target's. Name
// and field type change, while bins and value count stay.
TEST_F(CubeDim, AssignFromAPlainDimensionItemCopiesOnlyItsPart) {
    TDimensionItems plainMap;
    TDimensionItem* plain = plainMap.Add();
    plain->SetName("Other");
    plain->SetFieldType(ftInteger);
    TCubeDims map;
    TCubeDim* item = SetBinnedItem(map);
    item->SetValueCount(3);
    item->Assign(plain);
    EXPECT_EQ(item->Name(), "Other");
    EXPECT_EQ(item->BinType(), binSet);
    ASSERT_NE(item->BinData(), nullptr);
    EXPECT_EQ(item->BinData()->TotalValueCount(), 2);
    EXPECT_EQ(item->ValueCount(), 3);
    // Assigning an item to itself keeps its bins.
    item->Assign(item);
    // Freeing the target's bins before copying the source's would destroy them here, as both are
    // the same object.
    ASSERT_NE(item->BinData(), nullptr);
    EXPECT_EQ(item->BinData()->TotalValueCount(), 2);
}

// Copying a map goes through the same rules as copying an item, including the separate bin data.
TEST_F(CubeDim, AssigningAMapCopiesItemsWithTheirBins) {
    TCubeDims source;
    TCubeDim* date = source.Add();
    date->SetFieldType(ftDate);
    date->SetDefaults();
    SetBinnedItem(source);
    TCubeDims copy;
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0)->BinType(), binYear);
    EXPECT_EQ(copy.Items(0)->StartDate(), date->StartDate());
    ASSERT_NE(copy.Items(1)->BinData(), nullptr);
    EXPECT_NE(copy.Items(1)->BinData(), source.Items(1)->BinData());
    EXPECT_EQ(copy.Items(1)->BinData()->TotalValueCount(), 2);
    // A copied item must point to its new map. With the source's pointer, the cube guard would
    // look at the wrong map.
    EXPECT_EQ(copy.Items(1)->Map(), &copy);
}

} // namespace pivra
