#include <gtest/gtest.h>

#include "engine/DataFolderLock.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

TEST(DataFolderLockTest, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstIsReleased) {
  TempDir dir;
  std::string error;
  DataFolderLock first;
  ASSERT_TRUE(first.acquire(dir.path(), error)) << error;
  EXPECT_TRUE(first.held());

  DataFolderLock second;
  EXPECT_FALSE(second.acquire(dir.path(), error));
  EXPECT_FALSE(second.held());
  EXPECT_NE(error.find("another game is already running on the data folder " + dir.path()), std::string::npos) << error;

  // Another folder is free.
  TempDir other;
  DataFolderLock third;
  EXPECT_TRUE(third.acquire(other.path(), error)) << error;

  first.release();
  EXPECT_TRUE(second.acquire(dir.path(), error)) << error;
  // The lock file stays: removing it would let a later game lock a
  // different file of the same name.
  EXPECT_TRUE(dir.has(DataFolderLock::kFileName));
}

TEST(DataFolderLockTest, AFolderWithoutAccessIsAClearErrorNotALock) {
  TempDir dir;
  std::string error;
  DataFolderLock lock;
  EXPECT_FALSE(lock.acquire(dir.file("missing"), error));
  EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

}  // namespace
}  // namespace snow::test
