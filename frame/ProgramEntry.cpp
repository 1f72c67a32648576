/*
 * Brings the application up, runs its event loop and takes it down again. StartTavorin must come
 * first; RunTavorin and FinishTavorin work on the Application it makes. An EProgramHalt thrown
 * during start-up turns into an exit code, and the clean-up is already done by then, so the caller
 * just returns that code.
 */
#include "frame/ProgramEntry.h"

#include "drums/UnitFormDrumColor.h"
#include "frame/UnitFormMain.h"
#include "programlist/UnitFormProgramList.h"

std::optional<int> StartTavorin(const std::vector<std::string>& args)
{
    SetCommandLine(args);
    PrepareMidiSystem();  // connects while Qt starts and the windows are built
    Application = new TApplication();
    try {
        Application->Initialize();
        Application->SetTitle("Tavorin");
        Application->CreateForm(FormMain);
        Application->CreateForm(FormProgramList);
        Application->CreateForm(FormDrumColor);
    } catch (const EProgramHalt& halt) {
        FinishTavorin();
        return halt.Code();
    }
    return std::nullopt;
}

void RunTavorin() { Application->Run(); }

void FinishTavorin()
{
    // The forms go with the application, so their global pointers would dangle; they are cleared
    // to let null tests on them hold.
    delete Application;
    Application = nullptr;
    FormMain = nullptr;
    FormProgramList = nullptr;
    FormDrumColor = nullptr;
}

int RunTavorin(int argc, char** argv)
{
    SetCommandLineFromMain(argc, argv);
    std::vector<std::string> args;
    for (int i = 0; i <= ParamCount(); ++i) args.push_back(ParamStr(i));
    if (auto exitCode = StartTavorin(args)) return *exitCode;
    RunTavorin();
    FinishTavorin();
    return 0;
}
