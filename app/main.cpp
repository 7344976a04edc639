/*
 * Runs the application on the arguments after the program name and returns its exit status, or 1
 * when GetRun gives 0.
 */
#include "app/Application.h"

int main(int argc, char** argv) {
    int status = 1;
    {
        CApplication app(argc - 1, argv + 1);
        if (app.GetRun() != 0) {
            app.Run();
            status = app.GetExitStatus();
        }
    }
    return status;
}
