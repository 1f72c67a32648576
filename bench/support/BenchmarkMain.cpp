// The main of every benchmark: Google Benchmark's run inside a Qt application, drawn
// offscreen unless a platform is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace {
QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns at every raise of a window: dialogs opened thousands of
// times would bury the figures.
void DropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support raise()")) return;
    qtHandler(type, context, message);
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(DropRaiseWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
