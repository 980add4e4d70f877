// The cut wizard over its model, without a window.
#include <gtest/gtest.h>
