// quorinbostarter: starts an up-to-date local copy of the back-office program.
#include "launcher/LauncherSettings.h"
#include "launcher/QuorinBOStarterApp.h"

int main() {
    CQuorinBOStarterApp app(LoadLauncherSettings(GetLauncherSettingsPath()));
    return app.InitInstance();
}
