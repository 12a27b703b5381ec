#pragma once
// TDataSource joins a dataset to the data links that follow it; TDataLink is the follower's side.
// When the dataset opens or closes (or the source's dataset changes so that the link's active
// state changes), each link hears ActiveChanged; when an active dataset's field list changes, each
// link hears LayoutChanged.

#include "platform/component.h"

#include "pivra/core_export.h"
#include <QObject>
#include <vector>

namespace pivra {

class TDataSet;
class TDataLink;

class PIVRA_CORE_EXPORT TDataSource : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
public:
    explicit TDataSource(QObject* Owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);

private:
    friend class TDataLink;
    friend class TDataSet;

    // The dataset opened, closed or went away: every link whose active state changed is told.
    void UpdateLinks();
    void NotifyLayoutChanged();

    TDataSet* FDataSet = nullptr;       // the dataset followed; cleared when it is destroyed
    std::vector<TDataLink*> FDataLinks; // links bound to this source, in binding order
};

class PIVRA_CORE_EXPORT TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return FDataSource; }
    // Binds the link to a source (nullptr unbinds); tells ActiveChanged when that changes Active.
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    // The source's dataset exists and is active.
    bool Active() const { return FActive; }

protected:
    virtual void ActiveChanged() {}
    virtual void LayoutChanged() {}

private:
    friend class TDataSource;

    void UpdateActive(); // recomputes Active and tells ActiveChanged on a change

    TDataSource* FDataSource = nullptr; // the source the link is bound to
    bool FActive = false;               // the Active state last told
};

} // namespace pivra
