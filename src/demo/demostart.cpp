/*
 * Prepares what the demo needs, builds its main form from text and can save a picture of the
 * running form. The functions pass their results by value and share only process-wide state: the
 * date settings and the class registry. RegisterDemoClasses has to run before CreateMainForm reads
 * a text that names those classes, and EnsureReadableShortDates before a short date text is read.
 * Failures of files, folders and painting surface as Exception with a translated message.
 */
#include "demo/demostart.h"
#include "demo/demotexts.h"

#include "cube/pivracube.h"
#include "demo/mainform.h"
#include "engine/engineinterface.h"
#include "graph/pivragraph.h"
#include "grid/pivragrid.h"
#include "pivot/pivotpanel.h"
#include "platform/classregistry.h"
#include "platform/dateformat.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/formatsettings.h"
#include "sample/sampleorders.h"
#include "source/sourceclasses.h"
#include "ui/form.h"
#include "ui/panel.h"
#include "ui/quickmenu.h"
#include "ui/stdctrls.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryFile>
#include <QThread>

namespace pivra {

// ---- The data

QString DemoDataFolder() {
    // An unset variable and an empty one both give ./data, which is relative to the current
    // directory.
    const QString folder = qEnvironmentVariable("PIVRA_DATA");
    return folder.isEmpty() ? QStringLiteral("./data") : folder;
}

QString EnsureOrdersTable(const QString& Folder) {
    const QString path = QDir(Folder).filePath(QStringLiteral("orders.DB"));
    // An existing table is returned as it is, without being opened.
    if (QFileInfo::exists(path)) return path;
    if (!QDir().mkpath(Folder))
        throw Exception(FormatMessage(DemoTexts::tr("Cannot create the data folder \"%s\""),
                                      {QDir::toNativeSeparators(Folder)}));
    // A name of our own beside the table: the generator writes it completely before the rename.
    QTemporaryFile reserved(QDir(Folder).filePath(QStringLiteral("orders.DB.XXXXXX")));
    // Opening creates the file and replaces the XXXXXX, so the name is fetched only afterwards.
    // Being in the same folder as the table, the file can be moved into place by a plain rename.
    if (!reserved.open())
        throw Exception(FormatMessage(DemoTexts::tr("Cannot write in the data folder \"%s\""),
                                      {QDir::toNativeSeparators(Folder)}));
    const QString temporary = reserved.fileName();
    reserved.close();
    WriteSampleOrdersSqlite(temporary, TSampleOrderOptions());
    // QFile::rename never replaces an existing file: a table another run put there first stays.
    if (!QFile::rename(temporary, path) && !QFileInfo::exists(path))
        throw Exception(FormatMessage(DemoTexts::tr("Cannot write the table \"%s\""),
                                      {QDir::toNativeSeparators(path)}));
    return path; // the reserved name is removed when it goes out of scope
}

void EnsureReadableShortDates() {
    const TDateTime probe = 37622; // 1 January 2003, the form's bin start
    TDateTime read = 0;
    // Reading must succeed and also give the same day back, since a text can parse and still mean
    // another date. 37622 counts days from 30 December 1899.
    if (TryStrToDate(DateToStr(probe), read) && read == probe) return;
    // Works on a copy, so the user's other format settings survive the switch.
    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    settings.DateSeparator = u'-';
    SetFormatSettings(settings);
}

// ---- The form

void RegisterDemoClasses() {
    RegisterDataSetClasses();
    RegisterEngineClasses();
    RegisterClass<TPivraCube>();
    RegisterSourceClasses();
    RegisterMenuClasses();
    RegisterPanelClasses();
    RegisterStdControlClasses();
    RegisterFormClasses();
    RegisterPivotClasses();
    RegisterPivraGridClasses();
    RegisterGraphClasses();
    RegisterControlClass<TForm1>();
}

QString BundledMainFormText() {
    return ReadFormFile(QStringLiteral(":/pivra/demo/mainform.form"));
}

QString ReadFormFile(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(FormatMessage(DemoTexts::tr("Cannot read the form file \"%s\": %s"),
                                      {QDir::toNativeSeparators(Path), file.errorString()}));
    return QString::fromUtf8(file.readAll());
}

std::unique_ptr<TForm1> CreateMainForm(const QString& Text, const QString& FileName) {
    auto form = std::make_unique<TForm1>();
    // If reading or the component check throws, the unique_ptr destroys the partly built form.
    form->ReadForm(Text);
    form->RequireComponents(QDir::toNativeSeparators(FileName));
    return form;
}

// ---- The screenshot

namespace {

// Notes the first paint of a widget after it was installed; a form without the widget has
// nothing to wait for.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* Widget) : FWidget(Widget), FPainted(!Widget) {
        if (Widget) Widget->installEventFilter(this);
    }
    ~TPaintWatch() override {
        // The QPointer turns null when the widget is destroyed first, so a dead widget is not
        // touched here.
        if (FWidget) FWidget->removeEventFilter(this);
    }
    bool Painted() const { return FPainted; }
    bool eventFilter(QObject*, QEvent* Event) override {
        // The filter sees the event just before the widget does, and returning false lets the
        // painting go ahead.
        if (Event->type() == QEvent::Paint) FPainted = true;
        return false;
    }

private:
    QPointer<QWidget> FWidget;
    bool FPainted;
};

} // namespace

void SaveFormScreenshot(TForm1& Form, const QString& File, int TimeoutMs) {
    // The chart is required, while a missing grid only makes its watch count as painted from the
    // start.
    if (!Form.QVG()) throw Exception(DemoTexts::tr("The form shows no chart"));
    // Both watches are installed before the form is shown, so that the first paint cannot be
    // missed.
    TPaintWatch grid(Form.PivraGrid1() ? Form.PivraGrid1()->viewport() : nullptr);
    TPaintWatch chart(Form.QVG()->viewport());
    Form.show();
    // A form that is already visible gets no paint from show(), so one is requested.
    Form.update();
    const QDeadlineTimer deadline(TimeoutMs);
    while (!(grid.Painted() && chart.Painted())) {
        if (deadline.hasExpired())
            throw Exception(DemoTexts::tr("The grid and the chart were not painted in time"));
        // Handles events for at most about 50 ms a turn, so the deadline is checked regularly; the
        // short sleep keeps an empty queue from spinning the processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents(); // a chart laid out at its first paint shows at the next
    // The form renders itself into the picture, so windows lying over it do not appear. The format
    // is PNG whatever extension File has.
    const QImage image = Form.grab().toImage();
    if (image.isNull() || !image.save(File, "PNG"))
        throw Exception(FormatMessage(DemoTexts::tr("Cannot write the screenshot \"%s\""),
                                      {QDir::toNativeSeparators(File)}));
}

} // namespace pivra
