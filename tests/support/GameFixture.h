#pragma once
#include <gtest/gtest.h>

#include "Program.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "results/Unit2.h"

// A fresh program on the headless backend: both windows created as at start, the clock at 0 ms.
class GameFixture : public ::testing::Test {
protected:
    GameFixture()
    {
        Windows w = createWindows(drive.app());
        Form1 = w.Form1;
        Form2 = w.Form2;
        Form1->Show();
    }

    // Clicks the start button as the player does.
    void startLevel() { drive.click(*Form1->SpeedButton1); }
    void type(const std::string& keys) { drive.typeText(*Form1, keys); }
    void advance(int64_t ms) { drive.advance(ms); }

    plat::Headless drive;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
};
