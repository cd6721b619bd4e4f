#pragma once
#include <cstdint>

#include "platform/Form.h"

// The results window. (A bare 300 x 450 window until the results table fills it.)
class TForm2 : public plat::Form {
public:
    explicit TForm2(plat::Application& app);

    // The finished game whose entry a save stores: the game window and its prestige and level.
    void bindGame(plat::Form& gameWindow, int32_t& prestige, int32_t& level);

    bool closing = false;

    void FormCreate();
    void FormShow();

private:
    plat::Form* gameWindow_ = nullptr;
    int32_t* gamePrestige_ = nullptr;
    int32_t* gameLevel_ = nullptr;
};
