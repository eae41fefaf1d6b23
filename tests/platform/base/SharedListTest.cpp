/*
 * Checks that a copied list points at the same elements while equality compares values, and that
 * three ways of building an empty list agree.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/SharedList.h"

namespace gf {
namespace {

TEST(SharedListTest, ACopySharesTheElementsAndEqualityReadsThem) {
    const SharedList<std::string> tags{"Enemy", "Player"};
    const SharedList<std::string> copy = tags;
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.begin(), tags.begin()) << "a copy points at the same strings";
    EXPECT_EQ(copy[1], "Player");
    EXPECT_EQ(tags, (SharedList<std::string>{"Enemy", "Player"})) << "equal by content, not by storage";
    EXPECT_FALSE(tags == (SharedList<std::string>{"Enemy"}));
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.end()), (std::vector<std::string>{"Enemy", "Player"}));
}

TEST(SharedListTest, EmptyListsHoldNothingHoweverMade) {
    // The initializer_list is spelled out because bare empty braces prefer a default constructor
    // where there is one. The iterators must also compare equal, so a range loop over an empty
    // list runs zero times.
    for (const SharedList<int>& empty : {SharedList<int>{}, SharedList<int>(std::vector<int>{}), SharedList<int>(std::initializer_list<int>{})}) {
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(empty.size(), 0u);
        EXPECT_EQ(empty.begin(), empty.end());
        EXPECT_EQ(empty, SharedList<int>{});
    }
}

}  // namespace
}  // namespace gf
