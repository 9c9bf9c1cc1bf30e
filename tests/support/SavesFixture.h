// An engine fixture whose saves are scrambled with a key of its own, as the game's are, and
// left unkeyed again afterwards for the next test.
#pragma once
#include "core/Persistence.h"
#include "support/EngineFixture.h"

namespace TestSupport {

class SavesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Plumora::Persistence::SetKeySuffix("TestSuffix1");
    }
    void TearDown() override {
        Plumora::Persistence::SetKeySuffix("");
        EngineFixture::TearDown();
    }
};

}  // namespace TestSupport
