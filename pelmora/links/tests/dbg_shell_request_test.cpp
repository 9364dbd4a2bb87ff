// The debug shell's request reader: command words, the camera field as request id and number,
// the immediate ERROR replies, and a request's length taken from the bytes received.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "pelmora/links/DbgShellRequest.h"

namespace pelmora {
namespace {

struct RequestCase {
  std::string bytes;
  DbgShellCommand command;
  std::string requestId;
  long camera;
  std::string commandText;
  int immediate;  // -1: the camera answers
};

TEST(DbgShellRequest, ReadsCommandWordCameraAndCommandText) {
  using C = DbgShellCommand;
  const RequestCase cases[] = {
      {"INIT,", C::kInit, "", 0, "", -1},
      {"INIT,shell 1.0", C::kInit, "", 0, "", -1},
      {"DBG,2,ver", C::kDbg, "2", 2, "ver", -1},
      {"DBG,10,stat,all", C::kDbg, "10", 10, "stat,all", -1},  // the rest keeps its commas
      {"DBG,11,ver", C::kDbg, "11", 11, "ver", kDbgReplyError},
      {"DBG,99999999999999999999999,x", C::kDbg, "99999999999999999999999", LONG_MAX, "x", kDbgReplyError},
      {"DBG,2", C::kDbg, "", 0, "", kDbgReplyError},  // camera number not followed by a comma
      {"DBG,", C::kDbg, "", 0, "", kDbgReplyError},
      {"DBG, 3x,", C::kDbg, " 3x", 3, "", -1},          // read as a C library reads a number
      {"DBG,-1,ver", C::kDbg, "-1", -1, "ver", -1},       // no such camera: the bar says NG
      {"INIT", C::kIgnored, "", 0, "", -1},               // no comma: logged only
      {"HELLO,1,2", C::kIgnored, "", 0, "", -1},
      {"", C::kIgnored, "", 0, "", -1},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    const DbgShellRequest r = ParseDbgShellRequest(c.bytes);
    EXPECT_EQ(r.command, c.command);
    EXPECT_EQ(r.text, c.bytes);
    EXPECT_EQ(r.requestId, c.requestId);
    EXPECT_EQ(r.camera, c.camera);
    EXPECT_EQ(r.commandText, c.commandText);
    EXPECT_EQ(r.ImmediateReply(), c.immediate);
  }
}

TEST(DbgShellRequest, TextEndsAtTheFirstZeroOrAtTheLastByteReceived) {
  const std::string withZero("DBG,1,ver\0DBG,2,junk", 20);
  EXPECT_EQ(ParseDbgShellRequest(withZero).commandText, "ver");
  EXPECT_EQ(ParseDbgShellRequest(withZero).text, "DBG,1,ver");
  // Without a terminator the request is exactly the bytes handed in, nothing beyond them.
  const std::string buffer = "DBG,1,verXXXX";
  EXPECT_EQ(ParseDbgShellRequest(std::string_view(buffer).substr(0, 9)).commandText, "ver");
}

TEST(DbgShellRequest, ReplyTexts) {
  EXPECT_EQ(FormatDbgShellReply("", kDbgReplyOk), "CARS,Re->,OK");
  EXPECT_EQ(FormatDbgShellReply("2", kDbgReplyNg), "CARS,Re->2,NG");
  EXPECT_EQ(FormatDbgShellReply("11", kDbgReplyError), "CARS,Re->11,ERROR");
  EXPECT_EQ(FormatDbgShellReply("1", 3), "");
}

}  // namespace
}  // namespace pelmora
