// TDataSource and TDataLink: who hears of a dataset opening, closing and changing its layout.

#include "platform/datasource.h"
#include "platform/memorydataset.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Writes down each event that reaches the link. ActiveChanged reads Active() inside the call, so
// the log also proves that the new state is already set when the link is told.
class TRecordingLink : public TDataLink {
public:
    std::vector<std::string> Log;

protected:
    void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
    void LayoutChanged() override { Log.push_back("layout"); }
};

// A dataset with one integer field and one record, returned closed so that each test chooses when
// to open it.
std::unique_ptr<TMemoryDataSet> SmallDataSet() {
    auto data = std::make_unique<TMemoryDataSet>();
    data->AddField(QStringLiteral("A"), ftInteger);
    data->AppendRecord({Variant(int32_t(1))});
    return data;
}

TEST(DataSource, LinksHearOpenAndCloseOnce) {
    auto data = SmallDataSet();
    TDataSource source;
    source.SetDataSet(data.get());
    TRecordingLink first, second;
    first.SetDataSource(&source);
    second.SetDataSource(&source);
    EXPECT_FALSE(first.Active());
    data->Open();
    // The second Open, like the second Close below, changes nothing and must add no entry to the
    // logs.
    data->Open();
    EXPECT_TRUE(first.Active());
    EXPECT_EQ(first.DataSet(), data.get());
    data->Close();
    data->Close();
    const std::vector<std::string> expected{"active", "inactive"};
    EXPECT_EQ(first.Log, expected);
    EXPECT_EQ(second.Log, expected);
}

TEST(DataSource, BindingToAnActiveDatasetMakesTheLinkActive) {
    auto data = SmallDataSet();
    data->Open();
    TDataSource source;
    TRecordingLink link;
    link.SetDataSource(&source);
    // A source without a dataset is inactive, and so was the link before it was bound, so there is
    // no change to tell.
    EXPECT_TRUE(link.Log.empty());
    source.SetDataSet(data.get());
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active"}));
    // Another dataset that is closed: the link goes inactive.
    auto other = SmallDataSet();
    // The first dataset stays open here; the link goes inactive because its source now points to a
    // closed one.
    source.SetDataSet(other.get());
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "inactive"}));
    data->Close();
    EXPECT_EQ(link.Log.size(), 2u) << "the old dataset no longer reaches the link";
    link.SetDataSource(nullptr);
    // The source still follows this dataset, so only the unbinding of the link keeps the log at
    // two entries.
    other->Open();
    EXPECT_EQ(link.Log.size(), 2u);
}

TEST(DataSource, SourceOrDatasetGoingAwayUnbindsTheLinks) {
    auto data = SmallDataSet();
    TRecordingLink link;
    {
        TDataSource source;
        source.SetDataSet(data.get());
        link.SetDataSource(&source);
        data->Open();
    }
    EXPECT_EQ(link.DataSource(), nullptr);
    // The dataset is still open at this point, so the inactive entry comes from the source being
    // destroyed at the end of the block.
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "inactive"}));

    auto source = std::make_unique<TDataSource>();
    source->SetDataSet(data.get());
    TRecordingLink other;
    // Binding to a source whose dataset is already open logs active at once, without another Open.
    other.SetDataSource(source.get());
    // The dataset goes first, so the source must drop its pointer and tell its links.
    data.reset();
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(other.Log, (std::vector<std::string>{"active", "inactive"}));
    {
        TRecordingLink shortLived;
        shortLived.SetDataSource(source.get());
    }
    source.reset(); // the destroyed link is no longer in the source's list
}

} // namespace

} // namespace pivra
