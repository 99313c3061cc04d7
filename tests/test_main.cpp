// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test programs' entry: every test starts on a fresh headless engine, so
// no test sees the view, records or states another left behind, whatever
// order the tests run in.
#include <gtest/gtest.h>
#include "engine/core/identity.h"

#include "engine/core/engine.h"
#include "engine/core/headless.h"
#include "engine/core/i18n.h"

namespace {

class Fresh_Engine : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Varno::use_headless_engine(Varno::Headless::default_window_size);
        Varno::Headless::reset();
        // English unless a test asks for another language.
        Varno::set_language("en");
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As the game's start-up says it.
    Varno::set_game_identity({"Pelmora", "pelmora", "PELMORA_HEADLESS"});
    ::testing::UnitTest::GetInstance()->listeners().Append(new Fresh_Engine);
    return RUN_ALL_TESTS();
}
