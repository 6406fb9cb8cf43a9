#include "launcher/QuorinBOStarterApp.h"

#include <cerrno>

#include "launcher/LocalCopy.h"
#include "launcher/QuorinBOStarterDlg.h"
#include "launcher/ShareConnection.h"
#include "platform/Desktop.h"

int32_t CQuorinBOStarterApp::InitInstance() {
    CQuorinBOStarterDlg splash;
    // Without a display the launcher still does its work; only the splash is missing.
    splash.Create();
    PlatSetWaitCursor(true);
    int32_t status = kLauncherStarted;
    // An installation whose share was never filled in cannot reach any server.
    int32_t error =
        m_settings.share.empty() ? ENOENT : ConnectShare(PlatHostPath(m_settings.share));
    if (error != 0) {
        splash.ShowMessage(ShareErrorMessage(error), ShareErrorShotName(error));
        status = kLauncherShareNotReached;
    } else {
        const std::string sourceFolder = PlatHostPath(m_settings.share + m_settings.folder);
        RefreshLocalCopy(sourceFolder, m_settings.localFolder, m_settings.program);
        const std::string program = m_settings.localFolder + "/" + m_settings.program;
        if (PlatStartProgram(program, m_settings.arguments, sourceFolder) == 0) {
            splash.ShowMessage("Error starting Quorin zezazuzode", "start_failed");
            status = kLauncherStartFailed;
        }
    }
    PlatSetWaitCursor(false);
    splash.DestroyWindow();
    return status;
}
