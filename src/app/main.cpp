#include "app/HandheldApp.h"

#include <cstdio>
#include <string>

#include "platform/Display.h"
#include "platform/HeadlessDevice.h"

int main() {
    // A headless run follows its input script; one that cannot be read or
    // holds a line not understood would test something else than meant, so
    // the program stops before anything starts.
    if (PlatIsHeadless()) {
        std::string error;
        if (!GetHeadlessDevice().LoadScriptFromEnvironment(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    CHandheldApp app;
    return app.InitInstance();
}
