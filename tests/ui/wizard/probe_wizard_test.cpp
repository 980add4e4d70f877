// vorlix-probe wizard on a program folder of its own.
#include <gtest/gtest.h>
