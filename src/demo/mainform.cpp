/*
 * Gives the demo form its behaviour: it finds the components by object name and class, opens the
 * table once the form is created, and rebuilds the chart for the chosen series type. No component
 * pointer is kept in a member; the accessors search the children again at each call, so QVG()
 * returns nullptr as soon as the chart is deleted. The form must have been read before its
 * handlers run, because they use Table1, RadioGroup1 and Panel1 without a null test.
 */
#include "demo/mainform.h"
#include "demo/demotexts.h"

#include "chart/chartfactory.h"
#include "cube/pivracube.h"
#include "engine/table.h"
#include "graph/pivragraph.h"
#include "grid/pivragrid.h"
#include "pivot/pivotpanel.h"
#include "platform/exceptions.h"
#include "source/pivrasource.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace pivra {

namespace {

const QString kChartName = QStringLiteral("QVG");

} // namespace

TForm1::TForm1(QWidget* Parent) : TForm(Parent) {}

// A component with the right name but another class counts as missing, since the typed findChild
// in its accessor returns nullptr for it. The order of the table decides the message: with Table1
// and Panel1 both absent, Table1 is the one named.
void TForm1::RequireComponents(const QString& FileName) const {
    const struct {
        const char* Name;
        const char* ClassName;
        bool Present;
    } needed[] = {
        {"Table1", "TTable", Table1() != nullptr},
        {"PivraCube1", "TPivraCube", PivraCube1() != nullptr},
        {"PivraSource1", "TPivraSource", PivraSource1() != nullptr},
        {"RadioGroup1", "TRadioGroup", RadioGroup1() != nullptr},
        {"Panel1", "TPanel", Panel1() != nullptr},
    };
    for (const auto& component : needed)
        if (!component.Present)
            throw Exception(FormatMessage(
                DemoTexts::tr("The form file \"%s\" has no component %s of class %s, which the "
                              "demo needs"),
                {FileName, QString::fromLatin1(component.Name),
                 QString::fromLatin1(component.ClassName)}));
}

TForm1::~TForm1() {
    // The chart reads the source while it goes; it goes first.
    delete QVG();
}

void TForm1::FormCreate(QObject*) {
    // A double-click on a figure lists the orders behind it.
    if (TPivraGrid* grid = PivraGrid1()) grid->RecordsOnDoubleClick = true;
    Table1()->Open();
    RadioGroup1Click(RadioGroup1());
}

void TForm1::RadioGroup1Click(QObject*) {
    // One chart at a time: the old one goes at once, with its series, before the new one reads
    // the source.
    delete QVG();
    auto* graph = new TPivraGraph(Panel1());
    graph->setObjectName(kChartName);
    graph->SetAlign(alClient);
    graph->Title()->SetText(graph->Title()->Text() << ChartTitle());
    const int index = RadioGroup1()->ItemIndex();
    // The radio items name the standard series classes in their order.
    const QList<TChartSeriesClass>& classes = StandardSeriesClasses();
    // Index 0 takes classes[0]; a negative index or one past the end leaves the graph's own
    // default class.
    if (index >= 0 && index < classes.size()) graph->SetDefaultSeriesClass(classes[index]);
    // Qt leaves a child hidden when it is added to a parent already on screen, so a chart made by
    // a later click needs this call.
    graph->show();
    graph->SetPivraSource(PivraSource1());
}

TTable* TForm1::Table1() const {
    return findChild<TTable*>(QStringLiteral("Table1"), Qt::FindDirectChildrenOnly);
}
TPivraCube* TForm1::PivraCube1() const {
    return findChild<TPivraCube*>(QStringLiteral("PivraCube1"), Qt::FindDirectChildrenOnly);
}
TPivraSource* TForm1::PivraSource1() const {
    return findChild<TPivraSource*>(QStringLiteral("PivraSource1"), Qt::FindDirectChildrenOnly);
}
TPivraPivot* TForm1::PivraPivot1() const {
    return findChild<TPivraPivot*>(QStringLiteral("PivraPivot1"), Qt::FindDirectChildrenOnly);
}
TPivraGrid* TForm1::PivraGrid1() const {
    return findChild<TPivraGrid*>(QStringLiteral("PivraGrid1"), Qt::FindDirectChildrenOnly);
}
TSplitter* TForm1::Splitter1() const {
    return findChild<TSplitter*>(QStringLiteral("Splitter1"), Qt::FindDirectChildrenOnly);
}
TRadioGroup* TForm1::RadioGroup1() const {
    return findChild<TRadioGroup*>(QStringLiteral("RadioGroup1"), Qt::FindDirectChildrenOnly);
}
TPanel* TForm1::Panel1() const {
    return findChild<TPanel*>(QStringLiteral("Panel1"), Qt::FindDirectChildrenOnly);
}
// Searches the whole tree, unlike the other accessors, because the chart is a child of Panel1 and
// not of the form.
TPivraGraph* TForm1::QVG() const {
    return findChild<TPivraGraph*>(kChartName);
}

} // namespace pivra
