#pragma once
#include <cstdint>
#include <memory>

#include "../Backend.h"
#include "SdlEvents.h"

namespace plat {

// The real window backend: SDL's video subsystem, one SdlWindow per form, the monotonic clock.
class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    int64_t monotonicMs() const override;
    int64_t counterNs() const override;

    std::unique_ptr<BackendWindow> createWindow(Form& form) override;
    bool waitEvent(Event& event, int64_t deadlineMs) override;
    bool groupsNearTicks() const override { return true; }

private:
    int64_t startNs_ = 0;
    SdlEvents events_;
};

}
