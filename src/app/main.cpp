#include "app/HandheldApp.h"

int main() {
    CHandheldApp app;
    return app.InitInstance();
}
