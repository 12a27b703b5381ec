#pragma once
// The demo's main form: a pivot panel over a cross-tab grid, a splitter, a radio group choosing
// the chart type and a panel holding the chart. Everything but the chart comes from the form file
// (mainform.form); the chart, named "QVG", is created in code whenever the chart type changes.

#include "demo/demotexts.h"
#include "ui/form.h"

#include <QObject>
#include <QString>

namespace pivra {

class TPanel;
class TPivraCube;
class TPivraGraph;
class TPivraGrid;
class TPivraPivot;
class TPivraSource;
class TRadioGroup;
class TSplitter;
class TTable;

class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // OnCreate: opens Table1, which builds the cube, then builds the first chart.
    Q_INVOKABLE void FormCreate(QObject* Sender);
    // OnClick of RadioGroup1: replaces the chart by one of the chosen series type.
    Q_INVOKABLE void RadioGroup1Click(QObject* Sender);

    // Raises an Exception naming the component and FileName when the form lacks one of the
    // components its handlers and menus use (Table1, PivraCube1, PivraSource1, RadioGroup1,
    // Panel1), or has it with another class.
    void RequireComponents(const QString& FileName) const;

    // The form's components, found by their names; nullptr before the form was read.
    TTable* Table1() const;
    TPivraCube* PivraCube1() const;
    TPivraSource* PivraSource1() const;
    TPivraPivot* PivraPivot1() const;
    TPivraGrid* PivraGrid1() const;
    TSplitter* Splitter1() const;
    TRadioGroup* RadioGroup1() const;
    TPanel* Panel1() const;
    // The chart, or nullptr while there is none.
    TPivraGraph* QVG() const;

    // The title line of every chart.
    static QString ChartTitle() { return DemoTexts::tr("Sale Orders Summerize Report"); }
};

} // namespace pivra
