// A static Pivra::Widgets installs the widgets' services, the cube editor among them, when the
// first widget is made in a QApplication. The editor's installer sits in an object that nothing
// else refers to: this program fails when the static library's link option no longer keeps it.
#include <pivra/editor/cubeeditorservice.h>
#include <pivra/grid/pivragrid.h>
#include <pivra/platform/uiservices.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    pivra::TPivraGrid grid;
    auto* editor =
        dynamic_cast<pivra::TQsxCubeEditorService*>(&pivra::UiService<pivra::TCubeEditorService>());
    std::printf("cube editor %s\n", editor ? "installed" : "missing");
    return editor ? 0 : 1;
}
