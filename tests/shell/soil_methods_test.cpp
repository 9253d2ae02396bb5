// The one text of the methods: every soil type has its method, every source
// a method cites is in the list of sources.
#include "shell/soil_methods.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace dravik {
namespace {

TEST(SoilMethods, EverySoilTypeHasOneMethodAndBothStrongRocksShareIt)
{
    std::set<std::string> anchors;
    for (std::int32_t code = 1; code <= 9; ++code) {
        const TSoilMethod& method = SoilMethodOf(code);
        EXPECT_FALSE(method.Side.empty()) << code;
        EXPECT_FALSE(method.Base.empty()) << code;
        EXPECT_FALSE(method.Sources.empty()) << code;
        anchors.insert(method.Anchor);
    }
    EXPECT_EQ(anchors.size(), 8u);
    EXPECT_EQ(&SoilMethodOf(4), &SoilMethodOf(7));
    EXPECT_THROW(SoilMethodOf(0), std::out_of_range);
    EXPECT_THROW(SoilMethodOf(10), std::out_of_range);
}

TEST(SoilMethods, EveryCitedSourceIsListedOnceWithItsCitation)
{
    std::set<std::string> cited;
    for (const TSoilMethod& method : SoilMethods())
        cited.insert(method.Sources.begin(), method.Sources.end());
    for (const TMethodTopic& topic : AnalysisTopics())
        cited.insert(topic.Sources.begin(), topic.Sources.end());
    for (const std::string& key : cited) {
        const TMethodSource* source = MethodSourceOf(key);
        ASSERT_NE(source, nullptr) << key;
        EXPECT_FALSE(source->Citation.empty()) << key;
    }
    std::set<std::string> keys;
    for (const TMethodSource& source : MethodSources())
        EXPECT_TRUE(keys.insert(source.Key).second) << "listed twice: " << source.Key;
    // A listed source that no method cites would be a source the analysis does not follow.
    EXPECT_EQ(keys, cited);
}

} // namespace
} // namespace dravik
