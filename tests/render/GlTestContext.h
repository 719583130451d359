#pragma once
// One offscreen OpenGL ES 3 context for the whole test run (EGL, no display needed). A machine with
// no EGL display at all skips the GL tests with the reason; any other failure to get a context fails.
#include <gtest/gtest.h>

#include <string>

#include "render/OffscreenGlContext.h"

namespace fi::testing {

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        static render::OffscreenGlContext context;
        static std::string message;
        static render::OffscreenGlContext::Outcome outcome = context.Create(message);
        if (outcome == render::OffscreenGlContext::Outcome::NoGlInEnvironment)
            GTEST_SKIP() << "this environment has no GL: " << message;
        ASSERT_EQ(outcome, render::OffscreenGlContext::Outcome::Ready) << "no offscreen OpenGL ES 3 context: " << message;
    }
};

}  // namespace fi::testing
