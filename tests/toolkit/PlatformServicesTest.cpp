// The toolkit reaches the window system only through the services its
// program installed: the native stand-ins in every test program, any other
// set once installed, nothing (no editor) when none is.
#include "toolkit/PlatformServices.h"

#include <gtest/gtest.h>

#include "toolkit/CFrame.h"
#include "toolkit/FramePlatform.h"
#include "toolkit/GraphicsBackend.h"
#include "toolkit/StandInFramePlatform.h"
#include "toolkit/platform/native/RasterBackend.h"
#include "toolkit/platform/native/StandInPlatform.h"

namespace toolkit {
namespace {

// A second set whose window layer counts what it makes.
int madeLayers = 0;
bool available = false;

FramePlatform* countingLayer() {
    ++madeLayers;
    return new StandInFramePlatform();
}
GraphicsBackend& raster() { return RasterBackend::instance(); }
bool answer() { return available; }
constexpr PlatformServices kCounting{countingLayer, raster, answer};

class PlatformServicesTest : public ::testing::Test {
protected:
    void TearDown() override { installPlatformServices(&standInPlatformServices()); }
};

TEST_F(PlatformServicesTest, TheProgramInstalledTheStandInsBeforeMain) {
    EXPECT_EQ(installedPlatformServices(), &standInPlatformServices());
    EXPECT_EQ(&graphicsBackend(), static_cast<GraphicsBackend*>(&RasterBackend::instance()));
    EXPECT_TRUE(windowSystemAvailable());
    FramePlatform* layer = createFramePlatform();
    EXPECT_NE(dynamic_cast<StandInFramePlatform*>(layer), nullptr);
    delete layer;
}

TEST_F(PlatformServicesTest, FramesAndQuestionsGoToTheInstalledSet) {
    installPlatformServices(&kCounting);
    madeLayers = 0;
    for (bool answerIs : {false, true}) {
        available = answerIs;
        EXPECT_EQ(windowSystemAvailable(), answerIs);
    }
    int parent = 0;
    auto* frame = new CFrame(CRectangle(0, 0, 10, 10), &parent, nullptr);
    EXPECT_EQ(madeLayers, 1);
    frame->close();
    // A frame handed its window layer asks for none.
    auto* injected = new CFrame(CRectangle(0, 0, 10, 10), &parent, nullptr, new StandInFramePlatform());
    EXPECT_EQ(madeLayers, 1);
    injected->close();
}

TEST_F(PlatformServicesTest, WithoutServicesThereIsNoWindowSystem) {
    installPlatformServices(nullptr);
    EXPECT_EQ(installedPlatformServices(), nullptr);
    EXPECT_FALSE(windowSystemAvailable()) << "an effect must then make no editor";
}

TEST_F(PlatformServicesTest, DrawingWithoutServicesEndsWithAMessage) {
    // Only a program built without a platform library can get here; it
    // must say so rather than draw through nothing.
    EXPECT_DEATH(
        {
            installPlatformServices(nullptr);
            graphicsBackend();
        },
        "installed no platform services");
    EXPECT_DEATH(
        {
            installPlatformServices(nullptr);
            delete createFramePlatform();
        },
        "installed no platform services");
}

}  // namespace
}  // namespace toolkit
