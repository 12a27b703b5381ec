#include "demo/designform.h"
#include "demo/demotexts.h"

#include "cube/pivracube.h"
#include "demo/demostart.h"
#include "demo/mainform.h"
#include "dimmap/cubedim.h"
#include "dimmap/mapderivation.h"
#include "platform/dataset.h"
#include "platform/designer.h"
#include "platform/exceptions.h"
#include "platform/writer.h"

#include <QDir>
#include <QSaveFile>

namespace pivra {

namespace {

// The designer hook of the session: notes that the form was changed.
class TDesignSession : public TFormDesigner {
public:
    void Modified() override { FModified = true; }
    bool WasModified() const { return FModified; }

private:
    bool FModified = false;
};

QString NativePath(const QString& Path) {
    return QDir::toNativeSeparators(Path);
}

// The checks the editor makes before it shows itself, made here so that a form it would refuse
// fails the session with a message rather than showing nothing.
void CheckEditable(TPivraCube& Cube, const QString& Path) {
    if (!Cube.DataSet())
        throw Exception(FormatMessage(DemoTexts::tr("The cube %s of \"%s\" has no dataset"),
                                      {Cube.objectName(), NativePath(Path)}));
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    bool analyzed = false, fieldsMatch = false;
    SyncDimensionMap(*Cube.DataSet(), &map, analyzed, fieldsMatch);
}

// A designer shows the cube over its open dataset, built to the cube's design data level: the
// editor then renames in a built cube and its value counts are current. A cube that does not
// build (the map the user came to mend, say) is edited closed.
void OpenForDesign(TDataSet& DataSet) {
    try {
        DataSet.Open();
    } catch (const Exception&) {
        DataSet.Close();
    }
}

} // namespace

void WriteFormFileAtomically(const QString& Path, const QString& Text) {
    QSaveFile file(Path);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = Text.toUtf8();
        if (file.write(bytes) == bytes.size() && file.commit()) return;
    }
    throw Exception(FormatMessage(DemoTexts::tr("Cannot write the form file \"%s\": %s"),
                                  {NativePath(Path), file.errorString()}));
}

bool DesignFormFile(const QString& Path) {
    const QString text = ReadFormFile(Path);
    auto form = std::make_unique<TForm1>();
    form->SetDesigning(true); // what the form file creates is designed with it
    form->ReadForm(text);
    auto* cube = form->findChild<TPivraCube*>();
    if (!cube)
        throw Exception(
            FormatMessage(DemoTexts::tr("The form file \"%s\" holds no cube"), {NativePath(Path)}));
    CheckEditable(*cube, Path);

    TDataSet* dataSet = cube->DataSet();
    const bool wasActive = dataSet->Active();
    OpenForDesign(*dataSet);
    TDesignSession session;
    SetFormDesigner(form.get(), &session);
    cube->ShowCubeEditor();
    SetFormDesigner(form.get(), nullptr);
    if (!session.WasModified()) return false;
    // The form keeps the state it was read with: the session opened the dataset for itself.
    if (!wasActive && dataSet->Active()) dataSet->Close();
    WriteFormFileAtomically(Path, WriteComponentToText(form.get()));
    return true;
}

} // namespace pivra
