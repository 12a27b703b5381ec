#pragma once
// Shared by the pivot panel and button tests: a shown form holding a pivot panel over a source
// on the six-order sales cube, a message service that records what it was asked to show, the
// source's layout as text, and mouse helpers that drag one button over others.

// The sales cube first: it names the map's dimension flags, which the pivot state's flag set
// would otherwise hide.
#include "support/salescube.h"

#include "cube/cubetesting.h"
#include "pivot/pivotbutton_p.h"
#include "pivot/pivotpanel.h"
#include "pivot/pivotpanel_p.h"
#include "platform/uiservices.h"
#include "source/pivrasource.h"
#include "support/qstringprinter.h"
#include "ui/quickmenu.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pivra {

// The tests' view of a pivot button's machinery (pivot/pivotbutton_p.h): its press and drag
// state, the drag's target and cursor, the drop marker it shows.
class TPivotButtonTestPeer {
public:
    explicit TPivotButtonTestPeer(const TPivotButton* Button) : FButton(*Button) {}
    // 0 idle, 1 left button pressed, 2 dragging.
    int DragState() const { return FButton.d->DragState; }
    TPivotButton* DragTarget() const { return FButton.d->DragTarget; }
    int DragCursorNumber() const { return FButton.d->DragCursor; }
    TPivotDropZone DropMarker() const { return FButton.d->DropMarker; }

private:
    const TPivotButton& FButton;
};

// The peer of Button.
inline TPivotButtonTestPeer Peer(const TPivotButton* Button) {
    return TPivotButtonTestPeer(Button);
}

// The tests' view of a pivot panel's machinery (pivot/pivotpanel_p.h): the counts its last
// rebuild placed the buttons by.
class TPivraPivotTestPeer {
public:
    explicit TPivraPivotTestPeer(const TPivraPivot* Panel) : FPanel(*Panel) {}
    int RowButtonCount() const { return FPanel.d->RowButtonCount; }
    int ColButtonCount() const { return FPanel.d->ColButtonCount; }
    int FixedButtonCount() const { return FPanel.d->FixedButtonCount; }
    int SummaryAreaButtons() const { return FPanel.d->SummaryAreaButtons; }
    int CaptionSize() const { return FPanel.d->CaptionSize; }

private:
    const TPivraPivot& FPanel;
};

// The peer of Panel.
inline TPivraPivotTestPeer Peer(const TPivraPivot* Panel) {
    return TPivraPivotTestPeer(Panel);
}

// Records every message instead of showing it.
class TRecordingMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;

private:
    TUiServiceScope<TMessageService> FScope{*this};
};

// One dimension's place as "group state position", e.g. "rows open 0".
inline std::string PlaceText(const TPivraSource& Source, int Dim) {
    static const char* groups[] = {"rows", "cols", "other", "fixed", "none"};
    static const char* states[] = {"closed", "open", "drilled", "fixed", "unset"};
    return std::string(groups[Source.GetDimGroup(Dim)]) + " " + states[Source.GetDimState(Dim)] +
           " " + std::to_string(Source.GetDimPosition(Dim, false));
}

inline std::vector<std::string> Layout(const TPivraSource& Source) {
    std::vector<std::string> places;
    for (int d = 0; d < Source.DimensionCount(); ++d)
        places.push_back(PlaceText(Source, d));
    return places;
}

// The left, top, width and height of Widget, for one comparison.
inline QRect Bounds(const QWidget* Widget) {
    return Widget ? Widget->geometry() : QRect();
}

// Frees the buttons a rebuild let go of.
inline void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The sales cube's first layout: Region open on the columns, Year open on the rows, Product
// closed on the rows after it. The panel is 688 x 41 and shown.
class PivotPanelTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        TCubeDims map;
        map.Assign(Sales.Cube.DimensionMap());
        PrepareMap(map);
        Sales.Cube.SetDimensionMap(&map);
        Sales.Open();
        Source.setObjectName("PivraSource1");
        Source.SetPivraCube(&Sales.Cube);
        Form.resize(800, 300);
        Panel = new TPivraPivot(&Form);
        Panel->setObjectName("PivraPivot1");
        Panel->SetBounds(0, 0, 688, 41);
        Panel->SetPivraSource(&Source);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    void TearDown() override {
        delete Panel;
        FlushDeletes();
        TFixedSettingsTest::TearDown();
    }

    // A fixture's changes to the sales map before the cube is built.
    virtual void PrepareMap(TCubeDims&) {}

    TPivotButton* Button(int Dim) const { return Panel->DimensionButton(Dim); }

    // Presses the left button on Dragged, moves over Target at (X, its middle), and leaves the
    // button pressed: the drag is under way.
    void DragOver(TPivotButton* Dragged, QWidget* Target, int X) {
        const QPoint start(Dragged->width() / 2, Dragged->height() / 2);
        QTest::mousePress(Dragged, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(Dragged, start + QPoint(8, 0));
        const QPoint over =
            Dragged->mapFromGlobal(Target->mapToGlobal(QPoint(X, Target->height() / 2)));
        QTest::mouseMove(Dragged, over);
    }
    // Drags Dragged onto Target at X and releases there.
    void DragDrop(TPivotButton* Dragged, QWidget* Target, int X) {
        DragOver(Dragged, Target, X);
        const QPoint over =
            Dragged->mapFromGlobal(Target->mapToGlobal(QPoint(X, Target->height() / 2)));
        QTest::mouseRelease(Dragged, Qt::LeftButton, Qt::NoModifier, over);
    }

    TRecordingMessages Messages;
    TSalesCube Sales;
    TPivraSource Source;
    QWidget Form;
    TPivraPivot* Panel = nullptr;
};

// The sales cube with Product not built (ActiveFlag diInactive): one row and one column
// dimension, nothing on demand.
class TwoDimPanelTest : public PivotPanelTest {
protected:
    void PrepareMap(TCubeDims& Map) override { Map.Items(2)->SetActiveFlag(diInactive); }
};

// The sales cube with Product and Qty loaded only on demand: Region, Year and Amount are built.
class OnDemandPanelTest : public PivotPanelTest {
protected:
    void PrepareMap(TCubeDims& Map) override {
        Map.Items(2)->SetActiveFlag(diAsNeeded);
        Map.Items(4)->SetActiveFlag(diAsNeeded);
        Sales.Cube.SetMaxDimensions(2);
        Sales.Cube.SetMaxSummaries(1);
    }
};

// The sales cube with Product fixed by its map to the set value Pear.
class FixedPanelTest : public PivotPanelTest {
protected:
    void PrepareMap(TCubeDims& Map) override {
        Map.Items(2)->SetFieldType(ftString);
        Map.Items(2)->SetBinType(binSet);
        Map.Items(2)->SetStartValue(QStringLiteral("Pear"));
    }
};

// The sales cube with the count of Amount and the average of Amount waiting on demand: one
// summary is allowed, the Amount sum. The cube puts the map in the dataset's field order: the
// dimensions 0 .. 2, the sum 3, the count 4 and the average 5, derived from the sum.
class AverageOnDemandTest : public PivotPanelTest {
protected:
    void PrepareMap(TCubeDims& Map) override {
        Map.Clear();
        AddItem(Map, "Amount", dimSum);
        TCubeDim& count = AddItem(Map, "Qty", dimCount);
        count.SetBaseName(QStringLiteral("Amount"));
        count.SetName(QStringLiteral("AmountCount"));
        count.SetActiveFlag(diAsNeeded);
        for (const char* name : {"Region", "Year", "Product"})
            AddItem(Map, name, dimDimension);
        TCubeDim& average = AddItem(Map, "Amount的平均值", dimAverage);
        average.SetBaseName(QStringLiteral("Amount"));
        average.SetFieldType(ftFloat);
        average.SetDerivedFrom(0);
        average.SetActiveFlag(diAsNeeded);
        Sales.Cube.SetMaxSummaries(1);
    }
};

} // namespace pivra
