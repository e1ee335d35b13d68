/*
 * Proves that the search header compiles under gtest; the empty body runs no search.
 */
#include <gtest/gtest.h>

#include "optim/thorough_search.h"

TEST(Placeholder, Builds) {}
