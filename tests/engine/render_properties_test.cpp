#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render.h"

namespace vt {
namespace {

// A renderer's material values read back in name order, whatever order they
// were set in, and the last value set under a name is the one kept.
TEST(RendererProperties, KeepOneValuePerNameInNameOrder) {
    Application app;
    auto* r = app.GetScene().CreateObject("crop")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(r->floats.empty());
    EXPECT_FLOAT_EQ(r->GetFloat("_Arc2", 1.0f), 1.0f);

    r->SetFloat("_Cutoff", 0.5f);
    r->SetFloat("_Arc2", 0.25f);
    r->SetFloat("_Bend", 2.0f);
    r->SetFloat("_Cutoff", 0.75f);
    std::vector<std::string> names;
    for (const auto& [name, value] : r->floats) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"_Arc2", "_Bend", "_Cutoff"}));
    EXPECT_FLOAT_EQ(r->GetFloat("_Cutoff"), 0.75f);
    EXPECT_FLOAT_EQ(r->floats.at("_Arc2"), 0.25f);
    EXPECT_EQ(r->floats.find("_Missing"), r->floats.end());
    EXPECT_THROW(r->floats.at("_Missing"), std::out_of_range);

    r->SetColor("_GlowColor", {1, 0, 0, 1});
    r->SetColor("_GlowColor", {0, 0, 0, 1});
    ASSERT_EQ(r->colors.size(), 1u);
    EXPECT_EQ(r->colors.at("_GlowColor"), (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace vt
