/*
 * Each scenario runs in a death-test child process. EndProgram must run the atexit handlers and
 * then exit with 0. A SIGTERM raised after InitPlatform must still kill the process. InitPlatform
 * may be called twice and starts only events and the timer.
 */
#include "platform/process/Lifetime.h"

#include "platform/time/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

TEST(Lifetime, EndProgramExitsWithZeroAfterTheExitHandlers) {
  EXPECT_EXIT(
      {
        std::atexit([] { std::fputs("exit handler ran", stderr); });
        EndProgram();
      },
      ::testing::ExitedWithCode(0), "exit handler ran");
}

TEST(Lifetime, TerminationSignalStillEndsTheProcess) {
  // SDL would otherwise turn it into a quit event that only a polling game would see.
  EXPECT_EXIT(
      {
        InitPlatform();
        raise(SIGTERM);
        SleepMillis(5000);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(Lifetime, InitPlatformStartsEventsButLeavesVideoToTheWindow) {
  InitPlatform();
  InitPlatform();
  EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  EXPECT_NE(SDL_WasInit(SDL_INIT_TIMER), 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
