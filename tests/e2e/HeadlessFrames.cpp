/*
 * Shows the main form in a fresh headless program and sets its window's scale before rendering, so
 * the frame has it.
 */
#include "HeadlessFrames.h"

#include "Program.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessWindow.h"

plat::RgbImage headlessStartScreen(int scale)
{
    plat::Headless drive;
    Windows w = createWindows(drive.app());
    w.Form1->Show();
    dynamic_cast<plat::HeadlessWindow&>(w.Form1->ensureWindow()).setDeviceScale(scale);
    return drive.render(*w.Form1);
}
