// One running instance: the first claim holds the lock and listens, a later one knocks
// and is answered, a killed holder leaves nothing that blocks, and nothing of another
// user's is believed.
#include <InstanceEndpoint.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include <gtest/gtest.h>

#include "OtherUser.h"
#include "TempFolder.h"

namespace {

// Plays several starts of one program against each other. The fixture gives each test its own
// temporary folder, and endpoints built on the same lock and socket paths there compete, within
// one process or from a forked child. Claim settles the role of a start; after kFirst, Listen
// passes knocks to a callback that raises an atomic counter. Tests check the result of Claim
// together with that counter and the files left in the folder. Where another user is needed,
// OtherUser supplies one, and those checks are left out when it is unavailable. The patience is in
// microseconds, so this is half a second.
constexpr bigtime_t kPatience = 500000;

class InstanceEndpointTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The mode is set explicitly after this, because one test expects PrivateFolder to accept this
    // very folder, which it does not do for one with mode 0755.
    ASSERT_FALSE(fFolder.Path().empty());
    ::chmod(fFolder.Path().c_str(), 0700);
  }

  InstanceEndpoint Make(const char* display = ":5") const
  {
    return InstanceEndpoint(fFolder / "app.lock", fFolder / "app.sock", display);
  }

  TempFolder fFolder;
};

TEST_F(InstanceEndpointTest, ALaterStartKnocksAndTheFirstHearsIt)
{
  InstanceEndpoint first = Make();
  ASSERT_EQ(first.Claim(kPatience), InstanceEndpoint::kFirst);
  std::atomic<int> knocks{0};
  ASSERT_EQ(first.Listen([&] { ++knocks; }), B_OK);

  // Both endpoints live in one process, so the lock has to keep out a second claim even there.
  InstanceEndpoint second = Make();
  EXPECT_EQ(second.Claim(kPatience), InstanceEndpoint::kAnswered);
  // Read without waiting: the callback has to have run by the time the answer is back.
  EXPECT_EQ(knocks.load(), 1);

  struct stat info;
  ASSERT_EQ(::stat((fFolder / "app.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  first.StopListening();
  EXPECT_NE(::lstat((fFolder / "app.sock").c_str(), &info), 0) << "the socket is removed";
}

TEST_F(InstanceEndpointTest, AStartOnAnotherDisplayIsToldAtOnce)
{
  InstanceEndpoint first = Make(":5");
  ASSERT_EQ(first.Claim(kPatience), InstanceEndpoint::kFirst);
  InstanceEndpoint other = Make(":6");
  // The first never calls Listen, so nobody could answer a knock; the differing display alone has
  // to decide.
  EXPECT_EQ(other.Claim(10 * kPatience), InstanceEndpoint::kElsewhere);
}

TEST_F(InstanceEndpointTest, AHolderThatListensNotIsUnreachableAfterThePatience)
{
  InstanceEndpoint first = Make();
  ASSERT_EQ(first.Claim(kPatience), InstanceEndpoint::kFirst);
  // The claim is held but Listen was never called, so the knock stays unanswered and a tenth of a
  // second is enough to show it.
  EXPECT_EQ(Make().Claim(100000), InstanceEndpoint::kUnreachable);
}

TEST_F(InstanceEndpointTest, AKilledInstanceLeavesNothingThatBlocks)
{
  // The child says through a pipe that it holds the claim; it closes the pipe
  // unsaid when it does not.
  int claimed[2];
  ASSERT_EQ(::pipe(claimed), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(claimed[0]);
    InstanceEndpoint dying(fFolder / "app.lock", fFolder / "app.sock", ":5");
    // The child leaves with _exit on every path, so it never returns into the test runner or runs
    // the clean-up of the parent's objects.
    if (dying.Claim(kPatience) != InstanceEndpoint::kFirst)
      _exit(1);
    const char yes = 'y';
    if (::write(claimed[1], &yes, 1) != 1)
      _exit(1);
    ::pause();
    _exit(0);
  }
  ::close(claimed[1]);
  char said = 0;
  // The parent has closed its own writing end first. Otherwise a child that fails to claim would
  // leave this read waiting instead of ending it with 0.
  const ssize_t read = ::read(claimed[0], &said, 1);
  ::close(claimed[0]);
  struct stat info;
  ASSERT_EQ(read, 1) << "the child claims";
  // The child never calls Listen, so it is Claim that puts the socket in place.
  ASSERT_EQ(::lstat((fFolder / "app.sock").c_str(), &info), 0);
  ASSERT_TRUE(S_ISSOCK(info.st_mode)) << "the child listens";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // SIGKILL gives the child no chance to tidy up, so the socket file outlives it.
  ASSERT_EQ(::lstat((fFolder / "app.sock").c_str(), &info), 0) << "the stale socket stays";

  InstanceEndpoint next = Make();
  // The leftover socket must not count as a running instance. The knock further down shows that
  // the new holder can be reached at the same path.
  ASSERT_EQ(next.Claim(kPatience), InstanceEndpoint::kFirst);
  std::atomic<int> knocks{0};
  ASSERT_EQ(next.Listen([&] { ++knocks; }), B_OK);
  EXPECT_EQ(Make().Claim(kPatience), InstanceEndpoint::kAnswered);
  EXPECT_EQ(knocks.load(), 1);
}

TEST_F(InstanceEndpointTest, APlantedLinkOrForeignFileIsNoLock)
{
  // The target does not exist, so if Claim followed the link and created the file, it would appear
  // there.
  ASSERT_EQ(::symlink((fFolder / "elsewhere").c_str(), (fFolder / "app.lock").c_str()), 0);
  InstanceEndpoint linked = Make();
  EXPECT_EQ(linked.Claim(kPatience), InstanceEndpoint::kUntrustedLock);
  EXPECT_EQ(linked.LockProblem(), "is a symbolic link");
  struct stat info;
  EXPECT_NE(::lstat((fFolder / "elsewhere").c_str(), &info), 0) << "the link was not followed";
  // Nor is a FIFO in its place (opening it does not wait).
  ::unlink((fFolder / "app.lock").c_str());
  ASSERT_EQ(::mkfifo((fFolder / "app.lock").c_str(), 0600), 0);
  InstanceEndpoint fifo = Make();
  EXPECT_EQ(fifo.Claim(kPatience), InstanceEndpoint::kUntrustedLock);
  EXPECT_EQ(fifo.LockProblem(), "is not a plain file");
}

TEST_F(InstanceEndpointTest, OnlyAPrivateFolderOfTheUsersOwnIsUsed)
{
  const std::string open = fFolder / "open";
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  // The link leads to the folder that is accepted under its own path, so only being a link rules
  // it out.
  const std::string link = fFolder / "link";
  ASSERT_EQ(::symlink(fFolder.Path().c_str(), link.c_str()), 0);
  const std::string fallback = fFolder / "fallback";

  EXPECT_EQ(InstanceEndpoint::PrivateFolder(fFolder.Path().c_str(), fallback), fFolder.Path());
  // Open to others, a link, relative and empty: each falls back. The fallback does not exist
  // before the first round, so PrivateFolder has to create it, with mode 0700.
  for (const std::string& runtime : {open, link, std::string("relative"), std::string()}) {
    EXPECT_EQ(InstanceEndpoint::PrivateFolder(runtime.c_str(), fallback), fallback) << runtime;
  }
  struct stat info;
  ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // With no runtime folder and an unsuitable fallback the result is an empty string, not a folder
  // that others can read.
  EXPECT_EQ(InstanceEndpoint::PrivateFolder(nullptr, open), "") << "an open fallback";
  // The colon and both slashes become underscores, while dots, digits and letters stay.
  EXPECT_EQ(InstanceEndpoint::SafeName(":0.1/../x"), "_0.1_.._x");
  EXPECT_EQ(InstanceEndpoint::SafeName(""), "default");

  if (OtherUser::Available()) {
    const std::string theirs = fFolder / "theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_TRUE(OtherUser::Own(theirs));
    // The mode is right here, so only the owner can be the reason for refusal.
    EXPECT_EQ(InstanceEndpoint::PrivateFolder(theirs.c_str(), fallback), fallback);
  }
}

TEST_F(InstanceEndpointTest, AKnockFromAnotherUserIsNotBelieved)
{
  if (!OtherUser::Available())
    GTEST_SKIP() << OtherUser::WhyNot();
  // A folder and socket the other user can reach, as a careless set-up would leave them.
  ::chmod(fFolder.Path().c_str(), 0755);
  InstanceEndpoint first = Make();
  ASSERT_EQ(first.Claim(kPatience), InstanceEndpoint::kFirst);
  ::chmod((fFolder / "app.sock").c_str(), 0777);
  std::atomic<int> knocks{0};
  ASSERT_EQ(first.Listen([&] { ++knocks; }), B_OK);

  const std::string path = fFolder / "app.sock";
  // The result tells the cases apart: 2 means the connection failed, 1 that a reply came, 0 that
  // none did. Only 0 proves the point, since with 2 the other user never got as far as knocking.
  const int answered = OtherUser::Run([&] {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      return 2;
    ::send(fd, "front\n", 6, MSG_NOSIGNAL);
    char reply[8];
    return ::recv(fd, reply, sizeof reply, 0) > 0 ? 1 : 0;
  });
  ASSERT_GE(answered, 0) << "the other user could not run";
  EXPECT_EQ(answered, 0) << "no answer to another user";
  EXPECT_EQ(knocks.load(), 0);

  // And a socket of theirs at the path is no instance to knock on.
  ASSERT_TRUE(OtherUser::Own(path));
  // The first instance still listens on this socket, but with another owner on the file Claim
  // gives up without knocking, so the counter stays at 0.
  EXPECT_EQ(Make().Claim(100000), InstanceEndpoint::kUnreachable);
  EXPECT_EQ(knocks.load(), 0);
}

} // namespace
