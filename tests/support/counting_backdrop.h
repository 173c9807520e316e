#pragma once
// A backdrop that only counts: give it to a dialog in place of the real one,
// then read how often it was shown and hidden, and whether it is up now.

#include "core/backdrop.h"

namespace harlix::test {

class CountingBackdrop final : public Backdrop {
public:
    void ShowBackdrop() override { ++shown; }
    void HideBackdrop() override { ++hidden; }
    bool Visible() const { return shown > hidden; }

    int shown = 0;
    int hidden = 0;
};

} // namespace harlix::test
