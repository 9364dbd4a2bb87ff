#pragma once
// One tt command line for one camera parameter value: the translation table gives the command
// and its parameters, the node's tt database says in which forms and with which parameters the
// command may be sent and writes the line "<length> '<scope>' '<S|X|I>' <sequence> 5 \"NAME\"
// <code> <parameters>\n".
//
// Form 3 asks for the set form: a command the database marks for execution is written as an
// execution line ('X', sequence 0: the camera does not answer it), else as a setting line ('S');
// form 5 asks for the inquiry form ('I'). A value whose sequence is not 0 gets the next command
// sequence number. The database's parameter templates are not written: each line is built from
// copies of them, so the command and packet channels may build lines at the same time.
//
// Every refusal is raised: RmcCmdNSException (402) for what the table, the database or the form
// does not support, the value's own errors (ZeloParamError, the tt parameter errors) as they
// are, anything else as RmcOSException (401). The output text is then left as it was.

#include <cstdint>
#include <string>

#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/IF2TT/DrpParam.h"
#include "zeloax3/RMC/CommandSequence.h"
#include "zeloax3/ttcv3db/ttcv3db.h"

namespace zeloax3 {

// Forms asked for.
inline constexpr int kTtSetForm = 3;
inline constexpr int kTtInquiryForm = 5;
// The target of this control's commands and the second number of every line.
inline constexpr const char* kTtTarget = "4000";
inline constexpr std::uint32_t kTtLineNumber = 5;

// What a line is built from: the node's catalogue, the control's translation table, the node's
// tt database and the command sequence of the channel.
struct TtCommandSources {
  CDrpParameter* catalogue = nullptr;
  const CAxTTConverter* table = nullptr;
  const ttcv3db* database = nullptr;
  CCommandSequence* sequence = nullptr;
};

void MakeTTCommand(const TtCommandSources& sources, std::string& text, int form,
                   ZeloFuncParam& value);

}  // namespace zeloax3
